#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/**
    The legend of a document browser's row colours: a title, then one row per
    entry with a rounded swatch of the entry's colour and its text. The
    subclasses fill the entries when they are built; the texts are the
    translated status names read once from `racunstatus`.
    Message thread only.
*/
class RStatusColors : public juce::Component
{
public:
    struct Entry
    {
        int status;
        juce::Colour colour;
        juce::String text;
    };

    RStatusColors();
    ~RStatusColors() override;

    void addEntry (int status, juce::Colour colour, const juce::String& text);

    /** One entry of a legend as data: the status, the colour and its alpha
        (see tint), and the key of a text of its own (empty: the status name). */
    struct Swatch
    {
        int status;
        juce::Colour colour;
        float alpha;
        const char* textKey = nullptr;
    };

    /** Adds an entry for every swatch, with the status names read once. */
    void addEntries (std::initializer_list<Swatch> swatches);
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    /** Reads the active statuses into the two parallel lists: the translation
        of "RacunStatus_" + name, and the id. A table that cannot be read
        leaves both empty. */
    static void loadStatusNames (juce::StringArray& names, juce::Array<int>& ids);

    /** The name at the position of the status among the ids, or empty. */
    static juce::String getStatusName (const juce::StringArray& names, const juce::Array<int>& ids, int status);

    /** The colour with its alpha byte replaced by the integer part of
        alpha × 255.996 (0.5 gives 0x7F, where juce::Colour::withAlpha rounds). */
    static juce::Colour tint (juce::Colour colour, float alpha);

    void paint (juce::Graphics&) override;

private:
    std::vector<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RStatusColors)
};
