/*
 * Turns a screen's static column lists into owned JUCE arrays and answers lookups by name or
 * position. The constructors copy everything, so the source lists need not outlive them. Names,
 * codes and widths belong together only by position: indexOfShown gives the index that the code
 * and width getters take.
 */
#include "ColumnSpec.h"

namespace
{
    juce::StringArray readTexts (const char* const* list)
    {
        juce::StringArray result;
        // A null list, a null entry or an empty text ends the reading, so an empty name can't be
        // stored from a static array.
        if (list != nullptr)
            for (; *list != nullptr && **list != 0; ++list)
                result.add (juce::String::fromUTF8 (*list));
        return result;
    }

    juce::Array<int> readUntil (const int* list, bool stopAtNonPositive)
    {
        juce::Array<int> result;
        // Codes may be negative, widths may not: {3, -1, 0} reads as 3, -1 for codes but only as 3
        // for widths.
        if (list != nullptr)
            for (; stopAtNonPositive ? *list > 0 : *list != 0; ++list)
                result.add (*list);
        return result;
    }

    juce::StringArray readTexts (const std::vector<const char*>& list)
    {
        juce::StringArray result;
        for (auto* text : list)
            result.add (juce::String::fromUTF8 (text));
        return result;
    }

    juce::Array<int> readNumbers (const std::vector<int>& list)
    {
        return juce::Array<int> (list.data(), (int) list.size());
    }
} // namespace

ColumnSpec::ColumnSpec() = default;

ColumnSpec::ColumnSpec (const char* prefixText, const char* const* hidden, const char* const* shown, const int* codes,
                        const int* widths)
    : valid (true), prefix (juce::String::fromUTF8 (prefixText)), hiddenColumns (readTexts (hidden)),
      shownColumns (readTexts (shown)), displayCodes (readUntil (codes, false)),
      widthsInChars (readUntil (widths, true))
{
}

ColumnSpec::ColumnSpec (const char* prefixText, const char* const* hidden, const char* const* shown, const int* codes,
                        const int* widths, const char* const* names, const int* kinds)
    : ColumnSpec (prefixText, hidden, shown, codes, widths)
{
    // Assigned in the body because a delegating constructor can't also initialise members.
    measureNames = readTexts (names);
    measureKinds = readUntil (kinds, false);
}

ColumnSpec::ColumnSpec (const char* prefixText, const std::vector<const char*>& hidden,
                        const std::vector<const char*>& shown, const std::vector<int>& codes,
                        const std::vector<int>& widths, const std::vector<const char*>& names,
                        const std::vector<int>& kinds)
    : valid (true), prefix (juce::String::fromUTF8 (prefixText)), hiddenColumns (readTexts (hidden)),
      shownColumns (readTexts (shown)), displayCodes (readNumbers (codes)), widthsInChars (readNumbers (widths)),
      measureNames (readTexts (names)), measureKinds (readNumbers (kinds))
{
}

int ColumnSpec::indexOfShown (const juce::String& name) const
{
    return shownColumns.indexOf (name, false);
}

bool ColumnSpec::isHidden (const juce::String& name) const
{
    return hiddenColumns.contains (name, false);
}

int ColumnSpec::getDisplayCode (int index) const
{
    // JUCE's operator[] gives 0 outside the array, also for the -1 of an absent name.
    return displayCodes[index];
}
int ColumnSpec::getWidthInChars (int index) const
{
    return widthsInChars[index];
}
int ColumnSpec::getMeasureKind (int index) const
{
    return measureKinds[index];
}

juce::String ColumnSpec::getTitleKey() const
{
    // The loop runs over the names; a name without a kind reads as 0 and is passed over.
    for (int i = 0; i < measureNames.size(); ++i)
        if (getMeasureKind (i) == 2)
            return prefix + "stats_" + measureNames[i];
    return {};
}
