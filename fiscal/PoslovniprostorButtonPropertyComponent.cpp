#include "PoslovniprostorButtonPropertyComponent.h"

#include "data/MostrelLog.h"
#include "data/SettingsStore.h"
#include "ui/MostrelWindow.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    constexpr const char* tag = "PoslovniprostorButtonPropertyComponent::changeListenerCallback";
    constexpr int labelColumn = 3;
} // namespace

const juce::String& PoslovniprostorButtonPropertyComponent::listQuery()
{
    static const juce::String query (
        "SELECT id,taxnumber,oznakapp,prijava,tip,kataster,stavba,delstavbe,ulica,hisna,hisnadodatno,obcina,mesto,"
        "postna,veljava,opombe,mesid,status,active FROM (SELECT max(id) AS maxid FROM fubprem GROUP BY oznakapp) AS "
        "ll INNER JOIN fubprem ON fubprem.id=ll.maxid WHERE active");
    return query;
}

const ColumnSpec& PoslovniprostorButtonPropertyComponent::getListLayout()
{
    static const char* const hidden[] = {"id", "taxnumber", "tip", "mesid", "active", ""};
    static const char* const shown[] = {"oznakapp", "status",  "kataster",     "stavba",  "delstavbe",
                                        "ulica",    "hisna",   "hisnadodatno", "obcina",  "mesto",
                                        "postna",   "veljava", "opombe",       "prijava", ""};
    static const int codes[] = {2, 25, 2, 2, 2, 2, 2, 2, 2, 2, 2, 22, 6, 25, 0};
    static const int widths[] = {10, 4, 6, 5, 5, 8, 5, 5, 8, 8, 5, 11, 20, 4, 0};
    static const ColumnSpec layout ("prostor_", hidden, shown, codes, widths);
    return layout;
}

PoslovniprostorButtonPropertyComponent::PoslovniprostorButtonPropertyComponent (juce::Component* parent,
                                                                                juce::Component* targetComponent)
    : TableButtonPropertyComponent (TRANS ("Poslovni prostor"), "fubprem", parent, 0), ProstorListener (1),
      target (targetComponent)
{
    const auto& settings = SettingsStore::current();
    show (fubprem (settings.getIntValue ("oznakapp.id", 0), settings.getValue ("oznakapp")));
}

PoslovniprostorButtonPropertyComponent::~PoslovniprostorButtonPropertyComponent()
{
    // The list opens over the parent and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

void PoslovniprostorButtonPropertyComponent::show (const fubprem& chosen)
{
    auto record = chosen;
    if (record.oznakapp.isEmpty())
    {
        record.id = -1;
        buttonText = TRANS ("Click to select...");
    }
    else
    {
        buttonText = record.oznakapp;
    }
    ProstorListener::setProstorIDN (record, 1);
    refresh();
}

juce::String PoslovniprostorButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void PoslovniprostorButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Select"), 7, false, true);

    auto list = std::make_unique<PregledBaze> (listQuery(), 0, getListLayout());
    list->getTable().getHeader().setSortColumnId (labelColumn, true);
    list->searchColumn = "oznakapp";
    childWindow = MostrelWindow::launchNormal (TRANS ("Poslovni prostor"), std::move (list),
                                               parentComponent.getComponent(), this);
}

void PoslovniprostorButtonPropertyComponent::launchEdit()
{
    launchSelect();
}

void PoslovniprostorButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    MostrelLog::write (tag, "doing action");
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
    {
        MostrelLog::write (tag, "done");
        return;
    }

    if (child->getExitValue() != 7)
    {
        TableButtonPropertyComponent::changeListenerCallback (source);
        MostrelLog::write (tag, "done");
        return;
    }

    MostrelLog::write (tag, "select action");
    auto* list = dynamic_cast<PregledBaze*> (child->getWindowAction());
    auto* row = list != nullptr ? list->getSelectedRow() : nullptr;
    if (row == nullptr)
    {
        MostrelLog::write (tag, "WARNING: row pointer is empty");
        return;
    }

    const fubprem chosen (*row);
    show (chosen);
    if (auto* listener = dynamic_cast<ProstorListener*> (target.getComponent()))
        listener->setProstorIDN (getProstor(), 1);

    MostrelLog::write (tag, "closing window");
    childWindow = nullptr;
    child->closeMW();
    refresh();
    MostrelLog::write (tag, "done");
}
