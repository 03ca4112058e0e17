#include "PregledBazeTransakcija.h"

#include "PaymentOffer.h"

bool PregledBazeTransakcija::okAction()
{
    // The records are taken before the first question: a payment's boxes run
    // the message loop.
    std::vector<transakcija> transactions;
    for (auto* row : getRows())
        transactions.push_back (getTransakcijaDetails (row));
    PaymentOffer::run (statementId, transactions, this);

    closeWindow = true;
    notifyMWindowListener();
    return true;
}
