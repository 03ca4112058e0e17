/*
 * Edits the wine article that belongs to a vessel, with its quantity, name, VAT and price, and in
 * the adding mode also a grid of the wines that go in. Picking a vessel fills the form and loads
 * its current article into oldArtikel; edits collect in newArtikel, and comparing the two decides
 * between an update and an insert. Entry windows of the grid report back through
 * changeListenerCallback, which keeps the grid rows and the total quantity in step. OK runs save,
 * which writes article, vessel and wines in one locked section and then leaves the outcome in
 * hramba.
 */
#include "OdprtoEditArtikel.h"

#include "ui/windows/WindowCommand.h"
#include "OdprtoNamePropertyComponent.h"
#include "PregledBazeOEA.h"
#include "WineShares.h"

#include "cellar/Quantity.h"
#include "cellar/plan/PosodaButtonPropertyComponent.h"
#include "cellar/plan/PosodaStore.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "partners/DDV.h"
#include "partners/DDVChoicePropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"

namespace
{
    constexpr int wineArticle = 4, litreUnit = 7;
    // A line's price is read and printed with two decimals.
    constexpr int linePriceDecimals = 2;
    // The VAT and price last set in the form are stored under these keys by valueChanged and
    // prefill the next form until a vessel is picked.
    const SettingKey& ddvKey = PlanSettingKeys::odprtoAddArtikelDdvizdelka;
    const SettingKey& cenaKey = PlanSettingKeys::odprtoAddArtikelCenaizdelka;

    // Prices go to the server with two decimals and a point.
    juce::String sqlPrice (double price)
    {
        return juce::String (WineShares::round2 (price), 2);
    }

    // The current article of a vessel: its newest active wine article of the line kind.
    juce::String currentArticleQuery (int vesselId)
    {
        return "SELECT * FROM artikel WHERE tip = '" + juce::String (wineArticle) + "' AND link = '"
               + juce::String (vesselId) + "' AND active=1 AND parent=1 ORDER BY id DESC LIMIT 1";
    }
} // namespace

// addsWine switches from taking wine out of a vessel to adding wine to it, which brings in the
// grid. textKolicina replaces the volume slider with a number field, so code that uses
// kolicinaSlider has to test it first.
OdprtoEditArtikel::OdprtoEditArtikel (bool addsWine, bool textKolicina) : PosodaListener (1), dodajVinoNovo (addsWine)
{
    // The value -1 stands for "no vessel picked yet"; save refuses a link that is not positive.
    newArtikel.link = -1;
    newArtikel.link2 = -1;
    newArtikel.enota.id = litreUnit;
    newArtikel.tip.id = wineArticle;
    newArtikel.datumkreiranja = DateTime();
    vessel.id = -1;
    hramba.id = -1;
    oldArtikel.id = -1;

    auto& settings = SettingsStore::current();
    const int vat = settings.getIntValue (ddvKey, DDV::getInstance()->findID (1));
    newArtikel.ddv.id = vat;
    newArtikel.cena = settings.getDoubleValue (cenaKey, 1.0);
    ddvValue = vat;
    cenaValue = formatNumber (newArtikel.cena, 2);
    kolicinaValue = "0";

    juce::Array<juce::PropertyComponent*> rows;
    posodaRow = PosodaButtonPropertyComponent::addWithState (rows, TRANS ("Cistern label in"), this, 1, stanjeValue);
    const auto quantityLabel = TRANS (dodajVinoNovo ? "QuantityDodajvino" : "Quantity");
    if (textKolicina)
    {
        MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelNumberPropertyComponent> (
                                                kolicinaValue, quantityLabel, 200,
                                                MostrelNumberPropertyComponent::Kind::decimal,
                                                MostrelNumberPropertyComponent::Limits{Quantity::decimals, 0.0, {}}));
    }
    else
    {
        kolicinaSlider = MostrelPropertyPanel::addRow (
            rows, std::make_unique<VolumeSliderPropertyComponent> (kolicinaValue, quantityLabel, true));
        // Until a vessel is picked there is no volume to choose from, so the slider starts with a
        // limit of zero; setPosodaIDN raises it.
        kolicinaSlider->setMaxVolume (0.0, -1.0);
    }
    imeRow = MostrelPropertyPanel::addRow (
        rows, std::make_unique<OdprtoNamePropertyComponent> (imeValue, TRANS ("postavka_Naziv"), this));
    MostrelPropertyPanel::addRow (rows, DDVChoicePropertyComponent::loadAndCreate (ddvValue, TRANS ("DDV izdelka")));
    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelNumberPropertyComponent> (
                                            cenaValue, TRANS ("Cena izdelka"), 200,
                                            MostrelNumberPropertyComponent::Kind::decimal,
                                            MostrelNumberPropertyComponent::Limits{linePriceDecimals, 0.0, {}}));
    panel.addProperties (rows);
    addAndMakeVisible (panel);

    // The listeners go on after the prefill above, so those starting values are not reported to
    // valueChanged as if they were edits.
    for (auto* v : {&kolicinaValue, &imeValue, &ddvValue, &cenaValue})
        v->addListener (this);

    // The grid is created only in this mode, which is why later code tests the pointer before
    // using it.
    if (dodajVinoNovo)
    {
        grid = std::make_unique<PregledBazeOEA> (*this);
        addAndMakeVisible (*grid);
    }
    setSize (400, 300);
}

