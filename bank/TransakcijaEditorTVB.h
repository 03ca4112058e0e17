#pragma once

#include "TransakcijaEditor.h"

#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

/**
    The invoice row of the transaction form: shows the picked invoice's label,
    and its "..." button opens the invoice search (SearchRacun) over the form.
    A click on an invoice there picks it and closes the search. When the
    picked record names a customer (`kupecracun` above 1) the search starts
    on that customer. At most one search window at a time. Message thread only.
*/
class TransakcijaEditor::TVB : public ValButtonPropertyComponent, public PickerRow
{
public:
    /** value: the form's value that shows the label (shared); invoice: the
        record the row starts with; parent: the component over which the
        search opens (not owned). */
    TVB (const juce::Value& value, const juce::String& caption, const racun& invoice, juce::Component* parent);
    ~TVB() override;

    /** A copy of the picked invoice record. */
    racun getRacun() const { return picked; }

    /** Opens the search unless its window is open already. */
    void buttonClicked() override;

    /** "...". */
    juce::String getButtonText() const override;

    /** The open search window, or null. */
    MWindow* getSearchWindow() const { return childWindow.get(); }

private:
    /** "Close" (0) and a hidden "Select" (7) only: the search edits nothing. */
    void declareButtons (bool editing) override;

    /** A new search titled "SearchRacun" over the parent. Select takes the
        search's selected row as the picked invoice and closes the search;
        without a row it logs "WARNING: row pointer is empty" and changes
        nothing. */
    void openList (bool editing) override;
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    juce::Value shown;
    racun picked;
    juce::Component::SafePointer<juce::Component> parent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TVB)
};
