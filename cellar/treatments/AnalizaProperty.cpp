#include "AnalizaProperty.h"

#include "ui/windows/WindowCommand.h"

#include "PregledBazeAnaliza.h"

#include "ui/windows/MostrelWindow.h"

AnalizaProperty::AnalizaProperty (const juce::Value& filterText, const juce::String& label, juce::Component* opener)
    : ValButtonPropertyComponent (filterText, label, 200, false, 0.3f, true), owner (opener)
{
    filter.referTo (filterText);
    refresh();
}

AnalizaProperty::~AnalizaProperty()
{
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String AnalizaProperty::getButtonText() const
{
    return TRANS ("Analiza_Login");
}

void AnalizaProperty::buttonClicked()
{
    if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
        window->toFront (true);
    else
        launchSelect();
    refresh();
}

void AnalizaProperty::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close, true, false);
    addButton (TRANS ("Export"), WindowCommand::exportFile, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    const auto text = filter.toString();
    auto list =
        text.isNotEmpty() ? std::make_unique<PregledBazeAnaliza> (text) : std::make_unique<PregledBazeAnaliza>();
    childWindow = MostrelWindow::launchNormal (TRANS ("Analiza_Main"), std::move (list), this, this);
}

void AnalizaProperty::launchEdit()
{
    launchSelect();
}

void AnalizaProperty::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child != nullptr && source == static_cast<juce::ChangeBroadcaster*> (child)
        && child->getExitValue() == WindowCommand::close)
        childWindow = nullptr;
}
