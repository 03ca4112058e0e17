#include "BlagajnaButtonPropertyComponent.h"

#include "data/MostrelLog.h"
#include "data/SettingsStore.h"
#include "ui/MostrelWindow.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    constexpr const char* tag = "BlagajnaButtonPropertyComponent::changeListenerCallback";
} // namespace

juce::String BlagajnaButtonPropertyComponent::listQuery (int premisesId)
{
    // A register outside the workstation's premises is refused at start-up, so
    // the list never offers one, not even while no premises is chosen.
    return "SELECT b.id AS id,b.oznaka AS oznaka,b.opis AS opis,b.prostor AS prostor,p.oznakapp AS oznakapp,"
           "b.active AS active FROM blagajna AS b LEFT JOIN fubprem AS p ON b.prostor=p.id WHERE b.active>0 AND "
           "b.prostor="
           + juce::String (premisesId);
}

const ColumnSpec& BlagajnaButtonPropertyComponent::getListLayout()
{
    static const char* const hidden[] = {"id", "prostor", "active", ""};
    static const char* const shown[] = {"oznaka", "opis", "oznakapp", ""};
    static const int codes[] = {2, 6, 2, 0};
    static const int widths[] = {8, 20, 15, 0};
    static const ColumnSpec layout ("blagajna_", hidden, shown, codes, widths);
    return layout;
}

BlagajnaButtonPropertyComponent::BlagajnaButtonPropertyComponent (juce::Component* parent)
    : TableButtonPropertyComponent (TRANS ("Blagajna"), "blagajna", parent, 0)
{
    refresh();
}

BlagajnaButtonPropertyComponent::~BlagajnaButtonPropertyComponent()
{
    // The list opens over the parent and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String BlagajnaButtonPropertyComponent::getButtonText() const
{
    const auto label = SettingsStore::current().getValue ("blagajna");
    return label.isNotEmpty() ? label : TRANS ("Click to select...");
}

void BlagajnaButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Select"), 7, false, true);

    const int premises = SettingsStore::current().getIntValue ("oznakapp.id", 0);
    childWindow = MostrelWindow::launchNormal (TRANS ("Blagajna"),
                                               std::make_unique<PregledBaze> (listQuery (premises), 0, getListLayout()),
                                               parentComponent.getComponent(), this);
}

void BlagajnaButtonPropertyComponent::launchEdit()
{
    launchSelect();
}

void BlagajnaButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    if (child->getExitValue() != 7)
    {
        TableButtonPropertyComponent::changeListenerCallback (source);
        return;
    }

    auto* list = dynamic_cast<PregledBaze*> (child->getWindowAction());
    auto* row = list != nullptr ? list->getSelectedRow() : nullptr;
    if (row == nullptr)
    {
        MostrelLog::write (tag, "WARNING: row pointer is empty");
        return;
    }

    auto& settings = SettingsStore::current();
    settings.setValue ("blagajna", row->getStringAttribute ("oznaka"));
    settings.setValue ("blagajnaid", row->getIntAttribute ("id", 0));

    childWindow = nullptr;
    child->closeMW();
    refresh();
}
