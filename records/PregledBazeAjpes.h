#pragma once

#include "ui/browser/PregledBaze.h"

/**
    The hits of a business-register search, for picking one: a read-only
    browser over the hit tree it takes over, sorted by the short name. A click
    on a row selects it and reports Select (7) to the opener; OK and Close close
    the window (exit values 1 and 0). Message thread only; the window's button
    bar owns it.
*/
class PregledBazeAjpes : public PregledBaze
{
public:
    /** Takes the hit tree over ("MYSQL_DATA" with "COLUMNS" and "DATA"). */
    explicit PregledBazeAjpes (std::unique_ptr<juce::XmlElement> hits);

    bool okAction() override;
    bool cancelAction() override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;

    /** The column layout: header keys "ajpes_" + column, "ajpesid" hidden. */
    static const ColumnSpec& getLayout();
};
