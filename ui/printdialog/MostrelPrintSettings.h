#pragma once

#include "PrintOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The print options of one document group (copies, paper, language, font
    sizes, margins, ...), each with a name, a value, an on-dialog flag and a
    user-setting flag. Options flagged as user settings are kept in the settings
    store under prefix + ":" + name.

    A plain value type: a copy holds its own juce::Value objects, so a copy
    never shares a value with its original. Names are not unique; every lookup
    by name finds the first option of that name. Message thread only.
*/
class MostrelPrintSettings
{
public:
    /** The copy counts a print takes ("ncopies"): every copy is drawn on the
        message thread, and a count below one would print an empty document. */
    static constexpr int minCopies = 1;
    static constexpr int maxCopies = 99;

    /** Prefix "printdialog" and no options; call setDefaults for the standard ones. */
    MostrelPrintSettings();
    MostrelPrintSettings (const MostrelPrintSettings& other);
    MostrelPrintSettings& operator= (const MostrelPrintSettings& other);
    ~MostrelPrintSettings();

    /** Sets the prefix and appends the fifteen standard options (existing options stay). */
    void setDefaults (const juce::String& prefix);

    /** An empty prefix stores "printdialog". */
    void setPrefix (const juce::String& prefix);
    const juce::String& getPrefix() const noexcept { return prefix; }

    /** Appends an option holding a copy of the value; no duplicate check. */
    void addProperty (const juce::Identifier& name, const juce::var& value, bool onDialog, bool userSetting);

    int size() const noexcept { return names.size(); }

    /** The option's name, or an empty text for an index outside the list. */
    juce::String getName (int index) const;

    /** The option's own Value (widgets bind to it); for an index or name that
        is not in the list a log line and the fallback value, which belongs to no
        option. */
    juce::Value& getValue (int index);
    juce::Value& getValue (const juce::Identifier& name);

    juce::String getStringValue (const juce::Identifier& name);
    float getFloatValue (const juce::Identifier& name);

    /** Stores the value into the option of that name, or appends a new option
        with both flags off. */
    void setValue (const juce::Identifier& name, const juce::var& value);

    void setOndialog (const juce::Identifier& name, bool onDialog);
    void setHasUserSettings (const juce::Identifier& name, bool userSetting);
    bool isOnDialog (int index) const { return onDialog[index]; }
    bool hasUserSetting (int index) const { return userSetting[index]; }

    /** Sets the options the job names, each as setValue does; the others stay. */
    void setOptions (const PrintOptions& options);

    /** The job's options as they stand; a field is empty when no option of its
        name is held. */
    PrintOptions getOptions() const;

    /** Merges the other's options by name (values and both flags); the prefix stays. */
    void update (const MostrelPrintSettings& other);

    /** Writes / reads the user-setting options in the settings store. Reading
        keeps every option's type and writes a Value only when it changes. */
    void saveUserSettings();
    void loadUserSettings();

    /** A new property row for the option, bound to its Value and owned by the
        caller; null (with a log line) when there is no such option or it is
        not on the dialog. The row of "ncopies" takes only whole numbers from
        minCopies to maxCopies. */
    std::unique_ptr<juce::PropertyComponent> getComponent (const juce::String& name, const juce::String& caption,
                                                           const juce::String& buttonText);

private:
    int indexOf (const juce::Identifier& name) const;

    juce::String prefix{"printdialog"};
    juce::Array<juce::Identifier> names;
    juce::Array<bool> onDialog, userSetting;
    juce::OwnedArray<juce::Value> values;
    juce::Value fallback;
};
