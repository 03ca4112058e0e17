#include "TransakcijaEditorTVB.h"

#include "data/MostrelLog.h"
#include "invoices/documents/SearchRacun.h"
#include "ui/MostrelWindow.h"

TransakcijaEditor::TVB::TVB (const juce::Value& value, const juce::String& caption, const racun& invoice,
                             juce::Component* parentComponent)
    : ValButtonPropertyComponent (value, caption, 200, false, 0.1f, true), picked (invoice), parent (parentComponent)
{
    shown.referTo (value);
    setReadOnly();
    refresh();
}

TransakcijaEditor::TVB::~TVB()
{
    // The search opens over the form and may outlive this row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String TransakcijaEditor::TVB::getButtonText() const
{
    return "...";
}

void TransakcijaEditor::TVB::buttonClicked()
{
    if (childWindow.get() == nullptr)
        launchSelect();
    refresh();
}

void TransakcijaEditor::TVB::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Select"), 7, false, true);

    auto search = std::make_unique<SearchRacun>();
    if (picked.kupecracun > 1)
    {
        stranka customer;
        customer.id = picked.kupecracun;
        search->setStrankaIDN (customer, 1);
    }
    childWindow = MostrelWindow::launchNormal (TRANS ("SearchRacun"), std::move (search), parent.getComponent(), this);
}

void TransakcijaEditor::TVB::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "TransakcijaEditor::TVB::changeListenerCallback";

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case 7:
        {
            auto* search = dynamic_cast<PregledBaze*> (child->getWindowAction());
            auto* row = search != nullptr ? search->getSelectedRow() : nullptr;
            if (row == nullptr)
            {
                MostrelLog::write (tag, "WARNING: row pointer is empty");
                return;
            }

            picked.oznaka = row->getStringAttribute ("oznaka");
            picked.id = row->getStringAttribute ("id").getIntValue();
            shown = picked.oznaka;
            MostrelLog::write (tag, "racun izbran id:" + juce::String (picked.id));
            childWindow = nullptr;
            child->closeMW();
            refresh();
            break;
        }
        case 0:
            childWindow = nullptr;
            break;
        default:
            break;
    }
}
