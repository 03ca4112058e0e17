#include "SerijaButtonPropertyComponent.h"

#include "PregledBazeSerija.h"
#include "SerijaListener.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

SerijaButtonPropertyComponent::SerijaButtonPropertyComponent (const juce::String& text, const juce::String& name,
                                                              juce::Component* target, bool isEditable, bool withCount)
    : TableButtonPropertyComponent (name, "serija", target, isEditable ? 1 : 0), countForm (withCount),
      buttonText (text)
{
    refresh();
}

SerijaButtonPropertyComponent::~SerijaButtonPropertyComponent() = default;

void SerijaButtonPropertyComponent::setSerijaLetnik (int letnik)
{
    MostrelLog::writeFormatted ("SerijaButtonPropertyComponent::setSerijaLetnik", "letnik %d", letnik);
    minimumLetnik = letnik;
}

void SerijaButtonPropertyComponent::setSerija (const serija& picked)
{
    batch = picked;
    buttonText = batch.id <= 0 ? TRANS ("Izberi serijo") : serija::getText (batch);
    refresh();
}

juce::String SerijaButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void SerijaButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Nova Serija"), 6, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    auto browser = std::make_unique<PregledBazeSerija> (minimumLetnik > 0 ? minimumLetnik : -1, 0, countForm);
    childWindow = MostrelWindow::launchNormal ("serija", std::move (browser), parentComponent.getComponent(), this);
}

void SerijaButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("ZgodovinaSerije"), 16, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    auto browser = std::make_unique<PregledBazeSerija> (-1, 1, countForm);
    childWindow = MostrelWindow::launchNormal ("serija", std::move (browser), parentComponent.getComponent(), this);
}

void SerijaButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "SerijaButtonPropertyComponent::changeListenerCallback";
    MostrelLog::write (tag, "doing action");

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case 7:
        {
            MostrelLog::write (tag, "serija comp:select action");
            auto* browser = dynamic_cast<PregledBaze*> (child->getWindowAction());
            auto* row = browser != nullptr ? browser->getSelectedRow() : nullptr;
            if (row == nullptr)
            {
                MostrelLog::write (tag, "WARNING: row pointer is empty");
                return;
            }
            const auto picked = serija::fromXml (row);
            setSerija (picked);
            if (auto* listener = dynamic_cast<SerijaListener*> (parentComponent.getComponent()))
                listener->setSerijaIDN (picked, 1);
            MostrelLog::write (tag, "closing window");
            applyCloseMode (3);
            refresh();
            return;
        }
        case 0:
            childWindow = nullptr;
            return;
        default:
            return;
    }
}
