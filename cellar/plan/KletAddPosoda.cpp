/*
 * Stores a new vessel for the cellar set by setKlet(), which has to be called before save(). Save
 * first reads and checks the form fields without holding any lock, then opens a locked section for
 * the label query, the insert and the change record. Only a committed section updates the copy
 * that getPosoda() hands out, so KletEditor can tell from its id whether there is a new vessel to
 * show.
 */
#include "KletAddPosoda.h"
#include "PosodaStore.h"

#include "cellar/Quantity.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    std::unique_ptr<juce::PropertyComponent> makeCellarRow (juce::Value& value)
    {
        auto row = std::make_unique<MostrelTextPropertyComponent> (value, TRANS ("Klet"), 200, false);
        // The cellar is shown for information only; save() takes it from kletId, not from this
        // row's text.
        row->setEnabled (false);
        return row;
    }
} // namespace

KletAddPosoda::KletAddPosoda() : KletPosodaInput (&makeCellarRow) {}

void KletAddPosoda::setKlet (int id, const juce::String& ime)
{
    kletId = id;
    kletValue = ime;
}

juce::Result KletAddPosoda::save()
{
    constexpr const char* tag = "KletAddPosoda::save";
    const auto label = oznaka.toString().trim();
    if (label.isEmpty())
    {
        MostrelLog::write (tag, "Empty posoda name!");
        return juce::Result::fail (TRANS ("Vnesite ime posode!"));
    }
    if (const auto fits = checkLabel (label); fits.failed())
        return fits;

    tipizacija typing;
    if (!readTyping (false, tipizacija(), typing))
        return juce::Result::fail (getErrorMessage());

    double price = 0;
    int vatId = 0;
    if (!readPriceAndVat (price, vatId))
        return juce::Result::fail (getErrorMessage());

    const double capacity = parseNumber2 (volumen.toString());
    const auto cellar = juce::String (kletId);

    // The label check, the vessel row and its change record are one section:
    // a refused record leaves no vessel behind.
    TableLocks tables;
    PosodaStore::addLockTables (tables);
    LockedSection section (*this, tables);
    bool ok = section.isLocked();
    // Only active vessels count, so the label of a deleted vessel can be used again in the same
    // cellar. The same label in another cellar is no clash either.
    const int existing = sqlQueryOneInt ("SELECT id FROM posoda WHERE active=1 AND oznaka = '" + escapeSQL (label)
                                         + "' AND klet = '" + cellar + "'");
    if (existing != 0)
    {
        MostrelLog::write (tag, "Posoda z imenom ze obstaja:" + label);
        return juce::Result::fail (TRANS ("Posoda z oznako ") + label + TRANS (" v kleti ") + kletValue.toString()
                                   + TRANS (" ze obstaja!"));
    }

    if (capacity <= 0)
    {
        MostrelLog::write (tag, "Posoda mora imeti prostornino vecjo od 0!");
        return juce::Result::fail (TRANS ("Posoda mora imeti prostornino vecjo od 0!"));
    }

    posoda added;
    added.oznaka = label;
    added.volumen = Quantity::round2 (capacity);
    added.klet.id = kletId;
    added.klet.ime = kletValue.toString();
    added.klet.active = true;
    added.tip = (int) tip.getValue();
    added.cena = price;
    added.ddv.id = vatId > 0 ? vatId : 0;
    added.tipizacija = typing;
    added.active = true;

    MostrelLog::write (tag, "nimamo posode " + label + ".... dodajam.");
    // A section that could not be locked is caught here: ok is false, nothing is inserted, and the
    // id of 0 leads to the refusal below.
    added.id = ok ? PosodaStore::insertPosoda (*this, added) : 0;
    if (added.id < 1)
    {
        return juce::Result::fail (TRANS ("nova posoda problem shranjevanje"));
    }

    // The vessel arrives from nothing: its record has no typing at all, so the
    // change gets a typing row of its own, untyped or the chosen one.
    posoda before;
    before.tipizacija.id = 0;

    const auto recorded = PosodaStore::prenosPosode (this, before, added, opomba.toString(), -1);
    // The order matters: a failed record skips the commit, so the inserted vessel is not committed
    // without its change record.
    if (recorded.failed() || !section.commit())
    {
        MostrelLog::write (tag, "ERROR: the vessel was not stored");
        return recorded.failed() ? recorded : juce::Result::fail (TRANS ("nova posoda problem shranjevanje"));
    }

    // Set after the commit, so a failed save leaves the earlier copy in place.
    vessel = added;
    return juce::Result::ok();
}