OdprtoEditArtikel::~OdprtoEditArtikel()
{
    // An entry window edits a row of the grid in place: it must not outlive it.
    if (grid != nullptr)
        grid->closeAllChildWindows();
    // The grid was given a reference to this form, so it is destroyed here, while the form's
    // members are still alive.
    grid.reset();
    for (auto* v : {&kolicinaValue, &imeValue, &ddvValue, &cenaValue})
        v->removeListener (this);
}

// The text in kolicinaValue is the one place the quantity is kept, whichever kind of row edits it.
double OdprtoEditArtikel::getKolicina() const
{
    return stringToDouble (kolicinaValue.toString());
}

//==============================================================================
void OdprtoEditArtikel::paint (juce::Graphics& g)
{
    if (!dodajVinoNovo)
        return;
    g.setColour (juce::Colours::black);
    // The caption area is empty until resized() has run, and the lower limit keeps the font height
    // above zero in that case.
    g.setFont (juce::jlimit (0.1f, 10000.0f, (float) opisArea.getHeight()));
    g.drawText (TRANS ("dodajnovovino_kompozicija_desc"), opisArea, juce::Justification::centredLeft, true);
}

void OdprtoEditArtikel::resized()
{
    auto area = getLocalBounds();
    // The panel takes the height of its rows but no more than there is, and what remains goes to
    // the caption and the grid.
    panel.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), panel.getTotalContentHeight())));
    if (dodajVinoNovo)
    {
        opisArea = area.removeFromTop (15);
        grid->setBounds (area);
    }
}

