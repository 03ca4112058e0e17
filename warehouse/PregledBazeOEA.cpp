/*
 * Manages the wines that a line adds to a vessel and turns them into child articles on save.
 * Insert and edit work out the free litres and open the entry form through openEntry; its closing
 * arrives in changeListenerCallback, which updates the rows, sets currentRow and then passes the
 * event to the owning form. The owner's quantity is read for the limits, so it has to be current
 * before either action. The inserted flag on a row decides whether it may be edited or deleted and
 * how its litres are counted on save.
 */
#include "PregledBazeOEA.h"
#include "ui/windows/WindowCommand.h"
#include "WineShares.h"

#include "cellar/plan/VnosZalogXml.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    // False for a null row, a deleted one and a wine the vessel already held, which lacks the
    // flag.
    bool isLiveAdded (const juce::XmlElement* row)
    {
        return row != nullptr && !SQLtoXml::isDeleted (row) && row->getBoolAttribute ("inserted", false);
    }

    void warn (const char* key, juce::Component* over)
    {
        showMessage (3, TRANS ("Opozorilo"), TRANS (key), over);
    }

    // Forces an attribute to an integer before it goes into SQL: a missing or non-numeric text
    // becomes 0.
    juce::String wholeNumber (const juce::XmlElement& row, const char* name)
    {
        return juce::String (row.getStringAttribute (name).getIntValue());
    }
} // namespace

OdprtoEditArtikel::PregledBazeOEA::PregledBazeOEA (OdprtoEditArtikel& form) : owner (form)
{
    setEditMode (0);
}

void OdprtoEditArtikel::PregledBazeOEA::refresh()
{
    // updateContent makes the table read its row count again after an append; the repaint covers
    // rows where only the values changed.
    getTable().updateContent();
    repaint();
}

void OdprtoEditArtikel::PregledBazeOEA::openEntry (juce::XmlElement* row, double maximum)
{
    auto form = std::make_unique<VnosZalogXml> (row);
    // The form limits its quantity to a vessel's free space: this one's is what
    // the line leaves free.
    posoda room;
    // With zaloga at 0 the whole volumen counts as free. The lower bound of 0 matters when the
    // line's quantity already exceeds the vessel's space.
    room.volumen = juce::jmax (0.0, maximum);
    room.zaloga = 0.0;
    form->setPosodaIDN (room);
    childWindow = MostrelWindow::launchNormal (TRANS ("VnosZalog"), std::move (form), this, this);
}

bool OdprtoEditArtikel::PregledBazeOEA::insertAction()
{
    MostrelLog::write ("PregledBazeOEA::insertAction",
                       "----------------------------------------DODAJ NOVO VINO----------------------------");
    if (childWindow != nullptr)
        return true;
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close);
    addButton (TRANS ("Save"), WindowCommand::ok);
    const auto vessel = PosodaListener::getPosoda (1);
    // With 1000 litres free and a quantity of 800, the new wine may take 200. At 1000 nothing is
    // left, and the form does not open.
    const auto free = vessel.getFreeSpace() - Quantity::fromLitres (owner.getKolicina());
    if (!free.isPositive())
    {
        warn ("ni vec prostora v cisterni", this);
        return true;
    }
    openEntry (nullptr, free.toLitres());
    return true;
}

bool OdprtoEditArtikel::PregledBazeOEA::editAction()
{
    if (childWindow != nullptr)
        return true;
    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        warn ("ni izbranega vina", this);
        return true;
    }
    if (!isLiveAdded (row))
    {
        warn ("samo dodane se spreminja", this);
        return true;
    }
    // Saved before the form gets the row, so that the earlier litres stay readable beside an
    // edited volumen_orig.
    row->setAttribute ("volumen_orig_old", row->getStringAttribute ("volumen_orig"));
    currentRow = row;
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close);
    addButton (TRANS ("Save"), WindowCommand::edit);
    const auto vessel = PosodaListener::getPosoda (1);
    // The row's own litres are part of the line's quantity, so they are given back to the limit:
    // 1000 free, 800 in the line and 300 in this row allow 1000 - 800 + 300 = 500.
    openEntry (row, (vessel.getFreeSpace() - Quantity::fromLitres (owner.getKolicina())
                     + Quantity::fromLitres (WineShares::readNumber (*row, "volumen")))
                        .toLitres());
    return true;
}

bool OdprtoEditArtikel::PregledBazeOEA::deleteAction()
{
    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        warn ("ni izbranega vina", this);
        return true;
    }
    if (!isLiveAdded (row))
    {
        warn ("samo dodane se spreminja", this);
        return true;
    }
    const bool deleted = deleteActionAsk ("sorta");
    // The shares are worked out again only when a row was really deleted.
    if (deleted)
    {
        updateRazmerje();
        currentRow = row;
    }
    return deleted;
}

