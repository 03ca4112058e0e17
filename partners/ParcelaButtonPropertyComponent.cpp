#include "ParcelaButtonPropertyComponent.h"

#include "PregledBazeParcela.h"

#include "data/MostrelLog.h"
#include "records/VinoListener.h"
#include "ui/MostrelWindow.h"

namespace
{
    // The plain table name, as the choosing window has always been titled.
    const char* const windowTitle = "parcela";
} // namespace

ParcelaButtonPropertyComponent::ParcelaButtonPropertyComponent (const juce::String& text,
                                                                const juce::String& propertyName,
                                                                juce::Component* owner)
    : TableButtonPropertyComponent (propertyName, "parcela", owner, 0), buttonText (text)
{
    refresh();
}

ParcelaButtonPropertyComponent::~ParcelaButtonPropertyComponent()
{
    // The browser window opens over the owner and may outlive the row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String ParcelaButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void ParcelaButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    childWindow = MostrelWindow::launchNormal (windowTitle, std::make_unique<PregledBazeParcela> (false),
                                               parentComponent.getComponent(), this);
}

void ParcelaButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow = MostrelWindow::launchNormal (windowTitle, std::make_unique<PregledBazeParcela> (true),
                                               parentComponent.getComponent(), this);
}

void ParcelaButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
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
        setIDN (parcela (*row));
        refresh();
    }
}

void ParcelaButtonPropertyComponent::setIDN (const parcela& record)
{
    constexpr const char* tag = "ParcelaButtonPropertyComponent::setIDN";

    chosen = record;
    buttonText = record.id <= 0 ? TRANS ("Izberi parcelo") : record.ime;

    if (auto* wines = dynamic_cast<VinoListener*> (parentComponent.getComponent()))
    {
        auto wine = wines->getVino (slot);
        if (wine.parcela == chosen)
        {
            MostrelLog::write (tag, "parcela je enaka");
        }
        else
        {
            MostrelLog::write (tag, "parcela je razlicna");
            wine.parcela = chosen;
            wines->setIDN (wine, slot);
        }
    }

    refresh();
}
