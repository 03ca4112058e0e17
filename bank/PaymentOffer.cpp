#include "PaymentOffer.h"

#include "PaymentMatching.h"

#include "ui/windows/Dialogs.h"
#include "data/values/DateTime.h"
#include "data/values/PaymentReference.h"
#include "data/session/SQLtoXml.h"

namespace
{
    /** The statement the payments came from as the user finds it in the bank
        window: its label, its date and the company's account. */
    juce::String statementLine (int bizpisekId)
    {
        SQLtoXml database;
        juce::StringArray fields;
        database.sqlFetchFirstRow ("SELECT bizpisek.oznaka,bizpisek.datum,iban.iban FROM bizpisek LEFT JOIN iban ON "
                                   "iban.id=bizpisek.iban WHERE bizpisek.id="
                                       + juce::String (bizpisekId),
                                   fields);
        const auto datum = fields[1].isNotEmpty() ? DateTime (fields[1]).time.formatted (TRANS ("%Y-%m-%d")) : "-";
        const auto account = fields[2].isNotEmpty() ? formatIBAN (fields[2]) : juce::String ("-");
        return TRANS ("placila_izpiska_izpisek")
            .replace ("{oznaka}", fields[0])
            .replace ("{datum}", datum)
            .replace ("{racun}", account);
    }
} // namespace

void PaymentOffer::run (int bizpisekId, const std::vector<transakcija>& transactions, juce::Component* over)
{
    // The window may go while a question waits: nothing is booked after it.
    juce::Component::SafePointer<juce::Component> alive (over);
    const bool overWindow = over != nullptr;
    juce::String failures;
    int failed = 0, offered = 0;
    for (const auto& transaction : transactions)
    {
        const auto proposal = PaymentMatching::propose (transaction);
        if (proposal.kind == PaymentMatching::Kind::noReference)
            continue;

        // A statement imported again finds its payments recorded: the box
        // says so, and lists nothing as unpaid.
        ++offered;
        if (proposal.kind == PaymentMatching::Kind::recorded)
            continue;
        juce::String refusal = proposal.refusal;
        if (proposal.isOffered())
        {
            const int answer = askYesNoCancel (1, TRANS ("okno_transakcija_placaj"), proposal.question, over);
            if (overWindow && alive == nullptr)
                return;
            if (answer != 1)
            {
                // No is the user's word on this entry and document; Cancel
                // only puts the question off.
                refusal = PaymentMatching::declined (proposal);
                if (answer == 2)
                    if (const auto kept = PaymentMatching::recordRefusal (proposal); kept.failed())
                        refusal = kept.getErrorMessage();
            }
            else if (const auto booked = PaymentMatching::book (proposal, over); booked.failed())
                refusal = booked.getErrorMessage();
            else
                continue;
        }
        failures << "\n" << ++failed << ". " << refusal;
    }

    // Where the user gives a transaction its document, in the words of the
    // windows and buttons.
    const auto what = failed > 0    ? TRANS ("placila_izpiska_neplacana")
                      : offered > 0 ? TRANS ("placila_izpiska_vsa")
                                    : TRANS ("placila_izpiska_brez");
    const auto text = statementLine (bizpisekId) + "\n"
                      + what.replace ("{okno}", TRANS ("Preglej Transakcijo"))
                            .replace ("{uredi}", TRANS ("Edit"))
                            .replace ("{isci}", TRANS ("Search"))
                      + failures;
    showMessage (3, TRANS ("Iskanje placil izpiska"), text, over);
}
