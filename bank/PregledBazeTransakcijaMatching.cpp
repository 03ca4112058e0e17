#include "PregledBazeTransakcija.h"

#include "ui/Dialogs.h"
#include "invoices/RacunPlacaj.h"

bool PregledBazeTransakcija::okAction()
{
    const auto title = TRANS ("Iskanje placil izpiska");
    juce::String text;
    int failures = 0;

    // A copy of the row list: a payment's boxes run the message loop.
    const auto rows = getRows();
    for (auto* row : rows)
    {
        if (failures == 0)
            text = title + row->getStringAttribute ("bizpisekoznaka");

        const auto sklic = row->getStringAttribute ("sklic");
        if (sklic.isEmpty())
            continue;

        const auto datum = row->getStringAttribute ("datum");
        const auto breme = Decimal::fromText (row->getStringAttribute ("breme", "0"));
        const auto dobro = Decimal::fromText (row->getStringAttribute ("dobro", "0"));
        const int id = row->getStringAttribute ("id").getIntValue();

        // The import stores a bank's reversal as a negative amount: it takes
        // a payment back and is never one itself.
        const bool reversal = dobro < Decimal() || breme < Decimal();
        const auto paid = reversal ? Racun::Placaj::stornoPlacila (id, sklic, dobro, breme, datum, this)
                                   : Racun::Placaj::placajRacun (id, sklic, dobro, breme, datum, this);
        if (paid.wasOk())
            continue;

        ++failures;
        text << "\n" << failures << ". " << paid.getErrorMessage();
    }

    showMessage (3, title, text, this);
    closeWindow = true;
    notifyMWindowListener();
    return true;
}
