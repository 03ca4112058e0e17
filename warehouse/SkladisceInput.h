#pragma once

#include "data/session/SQLtoXml.h"
#include "records/skladisce.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

class StrankaButtonPropertyComponent;

/**
    What the forms of one warehouse share: the name and the consignment flag
    they edit, the record they fill, and the partner row that is enabled
    exactly while the flag is on. The form writes on its own connection. Lives
    in a document window (its button bar owns it), which closes after a
    successful save. Message thread only.
*/
class SkladisceInput : public juce::Component,
                       public SQLtoXml,
                       public MostrelWindowAction,
                       public MostrelWindowSetup,
                       public juce::Value::Listener
{
public:
    SkladisceInput();
    ~SkladisceInput() override;

    void resized() override;

    /** Writes the warehouse; ok when its row was written, otherwise the
        failure carries the translated reason. */
    virtual juce::Result save() = 0;

    /** save; closes the window and tells the opener when it succeeded,
        otherwise keeps the form open with the reason as its error text. */
    bool okAction() override;

    void valueChanged (juce::Value& value) override;

    /** A copy of the form's record; after a successful save its id is the
        written row's. */
    skladisce getSkladisce() const { return record; }

    juce::Value& getNameValue() noexcept { return name; }
    juce::Value& getConsignmentValue() noexcept { return consignment; }
    StrankaButtonPropertyComponent* getPartnerRow() const noexcept { return partnerRow; }

protected:
    MostrelPropertyPanel panel;
    skladisce record;
    juce::Value name, consignment;
    StrankaButtonPropertyComponent* partnerRow = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SkladisceInput)
};
