#include "SortaButtonPropertyComponent.h"

#include "PregledBazeSorta.h"
#include "SortaListener.h"

#include "data/MostrelLog.h"
#include "records/VinoListener.h"
#include "ui/MostrelWindow.h"

SortaButtonPropertyComponent::SortaButtonPropertyComponent (const juce::String& text, const juce::String& propertyName,
                                                            juce::Component* owner, int ownerSlot)
    : TableButtonPropertyComponent (propertyName, "sorta", owner, 0), slot (ownerSlot), buttonText (text)
{
    refresh();
}

SortaButtonPropertyComponent::~SortaButtonPropertyComponent()
{
    // The browser window opens over the owner and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String SortaButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void SortaButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    childWindow = MostrelWindow::launchNormal (TRANS ("Sorta"), std::make_unique<PregledBazeSorta> (false),
                                               parentComponent.getComponent(), this);
}

void SortaButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow = MostrelWindow::launchNormal (TRANS ("Sorta"), std::make_unique<PregledBazeSorta> (true),
                                               parentComponent.getComponent(), this);
}

void SortaButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child) || child->getExitValue() != 7)
    {
        TableButtonPropertyComponent::changeListenerCallback (source);
        return;
    }

    // The row belongs to the browser, which lives until its window is deleted
    // later on the message loop: it can be read after the window closed.
    if (auto* row = callback_getSelectedRow (source, 3))
    {
        setIDN (sorta::fromXml (row));
        refresh();
    }
}

void SortaButtonPropertyComponent::setIDN (const sorta& record)
{
    constexpr const char* tag = "SortaButtonPropertyComponent::setIDN";

    chosen = record;
    buttonText = record.id <= 1 ? TRANS ("Izberi sorto") : record.sorta;

    auto* owner = parentComponent.getComponent();
    if (auto* listener = dynamic_cast<SortaListener*> (owner))
        listener->setSortaIDN (chosen, slot);

    if (auto* wines = dynamic_cast<VinoListener*> (owner))
    {
        MostrelLog::write (tag, "gledamo " + juce::String (slot));
        auto wine = wines->getVino (slot);
        MostrelLog::write (tag, "dobimo id " + juce::String (wine.id));
        if (wine.sorta != chosen)
        {
            wine.sorta = chosen;
            wines->setIDN (wine, slot);
            MostrelLog::write (tag, "postavimo " + juce::String (wine.id));
        }
    }

    refresh();
}
