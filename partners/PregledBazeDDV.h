#pragma once

#include "CodeListBrowser.h"

/**
    The browser of the active VAT rates (description, rate, kind), highest rate
    first; its rows are changed in DDVEditor. Opened by the settings row
    DDVTableButtonPropertyComponent. Message thread only; the window's button
    bar owns it.
*/
class PregledBazeDDV : public CodeListBrowser
{
public:
    /** editFlags 0 for choosing, 1 for editing. Loads the rows at once. */
    explicit PregledBazeDDV (int editFlags);

    /** The column layout: header keys "ddv_" + column. */
    static const ColumnSpec& getLayout();

    /** The kind column shows the kind's caption; the others as the base does. */
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;

protected:
    std::unique_ptr<MostrelWindowAction> createEditor (const juce::XmlElement* row, bool isNew) override;
    juce::String getEditorTitle (bool isNew) const override;
};
