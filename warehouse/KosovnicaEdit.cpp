/*
 * Takes a picked component lot and a count, checks them against the kit lot of the browser, and
 * books the result in the database. The rows are bound to juce::Value members, so setIDN fills the
 * form by assigning to them and sets the slider limit from both lots. insertAction reads the two
 * lots and the count again, because the form may have been submitted before anything was picked,
 * and turns away what cannot be booked. Only then does it call post, which makes the changes
 * inside one locked section and reports back through a juce::Result.
 */
#include "KosovnicaEdit.h"
#include "ArticleType.h"
#include "ArtikelButtonPropertyComponent.h"
#include "PregledBazeKosovnica.h"
#include "StockDirection.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr int opKosovnica = 36;

    // The row is bound to the value, so assigning to the value later changes the shown text, while
    // disabling the row keeps the user from typing into it.
    std::unique_ptr<MostrelTextPropertyComponent> readOnlyRow (juce::Value& value, const char* label)
    {
        auto row = std::make_unique<MostrelTextPropertyComponent> (value, TRANS (label), 200, false);
        row->setEnabled (false);
        return row;
    }
} // namespace

KosovnicaEdit::KosovnicaEdit (PregledBazeKosovnica* browser) : kitBrowser (browser)
{
    countValue = 0;
    juce::Array<juce::PropertyComponent*> rows;
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<ArtikelButtonPropertyComponent> (TRANS ("Artikel"), TRANS ("Izberi artikel"), this));
    MostrelPropertyPanel::addRow (rows, readOnlyRow (nameValue, "pregledbazeartikel_ime"));
    MostrelPropertyPanel::addRow (rows, readOnlyRow (batchValue, "pregledbazekompozicija_serija"));
    MostrelPropertyPanel::addRow (rows, readOnlyRow (warehouseValue, "pregledbazeartikel_skime"));
    // The pointer is kept because the limit is not known yet: setIDN sets it once a component lot
    // is picked.
    countSlider = MostrelPropertyPanel::addRow (rows, std::make_unique<VolumeSliderPropertyComponent> (
                                                          countValue, TRANS ("pregledbazekosovnica_stevilo"), true));
    panel.addProperties (rows);
    addAndMakeVisible (panel);
    setSize (800, 600);
    MostrelLog::write ("KosovnicaEdit::KosovnicaEdit", "exiting");
}

KosovnicaEdit::~KosovnicaEdit() = default;

void KosovnicaEdit::resized()
{
    panel.setBounds (getLocalBounds());
}

void KosovnicaEdit::setIDN (const Hramba& lot, int which)
{
    // The base class has to store the lot first, since getHramba() below reads it back.
    Hramba::Listener::setIDN (lot, which);
    const auto component = getHramba();
    nameValue = component.artikel.ime;
    warehouseValue = component.skladisce.ime;
    // A component without a batch gets an empty text, so the batch of an earlier pick does not
    // stay on screen.
    batchValue = component.artikel.tip.id == ArticleType::batch && component.serija.id > 0
                     ? serija::getText (component.serija)
                     : juce::String();
    if (kitBrowser == nullptr)
        return;
    const auto kit = kitBrowser->getHramba();
    // Whole-number division drops the remainder: 17 component units for 5 kits allow 3 per kit,
    // because 4 would need 20. A kit lot with no units would divide by zero, so there the whole
    // component stock is the limit.
    const int most = kit.stevilo > 0 ? component.stevilo / kit.stevilo : component.stevilo;
    countSlider->setMaxVolume (most, -1.0);
    MostrelLog::write ("KosovnicaEdit::setIDN", "pidn:" + juce::String (kit.stevilo)
                                                    + " hidn:" + juce::String (component.stevilo)
                                                    + " maxcount:" + juce::String (most));
}

