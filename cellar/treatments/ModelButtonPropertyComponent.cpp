/*
 * Keeps one chosen bottle model behind a button. A row picked in the browser window goes through
 * deliverPick to setModel, which stores the record and redraws the button with its label.
 */
#include "ModelButtonPropertyComponent.h"

#include "PregledBazeModel.h"

#include "ui/windows/MostrelWindow.h"

ModelButtonPropertyComponent::ModelButtonPropertyComponent (const juce::String& text, const juce::String& name,
                                                            juce::Component* owner)
    : TableButtonPropertyComponent (name, "model", owner, 1, saveReopensEditing), buttonText (text)
{
    // While the base constructor runs, this class's getButtonText cannot be called yet, so the
    // button gets its text here, once buttonText is set.
    refresh();
}

juce::String ModelButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void ModelButtonPropertyComponent::openList (bool editing)
{
    childWindow =
        MostrelWindow::launchNormal (TRANS ("modelwindowtitle"), std::make_unique<PregledBazeModel> (editing ? 1 : 0),
                                     parentComponent.getComponent(), this);
}

void ModelButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    setModel (model::fromXml (&row));
}

void ModelButtonPropertyComponent::setModel (const model& record)
{
    chosen = record;
    buttonText = record.id >= 1 ? record.oznaka : TRANS ("Izberi steklenico");
    refresh();
}
