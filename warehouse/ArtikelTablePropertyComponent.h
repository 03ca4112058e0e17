#pragma once

#include "ArtikelRecord.h"

#include "ui/forms/MostrelButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

/**
    A form row whose button shows the chosen article's name and opens the
    article browser: for choosing (Return or Select takes the selected
    article), and from there for editing articles in place. The choice goes to
    slot 1 of the parent when the parent is an ArtikelListener. While the
    browser window is open the button brings it to the front. Message thread
    only.
*/
class ArtikelTablePropertyComponent : public MostrelButtonPropertyComponent, public PickerRow
{
public:
    /** parent: the component under which the browser opens (not owned). */
    ArtikelTablePropertyComponent (const juce::String& buttonText, const juce::String& label, juce::Component* parent);

    /** Brings the open browser to the front, or opens it for choosing. */
    void buttonClicked() override;

    /** The chosen article's name, or the text given at construction. */
    juce::String getButtonText() const override;

    const artikel& getChosen() const noexcept { return chosen; }
    MWindow* getChildWindow() const { return childWindow.get(); }

private:
    /** Choosing: "Close" 0 and a hidden "Select" 7; editing: "Cancel" 0,
        "Save" 4, "Edit" 3, "Delete" 5, "Insert" 6. */
    void declareButtons (bool editing) override;

    void openList (bool editing) override;

    /** Keeps the article and hands it to the parent's slot 1. */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    juce::Component::SafePointer<juce::Component> parent;
    artikel chosen;
    juce::String shownText;
};