bool KosovnicaEdit::insertAction()
{
    constexpr const char* tag = "KosovnicaEdit::insertAction";
    // Sets the error text, keeps the window open and returns false, so that a check can refuse in
    // one return statement.
    auto refuse = [this] (const juce::String& text)
    {
        setErrorMessage (text);
        setCloseWindow (false);
        return false;
    };

    const auto component = getHramba();
    if (component.artikel.id < 1)
        return refuse (TRANS ("Artikel ni podan"));

    // Without the kit there is nothing to add to: saying so, rather than
    // closing as if the component went in.
    if (kitBrowser == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni ne hrambe ne parent artikla");
        return refuse (TRANS ("Napaka pri vnasanju kosovnice v hrambo"));
    }
    const auto kit = kitBrowser->getHramba();
    if (kit.artikel.tip.id != ArticleType::kit)
        return refuse (TRANS ("kosovnica_add_not_drugo"));
    // Two lots without a valid id could also compare equal, so the match counts only for a
    // positive id. A kit lot without an id is refused further down.
    if (kit.id == component.id && kit.id > 0)
        return refuse (TRANS ("Artikel je enak parentu"));

    // The count comes from the value's text and does not rely on the slider's limit; the stock is
    // tested again below.
    const double count = stringToFloor (countValue.toString());
    if (count <= 0)
        return refuse (TRANS ("Kolicina artikla ni podana!"));

    // Ids 0 and 1 count as having no bill of materials, the same threshold that post uses. Any
    // answer but 1 declines: the result is true with no error text, yet nothing is booked and the
    // window stays open.
    if (component.kosovnica > 1
        && askYesNoCancel (1, TRANS ("KosovnicaEdit"), TRANS ("Dodani artikel ima polizdelke"), this) != 1)
    {
        setCloseWindow (false);
        return true;
    }

    if (kit.id < 1)
    {
        MostrelLog::write (tag, "ERROR: ni ne hrambe ne parent artikla");
        return refuse (TRANS ("Napaka pri vnasanju kosovnice v hrambo"));
    }

    // Multiplying as double keeps large counts from overflowing an int. With 40 kits and a count
    // of 3, 120 units are needed, so a component lot of 100 is refused.
    const double needed = (double) kit.stevilo * count;
    if (needed > component.stevilo)
        return refuse (TRANS ("Kolicina polizdelkov prevelika"));

    if (!showResult (post (kit, component, (int) count, needed)))
    {
        setCloseWindow (false);
        return false;
    }
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

// Runs the steps in a lambda that stops at the first failure, and commits only when it returns
// true. The amount to move is worked out by the caller; here only the kit's bill of materials id
// is read again.
juce::Result KosovnicaEdit::post (const Hramba& kit, const Hramba& component, int count, double needed)
{
    constexpr const char* tag = "KosovnicaEdit::post";
    // One moment serves both the date comparison and the new journal row, so the two agree even
    // when midnight passes in between.
    const DateTime now;
    const auto addFailed = TRANS ("Napaka pri dodajanju artikla z imenom ") + component.artikel.ime
                           + TRANS (" iz skladisca ") + component.skladisce.ime;
    const auto kitFailed = TRANS ("Napaka pri vnasanju kosovnice v hrambo");

    // The movement, the journal row, the kit head and its line go in together
    // or not at all.
    SQLtoXml data;
    // ItemTransfer and Glavna add the tables they need themselves, and the set must be complete
    // before the section is built from it.
    TableLocks tables{"kosovnica", "pkosovnica", "artikel"};
    ItemTransfer::addLockTables (tables);
    Glavna::addLockTables (tables);

    // Stays empty while the steps succeed, so a commit that fails falls back to the general kit
    // message at the end.
    juce::String failure;
    auto fail = [&] (const juce::String& text, const char* logLine)
    {
        if (logLine != nullptr)
            MostrelLog::write (tag, logLine);
        failure = text;
        return false;
    };

    // Declared after data and therefore destroyed before it, so the connection still exists when
    // the section ends.
    LockedSection section (data, tables);
    auto run = [&]
    {
        if (!section.isLocked())
            return fail (addFailed, nullptr);

        // The kit as it is now: an earlier Insert may have given the lot its
        // bill of materials since the manager read it.
        int kitId = data.sqlQueryOneInt ("SELECT kosovnica FROM hramba WHERE id=" + juce::String (kit.id));
        // Without this check a failed read could pass for a lot that has no bill of materials, and
        // a second one would be created.
        if (!data.isOk())
            return fail (kitFailed, "ERROR: ni dobilo kosovnice");

        int glavna = 0;
        if (kitId > 1)
        {
            const auto today = now.time.formatted ("%d%m%Y");
            // The journal row of the bill of materials is reused only if it is dated today;
            // otherwise the result is not positive and a new row is booked below.
            glavna =
                data.sqlQueryOneInt ("SELECT COALESCE(glavna.id,0) FROM kosovnica LEFT JOIN glavna ON "
                                     "glavna.id=kosovnica.glavna WHERE kosovnica.id="
                                     + juce::String (kitId) + " AND "
                                     + MySQLtoXml::getSqlDateFormat ("glavna.datum", "%d%m%Y") + "='" + today + "'");
        }
        if (glavna <= 0)
        {
            Glavna journal;
            glavna = journal.vknjizi (&data, now, opKosovnica, {});
        }
        if (glavna <= 0)
            return fail (addFailed, nullptr);

        ItemTransfer movement (glavna, &data);
        // A kit lot with no units needs 0 of the component, and the line must still be added, so a
        // movement of zero has to be accepted.
        movement.setAllowZero (true);
        if (!movement.transfer (StockDirection::outOf, component.id, needed, 0, 0))
            return fail (addFailed, nullptr);

        if (kitId < 2)
        {
            if (!data.sqlQueryNA ("INSERT INTO kosovnica(glavna,active) VALUES(" + juce::String (glavna) + ",1)"))
                return fail (kitFailed, "ERROR: ni dobilo kosovnice");
            // The id must be read before another insert replaces it. An id below 2 would be taken
            // for "no bill of materials" on the next Insert, so it is refused.
            kitId = data.lastInsertedID();
            if (kitId < 2
                || !data.sqlQueryNA ("UPDATE hramba SET kosovnica=" + juce::String (kitId)
                                     + " WHERE id=" + juce::String (kit.id)))
                return fail (kitFailed, "ERROR: ni dobilo kosovnice");
        }

        const auto kitText = juce::String (kitId), articleText = juce::String (component.artikel.id);
        // The line is looked up by article, not by lot, so two lots of one article share a line:
        // adding 2 and later 3 leaves a count of 5.
        const int line = data.sqlQueryOneInt ("SELECT id FROM pkosovnica WHERE kosovnica=" + kitText
                                              + " AND artikel=" + articleText);
        const bool found = data.isOk() && line > 0;
        const auto countText = doubleToIntString (count);
        const auto sql = found ? "UPDATE pkosovnica SET kosovnica=" + kitText + ",artikel=" + articleText
                                     + ",stevilo=stevilo+" + countText + " WHERE id=" + juce::String (line)
                               : "INSERT INTO pkosovnica(kosovnica,artikel,stevilo) VALUES(" + kitText + ","
                                     + articleText + "," + countText + ")";
        if (!data.sqlQueryNA (sql))
            return fail (kitFailed, "ERROR: problem pri spreminjanju pkosovnice");
        return true;
    };

    // A step that gives up leaves the section without its commit, which rolls it back.
    if (!run() || !section.commit())
        return juce::Result::fail (failure.isNotEmpty() ? failure : kitFailed);
    return juce::Result::ok();
}
