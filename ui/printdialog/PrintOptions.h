#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/**
    The options of one print job that the program sets and the print targets
    read, by name: the paper, the title and the preview's name, whether it is a
    preview, and the layout of printed tables. A field left empty is not
    written (MostrelPrintSettings::setOptions), so a job names only what it
    changes; read back (getOptions) a field is empty when the settings do not
    hold the option. The fields are declared in the order a job usually names
    them, for designated initializers.
*/
struct PrintOptions
{
    /** 0 A4 portrait, 1 A4 landscape, 2 the 57 mm receipt roll. */
    std::optional<int> paperSize;
    /** The lines of a printed table's header. */
    std::optional<int> headerLines;
    /** The font size of printed tables. */
    std::optional<double> fontSizeTable;
    std::optional<juce::String> title;
    /** The base name of the preview file. */
    std::optional<juce::String> printName;
    /** A printed table's header: 0 grey cells, 1 framed bold, 2 framed regular. */
    std::optional<int> headerStyle;
    /** A preview file instead of the printer. */
    std::optional<bool> preview;
};
