/*
 * Lets a form row pick a vessel from a cellar plan in a window of its own. A press on the button
 * goes to showPicker of PickerRow; the overrides here supply the window through openList and its
 * buttons through declareButtons, and read the result in takePick. From there the vessel goes to
 * the owner's slot, if the owner is a PosodaListener, and its text goes into buttonText. The
 * button shows a change of buttonText after refresh, so the methods that set it call refresh last.
 */
#include "PosodaButtonPropertyComponent.h"

#include "KletEditor.h"
#include "KletViewer.h"
#include "PosodaListener.h"

#include "data/values/NumberFormat.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"

PosodaButtonPropertyComponent::PosodaButtonPropertyComponent (const juce::String& text, const juce::String& label,
                                                              juce::Component* ownerComponent, int ownerSlot)
    : MostrelButtonPropertyComponent (label), PickerRow ("PosodaButtonPropertyComponent::changeListenerCallback", true),
      slot (ownerSlot), owner (ownerComponent), buttonText (text)
{
    // The base classes are built before buttonText has its value, so the row is refreshed once
    // more here.
    refresh();
}

void PosodaButtonPropertyComponent::buttonClicked()
{
    showPicker();
    refresh();
}

juce::String PosodaButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

PosodaButtonPropertyComponent*
PosodaButtonPropertyComponent::addWithState (juce::Array<juce::PropertyComponent*>& section, const juce::String& label,
                                             juce::Component* owner, int slot, juce::Value& state)
{
    auto* picker = MostrelPropertyPanel::addRow (
        section, std::make_unique<PosodaButtonPropertyComponent> (TRANS ("Select Cistern"), label, owner, slot));
    auto* stateRow = MostrelPropertyPanel::addRow (
        section, std::make_unique<MostrelTextPropertyComponent> (state, TRANS ("Stanje posode"), 200, false));
    stateRow->setEnabled (false);
    return picker;
}

namespace
{
    /** A name under its label, the label left out where the name begins
        with it as a word: a cellar named "Klet 1" is not "Klet Klet 1". */
    juce::String labelled (const juce::String& label, const juce::String& name)
    {
        // A word boundary must follow the label: with the label "Klet", the name "Kletar" leaves
        // "ar" and becomes "Klet Kletar". A name shorter than the label leaves an empty rest, but
        // fails the startsWith test.
        const auto rest = name.substring (label.length());
        if (label.isNotEmpty() && name.startsWithIgnoreCase (label)
            && (rest.isEmpty() || juce::CharacterFunctions::isWhitespace (rest[0])))
            return name;
        return label + " " + name;
    }
} // namespace

juce::String PosodaButtonPropertyComponent::getVesselText (const posoda& vessel)
{
    return labelled (TRANS ("Cellar label"), vessel.klet.ime) + " " + labelled (TRANS ("Cistern label"), vessel.oznaka)
           + "-" + formatNumber0 (vessel.volumen) + "L";
}

void PosodaButtonPropertyComponent::setPosoda (const posoda& vessel)
{
    buttonText = getVesselText (vessel);
    refresh();
}

void PosodaButtonPropertyComponent::declareButtons (bool editing)
{
    PickerRow::declareButtons (editing);
    if (editing)
        dropButton (exitSaved);
}

void PosodaButtonPropertyComponent::openList (bool editing)
{
    std::unique_ptr<MostrelWindowAction> screen;
    if (editing)
        screen = KletEditor::launch();
    else
        screen = std::make_unique<KletViewer>();
    childWindow = MostrelWindow::launchNormal (TRANS ("Posoda"), std::move (screen), owner.getComponent(), this);
}

bool PosodaButtonPropertyComponent::takePick (MWindow& window)
{
    // A window that shows no plan has nothing selected.
    auto* content = dynamic_cast<KletGUI*> (window.getWindowAction());
    // The window may hold the plan or the editor, so the plan is asked for through KletGUI, and a
    // null at either step counts as no selection.
    auto* plan = content != nullptr ? content->getPlan() : nullptr;
    if (plan == nullptr || plan->noSelection)
    {
        buttonText = TRANS ("Nobena posoda ni izbrana!");
    }
    else
    {
        const auto vessel = plan->getSelectedPosoda();
        // The owner is held by a SafePointer: once it is deleted the cast gives null and the
        // vessel is only shown on the button.
        if (auto* listener = dynamic_cast<PosodaListener*> (owner.getComponent()))
            listener->setPosodaIDN (vessel, slot);
        buttonText = getVesselText (vessel);
    }
    refresh();
    return true;
}
