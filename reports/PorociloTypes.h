#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

class PregledBaze;

/**
    The report types of the report window: the order in which its type choice
    lists them (with the separators between the groups), the translation key
    of each caption, and the maker of each type's report.

    The folders that build reports enter their makers at start-up (the
    reports' registration function); a type without a maker is left out of the
    choice, and a separator is offered only between two offered types. Other
    windows that host reports (the cash-register closing) may make them here
    too. Message thread only.
*/
class PorociloTypes
{
public:
    /** Makes a new report object, owned by the caller; it may run its first
        (empty) query at once. Null when it cannot be made. */
    using Maker = std::function<std::unique_ptr<PregledBaze>()>;

    /** Report types are 0 to 18; this value stands for a separator. */
    static constexpr int separator = 19;
    static constexpr int firstType = 0;
    static constexpr int lastType = 18;

    struct Entry
    {
        const char* captionKey; ///< empty for a separator
        int type;
    };

    /** Every entry of the type choice in its order, whether offered or not. */
    static const std::vector<Entry>& getList();

    /** Whether the number is a report type at all (0 to 18). */
    static bool isType (int type) noexcept { return type >= firstType && type <= lastType; }

    /** The caption key of a type; empty for a number that is no listed type. */
    static juce::String getCaptionKey (int type);

    /** Enters (an empty function removes) the maker of a type. */
    static void setMaker (int type, Maker maker);
    static Maker getMaker (int type);

    /** Forgets every maker. */
    static void clear();

    /** The offered entries: translated captions and type numbers in list
        order, an empty caption with the separator value between groups. */
    static void getOffered (juce::StringArray& captions, juce::Array<juce::var>& values);

private:
    static std::vector<Maker>& makers();
};
