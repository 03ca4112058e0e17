/*
 * Connects a form row to a batch browser through PickerRow: a click asks for the picker, openList
 * creates the browser, and deliverPick receives the chosen row. The batch then goes through
 * setSerija to the button text and on to the target. The target is held by a SafePointer, so it
 * may be deleted before the row.
 */
#include "SerijaButtonPropertyComponent.h"

#include "ui/windows/WindowCommand.h"
#include "PregledBazeSerija.h"
#include "SerijaListener.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

SerijaButtonPropertyComponent::SerijaButtonPropertyComponent (const juce::String& text, const juce::String& name,
                                                              juce::Component* targetComponent, bool isEditable,
                                                              bool withCount)
    : MostrelButtonPropertyComponent (name), PickerRow ("SerijaButtonPropertyComponent::changeListenerCallback", true),
      target (targetComponent), editable (isEditable), countForm (withCount), buttonText (text)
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
    // This replaces the constructor's text for good: clearing the batch later shows the prompt,
    // not that text.
    buttonText = batch.id <= 0 ? TRANS ("Izberi serijo") : serija::getText (batch);
    refresh();
}

juce::String SerijaButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void SerijaButtonPropertyComponent::buttonClicked()
{
    showPicker (editable);
    refresh();
}

void SerijaButtonPropertyComponent::declareButtons (bool editing)
{
    clearButtons();
    addButton (TRANS ("Close"), exitClosed, true, false);
    if (editing)
    {
        addButton (TRANS ("Edit"), exitEdit, true, false);
        addButton (TRANS ("ZgodovinaSerije"), WindowCommand::showHistory, true, false);
        addButton (TRANS ("Insert"), WindowCommand::insert, true, false);
    }
    else
    {
        addButton (TRANS ("Nova Serija"), WindowCommand::insert, true, false);
        addButton (TRANS ("Select"), exitSelect, false, true);
    }
}

void SerijaButtonPropertyComponent::openList (bool editing)
{
    // Editing ignores the minimum vintage; picking passes 2019 on as 2019, but 0 or a negative
    // value as -1, which means no limit.
    auto browser = editing ? std::make_unique<PregledBazeSerija> (-1, 1, countForm)
                           : std::make_unique<PregledBazeSerija> (minimumLetnik > 0 ? minimumLetnik : -1, 0, countForm);
    childWindow = MostrelWindow::launchNormal ("serija", std::move (browser), target.getComponent(), this);
}

void SerijaButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    const auto picked = serija::fromXml (&row);
    // The row is updated before the listener is called, so a target that asks getSerija in its
    // reaction gets the new batch. A deleted target gives null below, and the cast then finds no
    // listener.
    setSerija (picked);
    if (auto* listener = dynamic_cast<SerijaListener*> (target.getComponent()))
        listener->setSerijaIDN (picked, 1);
}
