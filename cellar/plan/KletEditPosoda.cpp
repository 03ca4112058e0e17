/*
 * Edits an existing vessel against a kept copy that serves as the baseline for detecting changes
 * made elsewhere. setPosoda() fills both the form and that copy, and must run before save(). Save
 * validates the form, locks the tables, reads the vessel again and compares it with the copy, then
 * writes the details and the change record and commits. When the comparison fails, the form is
 * refilled from the fresh vessel, so the next save starts from the new baseline.
 */
#include "KletEditPosoda.h"
#include "PosodaStore.h"

#include "cellar/Quantity.h"
#include "cellar/WineTransfer.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"

namespace
{
    std::unique_ptr<juce::PropertyComponent> makeCellarChoice (juce::Value& value)
    {
        juce::StringArray texts;
        juce::Array<juce::var> ids;
        SQLtoXml data;
        // Only active cellars are offered, unlike the list of KletChoicePropertyComponent, so a
        // vessel cannot be moved into a deleted one by this choice.
        data.sqlQueryDirect ("SELECT * FROM klet WHERE active = 1;");
        for (auto* row : data.getRows())
        {
            texts.add (row->getStringAttribute ("ime").trim());
            ids.add (row->getIntAttribute ("id"));
        }
        return std::make_unique<MostrelChoicePropertyComponent> (value, TRANS ("Klet"), texts, ids);
    }

    /** Whether the vessel read now is the one the form was filled with; where
        it stands on the plan is not the form's concern. */
    bool unchanged (posoda filled, const posoda& fresh)
    {
        // Works on a by-value copy of the filled vessel. Taking over the fresh coordinates makes
        // them equal, so a vessel that was merely moved on the plan meanwhile does not block the
        // save.
        filled.pozx = fresh.pozx;
        filled.pozy = fresh.pozy;
        filled.pozz = fresh.pozz;
        return posoda::compare (filled, fresh);
    }
} // namespace

KletEditPosoda::KletEditPosoda() : KletPosodaInput (&makeCellarChoice)
{
    // Stands for no cellar until setPosoda() supplies the real id.
    kletValue = -1;
}

void KletEditPosoda::setPosoda (const posoda& vessel)
{
    // The whole vessel is kept, including what the form does not show, because save() builds the
    // updated record from it.
    kept = vessel;
    kletValue = vessel.klet.id;
    oznaka = vessel.oznaka.trim();
    volumen = formatNumber2 (vessel.volumen);
    tip = vessel.tip;

    if (sortaPicker != nullptr)
        sortaPicker->setIDN (vessel.tipizacija.sorta);
    letnik = vessel.tipizacija.letnik;
    kvaliteta = vessel.tipizacija.kvalitetaid;

    cena = formatNumber2 (vessel.cena);
    ddv = vessel.ddv.id;

    panel->setSectionOpen (0, vessel.tipizacija.sorta.id > 1 && vessel.zaloga > 0);
}

