#include "PaymentOffer.h"

#include "PaymentMatching.h"

#include "ui/Dialogs.h"

void PaymentOffer::run (const std::vector<transakcija>& transactions, juce::Component* over)
{
    const auto title = TRANS ("Iskanje placil izpiska");
    juce::String text;
    if (!transactions.empty())
        text = title + transactions.front().bizpisekOznaka;

    int failures = 0;
    for (const auto& transaction : transactions)
    {
        const auto proposal = PaymentMatching::propose (transaction);
        if (proposal.kind == PaymentMatching::Kind::noReference)
            continue;

        juce::String refusal = proposal.refusal;
        if (proposal.isOffered())
        {
            if (askYesNoCancel (1, TRANS ("okno_transakcija_placaj"), proposal.question, over) != 1)
                refusal = PaymentMatching::declined (proposal);
            else if (const auto booked = PaymentMatching::book (proposal, over); booked.failed())
                refusal = booked.getErrorMessage();
            else
                continue;
        }
        text << "\n" << ++failures << ". " << refusal;
    }

    showMessage (3, title, text, over);
}
