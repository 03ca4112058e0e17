#pragma once

#include "transakcija.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/**
    Offers the user the payments the matching proposes for the transactions
    of one statement (PaymentMatching), one question each in the given order,
    books what the user agrees to, remembers what the user answers No to (it
    is not asked again for that bank entry), and ends with one box that names the
    statement (its label, date and account) and says what became of its
    payments: none offered, all recorded, or the numbered list of the
    transactions that were not paid with where to give them a document. A
    transaction without a reference is neither offered nor listed. Each transaction is proposed only once the
    one before it is settled, so a reversal can take back a payment booked
    moments earlier from the same statement.

    Run by the transaction browser's Search and after an import, on the
    message thread; the boxes come up over the given component.
*/
class PaymentOffer
{
public:
    static void run (int bizpisekId, const std::vector<transakcija>& transactions, juce::Component* over);
};
