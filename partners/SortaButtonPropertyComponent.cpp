/*
 * Shows a chosen grape variety on a button and passes each choice on to the owner. A row picked in
 * the browser reaches deliverPick, which turns it into a record for setIDN; a preset enters at
 * setIDN directly, so both update the button and the owner alike.
 */
#include "SortaButtonPropertyComponent.h"

#include "PregledBazeSorta.h"
#include "SortaListener.h"

#include "data/system/MostrelLog.h"
#include "records/VinoListener.h"
#include "ui/windows/MostrelWindow.h"

SortaButtonPropertyComponent::SortaButtonPropertyComponent (const juce::String& text, const juce::String& propertyName,
                                                            juce::Component* owner, int ownerSlot)
    : TableButtonPropertyComponent (propertyName, "sorta", owner, 0, emptyPickClosesList), slot (ownerSlot),
      buttonText (text)
{
    listStoresEachEdit = true;
    // getButtonText reads buttonText, which is set only after the base is constructed, so the
    // button is refreshed here.
    refresh();
}

juce::String SortaButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void SortaButtonPropertyComponent::openList (bool editing)
{
    childWindow = MostrelWindow::launchNormal (TRANS ("Sorta"), std::make_unique<PregledBazeSorta> (editing),
                                               parentComponent.getComponent(), this);
}

void SortaButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    setIDN (sorta::fromXml (&row));
}

void SortaButtonPropertyComponent::setIDN (const sorta& record)
{
    constexpr const char* tag = "SortaButtonPropertyComponent::setIDN";

    chosen = record;
    // Id 1 counts as no choice, like 0 and -1.
    buttonText = record.id <= 1 ? TRANS ("Izberi sorto") : record.sorta;

    auto* owner = parentComponent.getComponent();
    if (auto* listener = dynamic_cast<SortaListener*> (owner))
        listener->setSortaIDN (chosen, slot);

    if (auto* wines = dynamic_cast<VinoListener*> (owner))
    {
        MostrelLog::write (tag, "gledamo " + juce::String (slot));
        // getVino returns a wine to change locally; it goes back through setIDN only when its
        // variety really differs.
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
