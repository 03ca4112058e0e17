#include "OdprtoNamePropertyComponent.h"

#include "cellar/plan/PregledBazeVino.h"
#include "data/MostrelLog.h"
#include "partners/PregledBazeSorta.h"
#include "ui/MostrelWindow.h"

OdprtoEditArtikel::OdprtoNamePropertyComponent::OdprtoNamePropertyComponent (const juce::Value& v,
                                                                             const juce::String& label,
                                                                             juce::Component* ownerToUse)
    : ValButtonPropertyComponent (v, label, 200, false, 0.1f, false), owner (ownerToUse)
{
    value.referTo (v);
    vessel.id = -1;
}

void OdprtoEditArtikel::OdprtoNamePropertyComponent::buttonClicked()
{
    if (window != nullptr)
    {
        MostrelLog::write ("OdprtoNamePropertyComponent::buttonClicked", "okno je ze odprto");
        return;
    }
    clearButtons();
    addButton (TRANS ("Close"), 0);
    addButton (TRANS ("Editing"), 3);
    addButton (TRANS ("Select"), 7, false, true);
    std::unique_ptr<MostrelWindowAction> browser;
    if (vessel.id > 0)
        browser = std::make_unique<PregledBazeVino> (vessel);
    else
        browser = std::make_unique<PregledBazeSorta> (false);
    window = MostrelWindow::launchNormal (TRANS ("Sorta"), std::move (browser), owner, this);
}

void OdprtoEditArtikel::OdprtoNamePropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* open = window.get();
    if (open == nullptr || source != static_cast<juce::ChangeBroadcaster*> (open))
        return;
    if (open->getExitValue() == 7)
    {
        auto* browser = dynamic_cast<PregledBaze*> (open->getWindowAction());
        auto* row = browser != nullptr ? browser->getSelectedRow() : nullptr;
        if (row == nullptr)
        {
            MostrelLog::write ("OdprtoNamePropertyComponent::changeListenerCallback", "WARNING: row pointer is empty");
        }
        else
        {
            value = row->getStringAttribute ("sorta") + " " + row->getStringAttribute ("letnik");
            open->closeMW();
        }
    }
    window = nullptr;
}
