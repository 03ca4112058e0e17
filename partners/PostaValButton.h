#pragma once

#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"
#include "ui/browser/ColumnSpec.h"

/**
    A form row that fills two fields from the post-office list (table `posta`):
    it shows and edits one of them (the post code or the post-office name) and
    its "..." button opens the list for choosing, sorted by the shown column
    and with type-ahead on it. Choosing a post office writes the shown field
    and the other one; typing changes only the shown one. Editing opens the
    list for editing (cells, Insert, Delete, Save), and Save brings back the
    choosing list. At most one list window at a time. Message thread only.
*/
class PostaValButton : public ValButtonPropertyComponent, public PickerRow
{
public:
    /** textColumn ("ime" or "stevilka") fills textValue, which the row shows;
        secondColumn fills secondValue. Both values are the form's (shared, not
        copied). owner: the form, over which the list opens (not owned).
        maxChars: how many characters can be typed (the form's column width). */
    PostaValButton (const juce::String& textColumn, const juce::Value& textValue, const juce::String& caption,
                    juce::Component* owner, const juce::String& secondColumn, const juce::Value& secondValue,
                    int maxChars = 200);
    ~PostaValButton() override;

    /** Opens the choosing list, or brings the open list window to the front. */
    void buttonClicked() override;

    /** "...". */
    juce::String getButtonText() const override;

    /** The column layout of the list: header keys "posta_" + column. */
    static const ColumnSpec& getLayout();

private:
    void openList (bool editing) override;
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    juce::String textColumn, secondColumn;
    juce::Value textValue, secondValue;
    juce::Component::SafePointer<juce::Component> owner;
};