void OdprtoEditArtikel::PregledBazeOEA::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* entry = childWindow.get();
    if (entry == nullptr || source != static_cast<juce::ChangeBroadcaster*> (entry))
        return;

    // Null when the window holds another kind of screen; then no row is taken over and the window
    // is just let go.
    auto* form = dynamic_cast<VnosZalogXml*> (entry->getWindowAction());
    const int exitValue = entry->getExitValue();
    if (form != nullptr && form->getRow() != nullptr
        && (exitValue == WindowCommand::ok || exitValue == WindowCommand::edit))
    {
        if (exitValue == WindowCommand::ok)
        {
            // The insert form was opened without a row, so its row is not in this grid. A copy is
            // appended and flagged, which lets the later edit, delete and save treat it as an
            // added wine.
            currentRow = appendRow (std::make_unique<juce::XmlElement> (*form->getRow()));
            MySQLtoXml::setInserted (currentRow);
        }
        else
        {
            // The edit form was opened on a row of this grid, so nothing is appended.
            currentRow = form->getRow();
        }
        refresh();
        // Comes after currentRow is set, so that the owner can read the row, and before
        // childWindow is reset, because source is that window.
        owner.changeListenerCallback (source);
    }
    childWindow = nullptr;
}

void OdprtoEditArtikel::PregledBazeOEA::updateRazmerje()
{
    WineShares::updateRazmerje (*this);
    refresh();
}

double OdprtoEditArtikel::PregledBazeOEA::updateVolumen()
{
    const double total = WineShares::updateVolumen (*this);
    refresh();
    return total;
}

double OdprtoEditArtikel::PregledBazeOEA::updateDodano (double requested)
{
    return WineShares::updateDodano (*this, requested);
}

// The line must already be stored, since the children carry its id as parent. A failure leaves the
// earlier inserts of the loop on data, and giving them up is the caller's part.
juce::Result OdprtoEditArtikel::PregledBazeOEA::shraniNovoVinoVArtikle (const ::artikel& line, SQLtoXml& data)
{
    constexpr const char* tag = "PregledBazeOEA::shraniNovoVinoVArtikle";
    const auto& rows = getRows();
    // Without a live added wine nothing is written, even if wines of the vessel have litres in
    // dodano.
    if (std::none_of (rows.begin(), rows.end(), isLiveAdded))
    {
        MostrelLog::write (tag, "ni novih dodanih vin");
        return juce::Result::ok();
    }

    for (auto* row : rows)
    {
        if (SQLtoXml::isDeleted (row))
            continue;
        const bool added = row->getBoolAttribute ("inserted", false);
        // A vessel wine with 50 in dodano is written with 50 litres; an added wine with 50 in
        // dodano and 200 in volumen_orig with 250. Rows that come to zero or less get no article.
        auto q = Quantity::fromLitres (WineShares::readNumber (*row, "dodano"));
        if (added)
            q += Quantity::fromLitres (WineShares::readNumber (*row, "volumen_orig"));
        if (!q.isPositive())
            continue;

        const auto name = row->getStringAttribute ("sorta") + " " + row->getStringAttribute ("letnik");
        const auto failed = juce::Result::fail (TRANS ("Napaka pri kreiranju artikla z imenom ") + name);
        int wine = row->getIntAttribute ("vinoid", 0);
        if (wine <= 0)
        {
            if (!data.sqlQueryNA ("INSERT INTO vino(parcela,sorta,letnik) VALUES('" + wholeNumber (*row, "parcelaid")
                                  + "','" + wholeNumber (*row, "sortaid") + "','" + wholeNumber (*row, "letnik")
                                  + "')"))
                return failed;
            // Read straight after the insert into vino, because the artikel insert below would
            // replace the last id.
            wine = data.lastInsertedID();
        }

        // The litres go into the child's cena column, and link holds the wine's id. The name is
        // free text and is therefore escaped, while the ids are joined in as integers.
        const auto sql = "INSERT INTO artikel(ime,link,link2,cena,ddv,enota,tip,parent,datumkreiranja,active) VALUES('"
                         + MySQLtoXml::escapeString (name) + "'," + juce::String (wine) + ","
                         + juce::String (line.link2) + ",'" + q.toSql() + "'," + juce::String (line.ddv.id) + ","
                         + juce::String (line.enota.id) + "," + juce::String (line.tip.id) + ","
                         + juce::String (line.id) + ",'" + line.datumkreiranja.toSqlString() + "',1)";
        if (!data.sqlQueryNA (sql))
            return failed;
    }
    return juce::Result::ok();
}