juce::Result KletEditPosoda::save()
{
    constexpr const char* tag = "KletEditPosoda::save";
    const auto label = oznaka.toString().trim();
    if (label.isEmpty())
    {
        MostrelLog::write (tag, "Empty posoda name!");
        return juce::Result::fail (TRANS ("Vnesite ime posode!"));
    }
    if (const auto fits = checkLabel (label); fits.failed())
        return fits;

    // The state before the edit, needed later as the first half of the change record.
    const auto old = kept;
    tipizacija typing;
    if (!readTyping (true, kept.tipizacija, typing))
        return juce::Result::fail (getErrorMessage());

    double price = 0;
    int vatId = 0;
    if (!readPriceAndVat (price, vatId))
        return juce::Result::fail (getErrorMessage());

    const int chosenCellar = (int) kletValue.getValue();
    const auto volumeText = volumen.toString().trim();
    const double capacity = parseNumber2 (volumeText);
    // Tested before the lock is taken, so a plain typing mistake does not hold up other
    // workstations.
    if (volumeText.isEmpty() || capacity <= 0)
    {
        MostrelLog::write (tag, "Posoda mora imeti prostornino vecjo od 0!");
        return juce::Result::fail (TRANS (juce::CharPointer_UTF8 ("Posoda mora imeti prostornino večjo od 0!")));
    }

    // The vessel is read again where nobody can change it before it is
    // written: the stock it must hold is the stock it holds now.
    TableLocks tables;
    PosodaStore::addLockTables (tables);
    WineTransfer::addLockTables (tables);
    LockedSection section (*this, tables);
    bool ok = section.isLocked();
    auto fresh = kept;
    // The lock is tested first; without it the vessel is not read again and the save ends below.
    ok = ok && PosodaStore::reloadPosoda (fresh, this);
    if (!ok)
    {
        return juce::Result::fail (TRANS ("nova posoda problem shranjevanje"));
    }

    if (!unchanged (kept, fresh))
    {
        MostrelLog::write (tag, "ERROR: the vessel was changed meanwhile");
        // The name in kept belongs to the old cellar. If the vessel now stands in another one,
        // that name would be wrong, so it is left empty.
        fresh.klet.ime = kept.klet.id == fresh.klet.id ? kept.klet.ime : juce::String();
        // This overwrites what the user typed and also replaces kept. Without the latter, each
        // further attempt would fail the same comparison again.
        setPosoda (fresh);
        return juce::Result::fail (TRANS ("Posoda je bila medtem spremenjena"));
    }

    const int sameLabel = sqlQueryOneInt ("SELECT id FROM posoda WHERE oznaka = '" + escapeSQL (label)
                                          + "' AND klet = '" + juce::String (chosenCellar) + "'");
    if (sameLabel != 0 && chosenCellar != kept.klet.id)
    {
        MostrelLog::write (tag, TRANS ("Posoda z oznako ") + label + TRANS (" v kleti ") + juce::String (chosenCellar)
                                    + TRANS (juce::CharPointer_UTF8 (" ž obstaja!")));
        return juce::Result::fail (
            TRANS ("Posoda z oznako ") + label + TRANS (" v izbrani kleti ")
            + TRANS (juce::CharPointer_UTF8 ("že obstaja! Posode s to oznako ne morete prestaviti v izbrano klet.")));
    }

    // In hundredths: a sum of stock rows is seldom the exact double of its litres.
    if (Quantity::fromLitres (capacity) < fresh.getStock())
    {
        // Equality is allowed: a vessel holding 500 litres may be given a capacity of 500, while
        // 499.99 is refused. The message names the stock just read, not the one the form was
        // filled with.
        MostrelLog::write (tag, "Posoda mora imeti prostornino vecjo od zaloge vina!");
        return juce::Result::fail (TRANS ("Posoda mora imeti prostornino vecjo od zaloge vina v posodi, ki znasa ")
                                   + formatNumber2 (fresh.zaloga) + TRANS (" litrov!"));
    }

    // Starts from the kept vessel so that its id and the fields without a form row carry over.
    auto updated = kept;
    updated.oznaka = label;
    updated.volumen = Quantity::round2 (capacity);
    // Has to precede the assignment of the new id. Afterwards the two ids would be equal and the
    // old cellar's name would stay with the new id.
    if (updated.klet.id != chosenCellar)
        updated.klet.ime = {};
    updated.klet.id = chosenCellar;
    updated.tip = (int) tip.getValue();
    updated.cena = price;
    updated.ddv.id = vatId > 0 ? vatId : 0;
    updated.tipizacija = typing;

    if (!PosodaStore::writeDetails (*this, updated))
    {
        return juce::Result::fail (TRANS ("nova posoda problem shranjevanje"));
    }

    const auto recorded = PosodaStore::prenosPosode (this, old, updated, opomba.toString(), -1);
    // A failed record skips the commit, so the details written above are not committed alone.
    if (recorded.failed() || !section.commit())
    {
        MostrelLog::write (tag, "ERROR: the vessel was not stored");
        return recorded.failed() ? recorded : juce::Result::fail (TRANS ("nova posoda problem shranjevanje"));
    }

    // The baseline moves on only after the commit; after a failed write the form still compares
    // with the old vessel.
    kept = updated;
    return juce::Result::ok();
}
