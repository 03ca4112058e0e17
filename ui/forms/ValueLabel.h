#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The editable label of the value-bound rows: edited in place by a single or
    double click, keeps what was typed when it loses the focus, limits the text
    to a number of characters, takes files dropped onto it (their paths are
    appended to the text) and tells its row when the text was edited, reporting
    the text it took to TypedRows::took so that a form hears of it before a
    button acts. It takes the text-row colours of its owner. Message thread
    only.
*/
class ValueLabel : public juce::Label, public juce::FileDragAndDropTarget
{
public:
    ValueLabel (juce::PropertyComponent& owner, int maxChars, bool multiLine, std::function<void()> onEdited);

    /** No editing and no keyboard focus any more. */
    void setReadOnly();

    int getMaxChars() const noexcept { return maxChars; }
    bool isMultiLine() const noexcept { return multiLine; }

    bool isInterestedInFileDrag (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    juce::TextEditor* createEditorComponent() override;
    void textWasEdited() override;

private:
    juce::PropertyComponent& owner;
    int maxChars;
    bool multiLine;
    std::function<void()> onEdited;
};
