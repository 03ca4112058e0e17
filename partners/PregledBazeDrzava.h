#pragma once

#include "CodeListBrowser.h"

#include "records/drzava.h"

#include <vector>

/**
    The browser of the active countries (name, code, EU flag), names in
    descending order, with type-ahead on the name; its rows are changed in
    DrzavaEditor. Opened by DrzavaTableButtonPropertyComponent: for editing
    from the settings page, for choosing from the forms that pick a country.
    Message thread only; the window's button bar owns it.
*/
class PregledBazeDrzava : public CodeListBrowser
{
public:
    /**
        How a form takes a chosen country: numbered slots from 1, each holding
        a country record (empty at first).
    */
    class Listener
    {
    public:
        /** One empty slot. */
        Listener();
        virtual ~Listener();

        /** Stores the country in slot which (from 1); a slot outside the slots
            stores nothing and logs an error. */
        virtual void setIDN (const drzava& record, int which);

        /** A copy of slot 1; the empty record when there is none. */
        drzava getDrzava() const;

    protected:
        std::vector<drzava> slots;
    };

    /** editFlags 0 for choosing, 1 for editing. Loads the rows at once. */
    explicit PregledBazeDrzava (int editFlags);

    /** The column layout: header keys "drzava_" + column. */
    static const ColumnSpec& getLayout();

protected:
    std::unique_ptr<MostrelWindowAction> createEditor (const juce::XmlElement* row, bool isNew) override;
    juce::String getEditorTitle (bool isNew) const override;
};
