#pragma once

#include "records/sorta.h"
#include "ui/forms/MostrelColorButtonPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

/**
    The form of one grape variety: name, short name, kind of wine (white or
    red) and colour. It stores nothing itself: Save (3 for an edited variety,
    6 for a new one) and Cancel tell the variety browser that opened it, which
    writes the row and closes the window. In the form of a new variety choosing
    a kind also sets that kind's colour.

    The form works on its own copy of the row it edits, so the browser may
    reload its rows while the form is open. Message thread only; the window's
    button bar owns the form.
*/
class SortaEdit : public juce::Component, public MostrelWindowAction, public juce::Value::Listener
{
public:
    /** isNew: the variety does not exist yet (Save inserts it, and it is
        stored active). */
    explicit SortaEdit (bool isNew);
    ~SortaEdit() override;

    /** Fills the form from a row of the variety table (copied); null changes nothing. */
    void setXmlElement (const juce::XmlElement* row);

    /** The form's row with its values written in: for an edited variety the
        copy of its row (with its "id" and "active"), for a new one a row made
        here with "id" 0. Owned by the form; the caller copies what it keeps. */
    juce::XmlElement* getXmlElement();

    /** Whether Save inserts a new variety. */
    bool isNewVariety() const noexcept { return isNew; }

    /** The opener says, while it handles Save, that the variety could not be
        stored: the click then fails with this text and the form stays open. */
    void refuseSave (const juce::String& reason);

    /** Every command tells the opener and leaves the closing to it; false when
        the opener refused a Save. */
    bool buttonAction (int command) override;

    /** The record as the form holds it. */
    const sorta& getRecord() const noexcept { return record; }

    /** The colour row (owned by the form's panel). */
    MostrelColorButtonPropertyComponent& getColourRow() noexcept { return *colourRow; }

    void resized() override;
    void valueChanged (juce::Value& value) override;

    /** The colour a kind starts with: red 0xCC0000 for 0, otherwise white 0xFFFF33. */
    static int getDefaultColour (int kind);

private:
    void readValues();

    sorta record;
    juce::Value name, shortName, kind;
    MostrelPropertyPanel panel;
    MostrelColorButtonPropertyComponent* colourRow = nullptr;
    std::unique_ptr<juce::XmlElement> row;
    bool isNew;
    bool saveRefused = false;
    juce::String refusal;
};
