#pragma once

#include <juce_core/juce_core.h>

/**
    Fills the placeholders of the wine reports' query templates.

    The colour and place words are translations, which a user may edit: each is
    put in as the escaped contents of the SQL string literal it stands in, so a
    quote in a translation cannot end the literal and change the query. The
    unlabelled varieties are two settings, put in as integers. Safe on any
    thread that may read translations and settings.
*/
class WinePlaceholders
{
public:
    /** What "{from table as z}" becomes: left as it is, the current stock, or
        the wine movements with their direction and journal row. */
    enum class Source
    {
        none,
        stock,
        movements
    };

    /** The text with "{belovino}", "{rdecevino}", "{vkleti}", "{vskladiscu}"
        and "{brezoznakesorte}" replaced, and "{from table as z}" by the source. */
    static juce::String fill (const juce::String& sql, Source source = Source::none);

    /** The two fixed source texts. */
    static const char* const fromStock;
    static const char* const fromMovements;

    /** The settings' white and red varieties without a variety label, as
        "white,red" (1 when a setting is not there). */
    static juce::String unlabelledVarieties();
};