//==============================================================================
void OdprtoEditArtikel::setPosodaIDN (posoda picked, int which)
{
    // The base class stores the pick first, and slot 1 is then read back from it.
    PosodaListener::setPosodaIDN (picked, which);
    vessel = PosodaListener::getPosoda (1);
    stanjeValue = posoda::getText (vessel);
    newArtikel.link = vessel.id;
    newArtikel.link2 = vessel.tipizacija.id;

    // When wine is added the limit is the room left in the vessel; when it is taken out, the limit
    // is what the vessel holds.
    if (kolicinaSlider != nullptr)
        kolicinaSlider->setMaxVolume ((dodajVinoNovo ? vessel.getFreeSpace() : vessel.getStock()).toLitres(), -1.0);

    if (!dodajVinoNovo)
        imeRow->setVessel (vessel);
    // The form has no parent yet while it is being constructed, so the owner is passed on here.
    imeRow->setOwner (getParentComponent());

    if (dodajVinoNovo)
    {
        // The grid is a vessel listener too, and it must know the vessel before it is told to
        // reload.
        grid->PosodaListener::setPosodaIDN (vessel, 1);
        grid->reloadPosoda();
        grid->getTable().updateContent();
        grid->repaint();
        grid->updateVolumen();
    }

    // Price and VAT come from the vessel, not from its article. If the vessel says 5.00 and the
    // article 4.50, writeArticle sees the difference on OK and brings the article into line.
    ddvValue = vessel.ddv.id;
    cenaValue = formatNumber (vessel.cena, 2);

    SQLtoXml data;
    auto* result = data.sqlQuery (currentArticleQuery (vessel.id));
    auto* row = result != nullptr ? data.getRow (0) : nullptr;
    if (row == nullptr)
    {
        // Without a current article both ids are 0, which makes writeArticle insert a new one. The
        // suggested name is the variety plus the vintage, for example "Merlot 2021"; a vintage
        // below 100 is left out.
        oldArtikel.id = 0;
        newArtikel.id = 0;
        auto name = vessel.sorta;
        if (vessel.letnik > 99)
            name << " " << vessel.letnik;
        imeValue = name;
        return;
    }

    // This copy stays as it was read, so that writeArticle can tell what the user changed.
    oldArtikel.id = row->getIntAttribute ("id");
    oldArtikel.ime = row->getStringAttribute ("ime");
    oldArtikel.link = row->getIntAttribute ("link");
    oldArtikel.link2 = row->getIntAttribute ("link2");
    oldArtikel.cena = WineShares::readNumber (*row, "cena");
    oldArtikel.ddv.id = row->getIntAttribute ("ddv");
    oldArtikel.enota.id = row->getIntAttribute ("enota");
    oldArtikel.parent = row->getIntAttribute ("parent");
    oldArtikel.tip.id = row->getIntAttribute ("tip");
    oldArtikel.datumkreiranja = DateTime (row->getStringAttribute ("datumkreiranja"));
    oldArtikel.active = row->getIntAttribute ("active") != 0;
    MostrelLog::write ("OdprtoEditArtikel::setPosodaIDN",
                       "artikel " + juce::String (oldArtikel.id) + " naziv:" + oldArtikel.ime
                           + " datumkreiranja:" + oldArtikel.datumkreiranja.toSqlString());
    // Sharing the id marks the form as editing the existing article, for as long as the name also
    // stays the same.
    newArtikel.id = oldArtikel.id;
    imeValue = oldArtikel.ime;
}

void OdprtoEditArtikel::valueChanged (juce::Value& value)
{
    // One callback serves four values, so the source tells which one changed.
    if (value.refersToSameSourceAs (imeValue))
    {
        newArtikel.ime = imeValue.toString();
    }
    else if (value.refersToSameSourceAs (cenaValue))
    {
        // An unchanged price ends here, which spares a write to the settings when only the text
        // was reformatted, such as "4.5" to "4.50".
        const double price = parseNumber (cenaValue.toString(), 2);
        if (price == newArtikel.cena)
            return;
        newArtikel.cena = price;
        SettingsStore::current().setValue (cenaKey, price);
    }
    else if (value.refersToSameSourceAs (ddvValue))
    {
        SettingsStore::current().setValue (ddvKey, ddvValue.getValue());
        newArtikel.ddv.id = (int) ddvValue.getValue();
    }
    else if (value.refersToSameSourceAs (kolicinaValue) && grid != nullptr)
    {
        constexpr const char* tag = "OdprtoEditArtikel::valueChanged";
        MostrelLog::write (tag, "v_volumen se je spremenil:" + kolicinaValue.toString());
        const double requested = WineShares::round2 (getKolicina());
        // The grid answers with the quantity it can accept, and only a larger answer is written
        // back: for a request of 10 and an answer of 25 the field becomes 25. That assignment
        // triggers this callback again, which settles once the answer no longer exceeds the
        // request.
        const double allowed = grid->updateDodano (requested);
        MostrelLog::write (tag, "allowing only " + juce::String (allowed, 2) + " liters but requested "
                                    + juce::String (requested, 2));
        if (allowed > requested)
            kolicinaValue = allowed;
    }
}

