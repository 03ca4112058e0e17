/*
 * Queries the active agents that share a type bit with the list and runs the two forms that change
 * them. editAction and insertAction launch a form, and its outcome is handled in
 * changeListenerCallback, which tells the two windows apart by pointer. Both windows are held
 * through weak references, next to the inherited childWindow, so the list watches them without
 * owning them. interpretXml turns a row into an agent for callers that receive a picked row.
 */
#include "PregledBazeSredstvo.h"

#include "ui/windows/WindowCommand.h"

#include "EditSredstvo.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    // The text ends in an open bit test that the constructor completes with the list's bit. With
    // bit 4 an agent of tip 6 is listed (6 & 4 = 4) and one of tip 3 is not (3 & 4 = 0).
    const char* const listQuery =
        "SELECT s.id AS id,s.oznaka AS oznaka,s.opis AS opis,s.tip AS tip,s.active AS active FROM sredstvo AS s "
        "WHERE s.active=1 AND s.tip & ";

    constexpr int sredstvoOznakaColumn = 2;
} // namespace

const ColumnSpec& PregledBazeSredstvo::getLayout()
{
    static const ColumnSpec layout ("sredstvo_", {"id", "tip", "active"}, {"oznaka", "opis"}, {6, 6}, {10, 20});
    return layout;
}

PregledBazeSredstvo::PregledBazeSredstvo (int bit, int editFlags)
    : PregledBaze (listQuery + juce::String (bit), editFlags, getLayout()), typeBit (bit)
{
    for (auto* row : getRows())
        MostrelLog::writeFormatted ("PregledBazeSredstvo::PregledBazeSredstvo",
                                    "id:%d oznaka:", row->getIntAttribute ("id"));
    table.getHeader().setSortColumnId (sredstvoOznakaColumn, true);
    table.getHeader().setStretchToFitActive (true);
}

PregledBazeSredstvo::~PregledBazeSredstvo()
{
    // A form window can still be open when the list goes; without this it would call back into a
    // destroyed listener. A window already gone reads as null.
    for (auto* window : {newWindow.get(), editWindow.get()})
        if (window != nullptr)
            window->removeChangeListener (this);
}

sredstvo PregledBazeSredstvo::interpretXml (const juce::XmlElement* row)
{
    sredstvo agent;
    if (row == nullptr)
        return agent;
    // A missing number reads as 0, so a row without an id gives id 0, whereas a null row keeps the
    // agent's defaults.
    agent.id = row->getStringAttribute ("id").getIntValue();
    agent.tip = row->getStringAttribute ("tip").getIntValue();
    agent.oznaka = row->getStringAttribute ("oznaka");
    agent.opis = row->getStringAttribute ("opis");
    agent.active = row->getBoolAttribute ("active");
    MostrelLog::writeFormatted ("PregledBazeSredstvo::interpretXml", "id:%d oznaka:%s", agent.id,
                                agent.oznaka.toRawUTF8());
    return agent;
}

void PregledBazeSredstvo::updateTableContent()
{
    MostrelLog::write ("PregledBazeSredstvo::updateTableContent", "updating table content");
    table.updateContent();
    repaint();
}

bool PregledBazeSredstvo::deleteAction()
{
    setCloseWindow (false);
    if (table.getNumSelectedRows() == 0)
    {
        setErrorMessage (TRANS ("ni izbrane sredstvo"));
        return false;
    }
    if (!deleteActionAsk ("oznaka"))
        return false;

    // The rows carry `active`, so this deactivates them.
    saveDeleted ("id");
    return true;
}

bool PregledBazeSredstvo::cancelAction()
{
    // The flag is set before the notification so that it is already up to date when the listener
    // runs.
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

bool PregledBazeSredstvo::editAction()
{
    setCloseWindow (false);
    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        setErrorMessage (TRANS ("ni izbrane sredstvo"));
        return false;
    }

    // Both forms share this object's button set, so the one left by an earlier insertAction must
    // go first.
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Save"), WindowCommand::ok, true, false);
    // The form gets the agent's own type bits, which may be more than the list's bit; insertAction
    // passes typeBit instead.
    auto form = std::make_unique<EditSredstvo> (row, row->getStringAttribute ("tip").getIntValue(), this);
    editWindow = MostrelWindow::launchNormal (TRANS ("Uredi Sredstvo"), std::move (form), this, this);
    childWindow = editWindow.get();
    return true;
}

bool PregledBazeSredstvo::insertAction()
{
    setCloseWindow (false);
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Insert"), WindowCommand::ok, true, false);
    auto form = std::make_unique<AddSredstvo> (getSelectedRow(), typeBit, this);
    newWindow = MostrelWindow::launchNormal (TRANS ("Dodaj Sredstvo"), std::move (form), this, this);
    childWindow = newWindow.get();
    return true;
}

void PregledBazeSredstvo::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "PregledBazeSredstvo::changeListenerCallback";
    MostrelLog::write (tag, "doing action");

    auto* added = newWindow.get();
    auto* edited = editWindow.get();
    if (added != nullptr && source == static_cast<juce::ChangeBroadcaster*> (added))
    {
        const int exitValue = added->getExitValue();
        auto* form = dynamic_cast<SredstvoListener*> (added->getWindowAction());
        // Clearing the weak reference does not itself delete the window, so form can still be read
        // below.
        newWindow = nullptr;
        childWindow = nullptr;
        if (exitValue != WindowCommand::close && form != nullptr)
        {
            // The id is referenced before the reload so that the new row can be found among the
            // fresh ones. An id of 0 or below still reloads the list but chooses nothing.
            const auto agent = form->getSredstvo (1);
            if (agent.id > 0)
                setReferencedRow ("id", juce::String (agent.id));
            reloadData();
            if (agent.id > 0 && getSelectedRow() != nullptr && window != nullptr)
            {
                // The opener takes the new agent as if it had been chosen.
                window->setExitValue (WindowCommand::select);
                notifyMWindowListener();
            }
        }
    }
    else if (edited != nullptr && source == static_cast<juce::ChangeBroadcaster*> (edited))
    {
        const int exitValue = edited->getExitValue();
        editWindow = nullptr;
        childWindow = nullptr;
        if (exitValue != WindowCommand::close)
            reloadData();
    }
    MostrelLog::write (tag, "done");
}
