#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>
#include <vector>

/** The rows of a form a user types into, as the walks of the forms find
    them, what each kind of row must refuse and take, and whether a stored
    field holds what was typed. */
class FormRows
{
public:
    /** What a row holds, as a user reads its caption: what it takes and
        what it refuses follow from it. */
    enum class Kind
    {
        number, ///< a quantity, money or measure: no sign, the hundredths
        whole,  ///< a count or a year
        date,
        text ///< free text: any storable text
    };

    /** A row of a form that a user types into, with the texts it must refuse
        and those it stores as typed. */
    struct TypedRow
    {
        juce::Component* row;
        juce::Component* keys; ///< what takes the keys: the row, a slider's label, or a date row's button
        juce::StringArray refused;
        Kind kind = Kind::number;
        juce::StringArray taken;
        bool slider = false;
    };

    /** Every row of the form a user can type into now (shown and enabled),
        every section opened first: text, number, unit, slider and date rows. A
        row is taken as a number row unless its kind is given by caption in
        kinds (a caption then its kind) or it is a date, text or whole-piece
        slider row by its make. */
    static std::vector<TypedRow> typedRowsOf (juce::Component& form,
                                              const std::vector<std::pair<juce::String, Kind>>& kinds = {});

    /** A field a user can type into, found by what the window's component
        tree puts on the screen rather than by the form kit's rows, and named
        as the screen names it. */
    struct ScreenField
    {
        juce::Component* keys; ///< what takes the keys: an editable label, a text editor, a date row's button
        juce::String caption;  ///< its row's caption, its table column's header, or its own name
    };

    /** Every field of the window a user can type into now (shown and
        enabled): each editable label (a row's, a table cell's, a slider's or
        an editable combo box's text box), each text editor of its own that is
        not read-only, and each date row's button, which takes typed dates.
        The texts the kinds give a row are in textsOf. */
    static std::vector<ScreenField> fieldsOnScreen (juce::Component& window);

    /** The texts a field of that kind must refuse and one it takes. */
    static void textsOf (TypedRow& row);

    /** Whether a stored field is the text typed into a row of that kind, as the
        database keeps it: a number to the same value ("12,40" as 12.4000), a
        date as its day and, where the column keeps a time, the time typed
        (none typed: any), a text as typed. A NULL holds no text typed. */
    static bool storesTyped (const std::optional<std::string>& field, const juce::String& typed, Kind kind);
};