//==============================================================================
bool OdprtoEditArtikel::buttonAction (int command)
{
    // Leaving the form is handled before the vessel check, or a form without a vessel could not be
    // closed by these commands.
    if (command == WindowCommand::close)
        return cancelAction();
    if (command == WindowCommand::cancelAsking)
        return cancelActionAsk();
    if (PosodaListener::getPosoda (1).id < 1)
    {
        // The message is the program's own text, shown as it stands.
        setErrorMessage ("Posoda ni izbrana");
        return false;
    }
    switch (command)
    {
        case WindowCommand::ok:
            return okAction();
        case WindowCommand::edit:
            return editAction();
        case WindowCommand::remove:
            return deleteVino();
        case WindowCommand::insert:
            return insertAction();
        case WindowCommand::print:
            return MostrelWindowAction::printAction();
        case WindowCommand::search:
            return searchAction();
        default:
            break;
    }
    // Reached only by commands the switch does not know: the listener is told and the command
    // counts as handled.
    notifyMWindowListener();
    MostrelLog::write ("OdprtoEditArtikel::buttonAction", "edit what inherits from MostrelWindowAction::buttonAction");
    return true;
}

// A failed save keeps the window open, so the user can correct the entry and press OK again.
bool OdprtoEditArtikel::okAction()
{
    if (!showResult (save()))
    {
        setCloseWindow (false);
        return false;
    }
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

bool OdprtoEditArtikel::editAction()
{
    // Without a grid there is nothing to edit, and that counts as success.
    return grid == nullptr || grid->editAction();
}

bool OdprtoEditArtikel::insertAction()
{
    return grid == nullptr || grid->insertAction();
}

bool OdprtoEditArtikel::deleteVino()
{
    // After a deletion the quantity is taken from the wines that remain. The result is true even
    // when nothing was deleted.
    if (grid != nullptr && grid->deleteAction())
        kolicinaValue = grid->updateVolumen();
    return true;
}

//==============================================================================
void OdprtoEditArtikel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The grid's entry window is told apart from other broadcasters, which go to the base class.
    // The cast makes both sides of the comparison point to the same base object.
    auto* entry = grid != nullptr ? grid->childWindow.get() : nullptr;
    if (entry == nullptr || source != static_cast<juce::ChangeBroadcaster*> (entry))
    {
        MostrelWindowSetup::changeListenerCallback (source);
        return;
    }

    constexpr const char* tag = "OdprtoEditArtikel::changeListenerCallback";
    auto* row = grid->currentRow;
    if (row == nullptr)
        return;

    if (entry->getExitValue() == WindowCommand::edit)
    {
        if (row->hasAttribute ("volumen_orig_old"))
        {
            // Splits the new volume in the old proportion between the wine that was there and the
            // wine added. With 60 old and 40 added, a new volume of 150 gives 150 / 100 * 40 = 60
            // added and 90 old. When both were zero, the division is skipped and the whole volume
            // counts as old.
            const double h = WineShares::readNumber (*row, "volumen_orig_old");
            const double a = WineShares::readNumber (*row, "dodano");
            const double b = a + h;
            const double c = WineShares::readNumber (*row, "volumen");
            const double d = b != 0.0 ? WineShares::round2 (c / b * a) : 0.0;
            WineShares::writeNumber (*row, "dodano", d);
            WineShares::writeNumber (*row, "volumen_orig", c - d);
            grid->updateRazmerje();
            // The total moves by the difference of this row alone: in the same example it grows by
            // 50.
            kolicinaValue = getKolicina() - b + c;
        }
        else
        {
            MostrelLog::write (tag, "ERROR: manjka volumen_orig_old");
            // The old proportion is unknown here, so nothing counts as added and the total is
            // taken from the grid.
            WineShares::writeNumber (*row, "dodano", 0.0);
            kolicinaValue = grid->updateVolumen();
        }
    }
    else if (entry->getExitValue() == WindowCommand::ok)
    {
        // A name the user has already entered is kept; only an empty one is filled from the new
        // wine.
        if (imeValue.toString().isEmpty())
            imeValue = row->getStringAttribute ("sorta") + " " + row->getStringAttribute ("letnik");
        // The free space is compared in exact hundredths, so a new wine that
        // fills the vessel to the last hundredth is not cut.
        auto c = Quantity::fromLitres (WineShares::readNumber (*row, "volumen"));
        MostrelLog::write (tag, "SEDAJ je volumen:" + juce::String (c.toLitres()));
        const auto free = vessel.getFreeSpace();
        // Here m is the quantity before this wine and c the wine itself. With 100 free, 80 entered
        // and 30 new, the sum of 110 is too much, so c is cut to 20 and the total becomes 100.
        auto m = Quantity::fromLitres (getKolicina());
        if (m + c > free)
        {
            MostrelLog::write (tag, "ERROR: novega je prevec:" + juce::String (c.toLitres()) + " "
                                        + juce::String (m.toLitres()) + " " + juce::String (free.toLitres()));
            c = free - m;
            MostrelLog::write (tag, "FIXED: popravil volumen novega na:" + juce::String (c.toLitres()));
            WineShares::writeNumber (*row, "volumen", c.toLitres());
            // The base follows the cut, or the line would still add the whole wine.
            WineShares::writeNumber (*row, "volumen_orig", c.toLitres());
        }
        m += c;
        // The shares depend on the volumes, so they are worked out after a possible cut has been
        // written to the row.
        grid->updateRazmerje();
        MostrelLog::write (tag, "status:" + juce::String (c.toLitres()) + " " + juce::String (m.toLitres()) + " "
                                    + juce::String (free.toLitres()));
        kolicinaValue = m.toLitres();
    }
}

