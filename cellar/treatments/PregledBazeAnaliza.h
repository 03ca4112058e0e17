#pragma once

#include "ui/browser/PregledBaze.h"

/**
    The list of every analysis in use, newest first: the journal row's date,
    the wines and vessels of its transfers, each measure with its unit, the pH,
    comment, grade, decision and decision date. A decision filter keeps the
    analyses whose decision contains it (% and _ act as wildcards). Read-only;
    Export writes it as text, Print prints it. Message thread only; the
    window's button bar owns the list.
*/
class PregledBazeAnaliza : public PregledBaze
{
public:
    /** Every analysis. */
    PregledBazeAnaliza();

    /** The analyses whose decision contains the filter (every one for an empty filter). */
    explicit PregledBazeAnaliza (const juce::String& decisionFilter);

    ~PregledBazeAnaliza() override;

    /** The column layout: header keys "analiza_" + column. */
    static const ColumnSpec& getLayout();

    /** The query of the list, with the filter when it is not empty. */
    static juce::String buildQuery (const juce::String& decisionFilter);
};
