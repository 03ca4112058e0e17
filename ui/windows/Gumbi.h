#pragma once

#include "ButtonDeclaration.h"

#include <memory>
#include <vector>

class MostrelWindowAction;

/**
    The content of every document window: the screen above a centred strip of
    text buttons built from the opener's declarations (the first declared is
    the rightmost; without declarations OK and Cancel). A click sets the exit
    value to the button's command and calls the screen's buttonAction; a failed
    action asks whether to fix it or cancel, and one that failed without an
    error text (the user called it off) leaves the window as it is without a
    word; a successful one closes the window when the screen's closeWindow is
    set. The bar owns the screen.
    Message thread only.
*/
class Gumbi : public juce::Component, public juce::Button::Listener
{
public:
    Gumbi (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen);
    ~Gumbi() override;

    void buttonClicked (juce::Button*) override;

    /** The button at a position of the creation order, or null outside the list. */
    juce::Button* getButton (int index);
    int getNumButtons() const noexcept { return buttons.size(); }

    /** Whether a declaration has the command, hidden ones included. */
    bool hasButton (int command) const;

    MostrelWindowAction* getAction() const noexcept { return action.get(); }

    /** The smallest size at which every button of the bar shows its caption
        whole, and a screen that placed its own buttons when it was built
        keeps them in view: a window is never made smaller. */
    juce::Rectangle<int> getMinimumSize() const;

    /** The size the screen asked for with the bar, before any display cut
        it: the window keeps it as its own while the user does not resize it. */
    juce::Rectangle<int> getAskedSize() const noexcept { return askedSize; }

    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    int exitValue = 0;

private:
    juce::TextButton* makeButton (const juce::String& label, int command);
    int captionsWidth() const;

    /** The bottom-right corner of the controls a screen without a size of its
        own had placed when the bar was built (none: 0, 0). */
    juce::Point<int> screenControlsExtent;
    juce::Rectangle<int> askedSize;

    std::vector<ButtonDeclaration> declarations;
    juce::String title;
    juce::OwnedArray<juce::TextButton> buttons;
    std::unique_ptr<MostrelWindowAction> action;
};