//==============================================================================
juce::Result OdprtoEditArtikel::writeArticle (SQLtoXml& data, const juce::String& price)
{
    const auto failed = juce::Result::fail (TRANS ("Napaka pri kreiranju artikla z imenom ") + newArtikel.ime);
    // An article is the same only if both id and name match, so a changed name leads to a new
    // article and leaves the old row as it is.
    const bool same = oldArtikel.id > 0 && oldArtikel.id == newArtikel.id && oldArtikel.ime == newArtikel.ime;
    if (same)
    {
        juce::StringArray pieces;
        // Prices are compared as they would be stored, so 4.501 against 4.50 is no change. Only
        // columns that differ enter the statement, and with none no query is sent.
        if (sqlPrice (newArtikel.cena) != sqlPrice (oldArtikel.cena))
            pieces.add ("cena=" + price);
        if (newArtikel.ddv.id != oldArtikel.ddv.id)
            pieces.add ("ddv=" + juce::String (newArtikel.ddv.id));
        MostrelLog::write ("OdprtoEditArtikel::save", "sql size:" + juce::String (pieces.size()));
        if (!pieces.isEmpty()
            && !data.sqlQueryNA ("UPDATE artikel SET " + pieces.joinIntoString (",")
                                 + " WHERE id = " + juce::String (newArtikel.id)))
            return failed;
        return juce::Result::ok();
    }

    // The new row gets the highest id, and because currentArticleQuery takes the newest active
    // one, it becomes the vessel's current article without touching the earlier row.
    newArtikel.datumkreiranja = DateTime();
    const auto sql = "INSERT INTO artikel(ime,link,link2,cena,ddv,enota,tip,parent,datumkreiranja,active) VALUES('"
                     + MySQLtoXml::escapeString (newArtikel.ime) + "'," + juce::String (vessel.id) + ","
                     + juce::String (vessel.tipizacija.id) + ",'" + price + "'," + juce::String (newArtikel.ddv.id)
                     + "," + juce::String (newArtikel.enota.id) + "," + juce::String (newArtikel.tip.id) + ",1,'"
                     + newArtikel.datumkreiranja.toSqlString() + "',1)";
    if (!data.sqlQueryNA (sql))
        return failed;
    // Read right after the insert, because the grid later stores its wines under this id.
    newArtikel.id = data.lastInsertedID();
    return juce::Result::ok();
}

