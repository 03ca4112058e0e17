#pragma once

#include "ui/browser/PregledBaze.h"

#include <memory>

/**
    The quick payment table: one row per chosen document, whose paid amount
    (`Placano`) and payment date (`DatumPlacila`) are edited in place, and
    whose `placaj` flag, toggled by a double click, pays the document in full.
    Save books every changed row through the payment operations: the amount
    paid so far is reversed and the new amount paid, both in one locked
    section per document, so a refused payment leaves that document as it
    was. A booked row takes the document's new figures as its loaded ones and
    loses its flag, so a Save after a failure does not book it again.

    Owned by the button bar of its window. Message thread only.
*/
class QERTable : public PregledBaze
{
public:
    /** Builds the table over the selected rows of the browser (every listed
        row when none is selected); none or no usable id gives a table without
        rows. The caller owns the result. */
    static std::unique_ptr<QERTable> createQERTable (PregledBaze* browser);

    /** The WHERE part for these ids: " WHERE 0", " WHERE r.id=" id, or
        " WHERE r.id IN (" ids ")". */
    static juce::String whereIds (const juce::Array<int>& ids);

    /** The list query without WHERE. */
    static const juce::String& getListQuery();

    static const ColumnSpec& getLayout();

    /** Builds the table from the finished SQL and loads the rows. */
    explicit QERTable (const juce::String& sql);
    ~QERTable() override;

    /** Save: books the changed rows from the last to the first in one locked
        section; at the first refused one nothing of the Save is stored, and
        the answer is false with its reason as the error text. */
    bool okAction() override;

    /** Close: at once without changed rows, otherwise after the question. */
    bool cancelActionAsk() override;

    /** Editors for `Placano` and `DatumPlacila` only. */
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    /** The paid amount "Placano" is typed in its document's sign, as the
        payment dialog takes it: no minus on an invoice, no plus on a credit
        note. */
    MostrelNumberPropertyComponent::Limits numberRangeFor (const juce::String& column,
                                                           const juce::XmlElement* row) const override;

    /** A double click on `placaj` toggles the row's flag, with Shift and Ctrl
        every row's. */
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;

    /** Inverts the flag of every row not flagged deleted, each from its own state. */
    void invertPlacaj();

private:
    /** The Save's posting: every changed row, stored whole or not at all;
        the booked rows then take the figures as stored. */
    juce::Result bookRows();

    /** The reversal and the payment of one row, on the Save's locked data object. */
    juce::Result bookRow (juce::XmlElement& row, SQLtoXml& data);
    void renewRow (juce::XmlElement& row, SQLtoXml& data, int id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QERTable)
};
