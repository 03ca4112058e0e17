#pragma once

#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

#include <vector>

class BusinessPremiseData;
class SQLtoXml;

/**
    The form of one business premises: label, cadastral and address facts,
    notes, kind, the company's tax number and the switch that registers the
    premises with the tax administration on saving.

    Saving never changes a stored row's texts: it writes a new version (a new
    row), and for an edited premises deactivates the edited row and moves its
    cash registers (and the workstation's setting "oznakapp.id") to the new
    one. When the switch is on, the premises is registered before anything is
    written, and the new row carries that message's key and day. A premises
    registered with the tax administration is not edited (it is deregistered
    first).

    Lives in a document window (its button bar owns it), which closes after a
    successful save. Message thread only.
*/
class AddProstor : public MostrelWindowAction, public juce::Component
{
public:
    /** A form over a row of the premises list (attributes named after the
        `fubprem` columns), or over nothing for a new premises. asNew: a new
        premises that starts from the row's facts, unregistered. Editing a row
        (not asNew) keeps its label, which cannot change once saved. */
    AddProstor (const juce::XmlElement* row, bool asNew);
    ~AddProstor() override;

    /** save; closes the window and tells the opener when it succeeded,
        otherwise keeps the form open with the reason as its error text. */
    bool okAction() override;

    /** Nothing to keep. */
    void prepareToClose() override {}

    void resized() override;

    /** Registers (when the switch is on) and writes the new version; ok
        when it was written, otherwise a failure with the reason and nothing
        written. */
    juce::Result save();

    /** Moves the cash registers of one premises version to another. Runs on
        the given data object (inside its locked section, if it holds one), or
        on one of its own when null. True when the statement succeeded. */
    static bool moveBlagajne (int oldId, int newId, SQLtoXml* data);

    /** The row being edited; -1 for a new premises. */
    int getId() const noexcept { return id; }

private:
    struct Column;
    std::vector<Column> insertColumns() const;
    BusinessPremiseData messageRecord() const;
    juce::Result checkLabel (SQLtoXml& data, const juce::String& label);
    juce::Result repairDuplicates (SQLtoXml& data, const juce::String& label);
    bool writeVersion (SQLtoXml& data, const std::vector<Column>& columns, int& newId);

    MostrelPropertyPanel panel;
    juce::Value oznakapp, kataster, stavba, delstavbe, ulica, hisna, hisnadodatno, obcina, mesto, postna, opombe,
        taxnumber, tip;
    juce::Value status, mesid;
    juce::Value prijava;
    int id = -1;

    JUCE_DECLARE_NON_COPYABLE (AddProstor)
};