juce::Result OdprtoEditArtikel::save()
{
    constexpr const char* tag = "OdprtoEditArtikel::save";
    auto refuse = [] (const juce::String& text) { return juce::Result::fail (text); };

    // JUCE reports value changes asynchronously, so a last edit may not have reached valueChanged
    // yet; the fields are therefore read directly.
    newArtikel.ime = imeValue.toString();
    newArtikel.cena = parseNumber (cenaValue.toString(), 2);
    newArtikel.ddv.id = (int) ddvValue.getValue();

    if (newArtikel.ime.isEmpty())
    {
        MostrelLog::write (tag, "Empty artikel name!");
        return refuse (TRANS ("Vnesite ime artikla!"));
    }
    if (newArtikel.tip.id <= 0)
        return refuse (TRANS ("Tip artikla ni podan!"));
    if (newArtikel.enota.id <= 0)
        return refuse (TRANS ("Enota artikla ni podana!"));
    if (newArtikel.link <= 0)
    {
        newArtikel.link = 0;
        return refuse (TRANS ("Posoda ni izbrana"));
    }
    // Rounding comes before the test, so a quantity such as 0.004 becomes 0 and is refused.
    const double q = WineShares::round2 (getKolicina());
    if (q <= 0)
        return refuse (TRANS ("Kolicina artikla ni podana!"));
    if (newArtikel.cena <= 0)
        return refuse (TRANS ("Cena artikla ni podana!"));
    if (newArtikel.ddv.id <= 0)
        return refuse (TRANS ("DDV artikla ni podan!"));

    MostrelLog::write (tag, "stari:" + juce::String (oldArtikel.id) + " ime:" + oldArtikel.ime
                                + " novi:" + juce::String (newArtikel.id) + " ime:" + newArtikel.ime);

    // The article, the vessel's price and VAT and the wines of the line go in
    // together or not at all: a refused step rolls the section back, and the
    // record is put back as it was so that the next OK starts afresh.
    const auto before = newArtikel;
    const auto failed = juce::Result::fail (TRANS ("Napaka pri kreiranju artikla z imenom ") + before.ime);
    SQLtoXml data;
    TableLocks tables{"artikel", "posoda", "vino"};
    // These two tables are only read inside the section, for the unit label and the VAT rate, so a
    // read lock is enough.
    tables.addReadLock ("enota").addReadLock ("ddv");
    LockedSection section (data, tables);

    const auto price = sqlPrice (newArtikel.cena);
    auto stored = section.isLocked() ? writeArticle (data, price) : failed;
    // The vessel gets the same price and VAT as the article, and setPosodaIDN offers them again
    // the next time it is picked.
    if (stored.wasOk() && !PosodaStore::writePriceAndVat (data, vessel.id, newArtikel.cena, newArtikel.ddv.id))
        stored = failed;

    if (stored.wasOk())
    {
        // The record goes out through hramba, so the label and rate that belong to its ids are
        // filled in as well.
        newArtikel.enota.oznaka =
            data.sqlQueryOneString ("SELECT oznaka FROM enota WHERE id=" + juce::String (newArtikel.enota.id));
        newArtikel.ddv.stopnja =
            data.sqlQueryOneDouble ("SELECT stopnja FROM ddv WHERE id=" + juce::String (newArtikel.ddv.id));
        if (grid != nullptr)
            stored = grid->shraniNovoVinoVArtikle (newArtikel, data);
    }

    if (stored.wasOk() && !section.commit())
        stored = failed;
    if (stored.failed())
    {
        // An insert may already have put a new id into the record, and the rollback removes the
        // row behind it.
        newArtikel = before;
        return stored;
    }

    // Set only after the commit, so a failed save leaves the earlier outcome alone. The count is a
    // whole number: 12.75 becomes 12.
    hramba.stevilo = (int) std::floor (q);
    hramba.artikel = newArtikel;
    return juce::Result::ok();
}
