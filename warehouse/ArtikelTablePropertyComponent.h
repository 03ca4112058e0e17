#pragma once

#include "artikel.h"

#include "ui/browser/TableButtonPropertyComponent.h"

/**
    A form row whose button shows the chosen article's name and opens the
    article browser: for choosing (Return or Select takes the selected
    article), and from there for editing articles in place. The choice goes to
    slot 1 of the parent when the parent is an ArtikelListener. While the
    browser window is open the button brings it to the front. Message thread
    only.
*/
class ArtikelTablePropertyComponent : public TableButtonPropertyComponent
{
public:
    /** parent: the component under which the browser opens (not owned). */
    ArtikelTablePropertyComponent (const juce::String& buttonText, const juce::String& label, juce::Component* parent);

    /** The chosen article's name, or the text given at construction. */
    juce::String getButtonText() const override;

    void launchSelect() override;
    void launchEdit() override;

    /** Select takes the browser's selected article and closes the window (a
        Select without a selected row leaves it open); Edit and Save switch
        between the two browsers; Close and Cancel forget the window. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    const artikel& getChosen() const noexcept { return chosen; }
    MWindow* getChildWindow() const { return childWindow.get(); }

private:
    artikel chosen;
    juce::String shownText;
};
