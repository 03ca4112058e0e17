/*
 * Holds print options in four parallel arrays where one index stands for one option, and moves
 * their values between the program, the dialog rows and the settings store. The arrays grow
 * together in addProperty and are emptied together in the assignment, which keeps the indexes
 * aligned. The type of the value an option holds steers the rest: it picks the reader
 * loadUserSettings uses and, for names without a widget of their own, the row getComponent builds.
 * Rows are bound to the held Value, so saveUserSettings stores what was edited there.
 */
#include "MostrelPrintSettings.h"

#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelIntegerPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"

namespace
{
    // The names the job's options are held and stored under (prefix + ":" + name).
    constexpr const char* paperSizeOption = "papersize";
    constexpr const char* headerLinesOption = "headerlines";
    constexpr const char* fontSizeTableOption = "fontsizetable";
    constexpr const char* titleOption = "title";
    constexpr const char* printNameOption = "printname";
    constexpr const char* headerStyleOption = "headerstyle";
    constexpr const char* previewOption = "preview";
} // namespace

MostrelPrintSettings::MostrelPrintSettings() = default;

MostrelPrintSettings::MostrelPrintSettings (const MostrelPrintSettings& other)
{
    *this = other;
}

// Builds new Value objects from the plain vars, because copying a juce::Value would make both
// refer to the same source. References obtained from getValue before the assignment end with the
// old Values. The fallback is not copied.
MostrelPrintSettings& MostrelPrintSettings::operator= (const MostrelPrintSettings& other)
{
    MostrelLog::write ("MostrelPrintSettings::operator =", "tukaj");
    // Without this test, clearing below would empty the source before the loop reads it.
    if (this == &other)
        return *this;

    names.clear();
    onDialog.clear();
    userSetting.clear();
    values.clear();
    setPrefix (other.prefix);
    for (int i = 0; i < other.names.size(); ++i)
        addProperty (other.names[i], other.values[i]->getValue(), other.onDialog[i], other.userSetting[i]);
    return *this;
}

MostrelPrintSettings::~MostrelPrintSettings() = default;

// Meant for an object without options: a second set would be hidden from lookups by name, while
// saveUserSettings, which walks by index, would write both under the same key, the later one last.
// The literal types matter: 10.0 makes an option that is read back as a double, 10 would make it
// an int.
void MostrelPrintSettings::setDefaults (const juce::String& newPrefix)
{
    setPrefix (newPrefix);
    addProperty ("ncopies", 1, true, true);
    addProperty (paperSizeOption, 0, true, true);
    addProperty (previewOption, true, false, false);
    addProperty (titleOption, "title", false, false);
    addProperty (printNameOption, "printname", false, false);
    addProperty ("lang", 0, true, true);
    addProperty ("dobavnica", 1, true, true);
    addProperty (fontSizeTableOption, 10.0, true, true);
    addProperty ("fontsizenotes", 10.0, true, true);
    addProperty (headerLinesOption, 1, false, false);
    addProperty (headerStyleOption, 0, false, false);
    // The widened float is about 0.200000003, so it does not compare equal to the double 0.2.
    addProperty ("tablecellborder", (double) 0.2f, false, false);
    addProperty ("border", 2.0, false, false);
    addProperty ("space", 2.0, false, false);
    addProperty ("zbirnik", false, true, true);
}

// Changes just the key under which later saves and loads work; held values and entries stored
// under the former prefix stay where they are.
void MostrelPrintSettings::setPrefix (const juce::String& p)
{
    prefix = p.isEmpty() ? juce::String ("printdialog") : p;
}

// The four adds belong together: leaving one out would shift the index of the options that follow.
// The Value is built from the var, so it has its own source, and the OwnedArray deletes it.
void MostrelPrintSettings::addProperty (const juce::Identifier& name, const juce::var& value, bool dialog, bool user)
{
    names.add (name);
    onDialog.add (dialog);
    userSetting.add (user);
    values.add (std::make_unique<juce::Value> (value).release());
}

// Gives the first match, or -1 when the name is not held; the comparison is case-sensitive.
int MostrelPrintSettings::indexOf (const juce::Identifier& name) const
{
    return names.indexOf (name);
}

juce::String MostrelPrintSettings::getName (int index) const
{
    return juce::isPositiveAndBelow (index, names.size()) ? names[index].toString() : juce::String();
}

juce::Value& MostrelPrintSettings::getValue (int index)
{
    if (juce::isPositiveAndBelow (index, values.size()))
        return *values[index];
    MostrelLog::write ("MostrelPrintSettings::getValue", "ERROR: ne najdem tega:" + juce::String (index));
    // One object serves all failed lookups, so a value written through this reference is what the
    // next failed lookup reads.
    return fallback;
}

juce::Value& MostrelPrintSettings::getValue (const juce::Identifier& name)
{
    const int i = indexOf (name);
    if (i >= 0)
        return *values[i];
    MostrelLog::write ("MostrelPrintSettings::getValue", "ERROR: ne najdem tega:" + name.toString());
    return fallback;
}

juce::String MostrelPrintSettings::getStringValue (const juce::Identifier& name)
{
    return getValue (name).toString();
}

// A value held as text is parsed, so "2.5" gives 2.5; an unknown name gives the number in the
// fallback.
float MostrelPrintSettings::getFloatValue (const juce::Identifier& name)
{
    return (float) (double) getValue (name).getValue();
}

// The new var replaces the type as well as the value: storing the int 12 in an option that held
// 10.0 makes loadUserSettings read it as an int from then on. Pass the type the option was created
// with.
void MostrelPrintSettings::setValue (const juce::Identifier& name, const juce::var& value)
{
    const int i = indexOf (name);
    if (i >= 0)
    {
        MostrelLog::write ("MostrelPrintSettings::setValue", "updatam shranjene vrednosti:" + values[i]->toString()
                                                                 + " nova vrednost:" + value.toString());
        values[i]->setValue (value);
        return;
    }
    MostrelLog::write ("MostrelPrintSettings::setValue", "dodajam nove vrednosti:" + value.toString());
    addProperty (name, value, false, false);
}

// The tests ask whether a field is set, not what it contains, so preview = false or headerStyle =
// 0 is written too.
void MostrelPrintSettings::setOptions (const PrintOptions& options)
{
    if (options.paperSize)
        setValue (paperSizeOption, *options.paperSize);
    if (options.headerLines)
        setValue (headerLinesOption, *options.headerLines);
    if (options.fontSizeTable)
        setValue (fontSizeTableOption, *options.fontSizeTable);
    if (options.title)
        setValue (titleOption, *options.title);
    if (options.printName)
        setValue (printNameOption, *options.printName);
    if (options.headerStyle)
        setValue (headerStyleOption, *options.headerStyle);
    if (options.preview)
        setValue (previewOption, *options.preview);
}

PrintOptions MostrelPrintSettings::getOptions() const
{
    // Searches with indexOf instead of getValue, so a name that is not held yields an empty field
    // rather than a log line and the fallback's content.
    const auto held = [this] (const char* name) -> std::optional<juce::var>
    {
        const int i = indexOf (name);
        if (i < 0)
            return std::nullopt;
        return values[i]->getValue();
    };
    PrintOptions options;
    if (const auto v = held (paperSizeOption))
        options.paperSize = (int) *v;
    if (const auto v = held (headerLinesOption))
        options.headerLines = (int) *v;
    if (const auto v = held (fontSizeTableOption))
        options.fontSizeTable = (double) *v;
    if (const auto v = held (titleOption))
        options.title = v->toString();
    if (const auto v = held (printNameOption))
        options.printName = v->toString();
    if (const auto v = held (headerStyleOption))
        options.headerStyle = (int) *v;
    if (const auto v = held (previewOption))
        options.preview = (bool) *v;
    return options;
}

void MostrelPrintSettings::setOndialog (const juce::Identifier& name, bool dialog)
{
    const int i = indexOf (name);
    if (i < 0)
    {
        MostrelLog::write ("MostrelPrintSettings::setOndialog", "ERROR: ne najdem tega:" + name.toString());
        return;
    }
    // A miss has to return before this point, as set() takes no negative index.
    onDialog.set (i, dialog);
}

void MostrelPrintSettings::setHasUserSettings (const juce::Identifier& name, bool user)
{
    const int i = indexOf (name);
    if (i < 0)
    {
        MostrelLog::write ("MostrelPrintSettings::setHasUserSettings", "ERROR: ne najdem tega:" + name.toString());
        return;
    }
    userSetting.set (i, user);
}

void MostrelPrintSettings::update (const MostrelPrintSettings& other)
{
    MostrelLog::write ("MostrelPrintSettings::update", "Prefix:" + prefix + " size:" + juce::String (names.size()));
    MostrelLog::write ("MostrelPrintSettings::update",
                       "adding Prefix:" + other.prefix + " adding size:" + juce::String (other.names.size()));

    for (int i = 0; i < other.names.size(); ++i)
    {
        const auto& name = other.names[i];
        // The value goes first: setValue appends a missing option with its flags off, and the two
        // calls after it then find it by name. In the reverse order they would log an error and
        // the new option would keep both flags off. If the other object holds a name twice, its
        // later entry wins.
        setValue (name, other.values[i]->getValue());
        setOndialog (name, other.onDialog[i]);
        setHasUserSettings (name, other.userSetting[i]);
        MostrelLog::write ("MostrelPrintSettings::update",
                           "property:" + name.toString() + " updated to " + getValue (name).toString());
    }
}

void MostrelPrintSettings::saveUserSettings()
{
    auto& store = SettingsStore::current();
    for (int i = 0; i < names.size(); ++i)
        if (userSetting[i])
            store.setValue (SettingKey::composed (prefix, names[i].toString()), values[i]->getValue());
}

// Uses the held value both as the type to read and as the default, so an option with no stored
// entry keeps what it has. For example, "ncopies" holds the int 1; a stored 3 comes back through
// getIntValue, differs, and is written into the Value, where a bound row sees it.
void MostrelPrintSettings::loadUserSettings()
{
    auto& store = SettingsStore::current();
    for (int i = 0; i < names.size(); ++i)
    {
        if (!userSetting[i])
            continue;

        const auto key = SettingKey::composed (prefix, names[i].toString());
        const auto current = values[i]->getValue();
        juce::var read;

        if (current.isInt() || current.isInt64())
            read = store.getIntValue (key, (int) current);
        else if (current.isDouble())
            read = store.getDoubleValue (key, (double) current);
        else if (current.isBool())
        {
            // Accepts a number or the word: "1" and "TRUE" give true, "0" and "false" give false.
            // The word needs its own test because getIntValue turns "true" into 0.
            const auto text = store.getValue (key, current.toString()).trim();
            read =
                store.containsKey (key) ? (text.getIntValue() != 0 || text.equalsIgnoreCase ("true")) : (bool) current;
        }
        else if (current.isString())
            read = store.getValue (key, current.toString());
        else
        {
            MostrelLog::write ("MostrelPrintSettings::loadUserSettings",
                               "ERROR not implemented yet for:" + key.getText());
            // Values of other kinds, such as void or an array, keep their content.
            continue;
        }

        if (!read.equalsWithSameType (current))
            values[i]->setValue (read);
    }
}

// Names with a widget of their own are handled first; the remaining options get a row by the type
// of their current value.
std::unique_ptr<juce::PropertyComponent> MostrelPrintSettings::getComponent (const juce::String& name,
                                                                             const juce::String& caption,
                                                                             const juce::String& buttonText)
{
    // An Identifier must not be empty, so an empty name is looked up as "-", which is none of the
    // standard options and normally ends in the null below.
    const int i = indexOf (juce::Identifier (name.isEmpty() ? juce::String ("-") : name));
    if (i < 0 || !onDialog[i])
    {
        MostrelLog::write ("MostrelPrintSettings::getComponent", "property not existing or not on dialog:" + name);
        return nullptr;
    }

    auto& value = *values[i];

    if (name == paperSizeOption)
    {
        // Texts and values pair by position: choosing the second entry stores 1, A4 landscape in
        // PrintOptions::paperSize. Reordering one list means reordering the other.
        auto row = std::make_unique<MostrelChoicePropertyComponent> (
            value, juce::translate (caption.isEmpty() ? juce::String (NEEDS_TRANS ("Select Paper")) : caption),
            juce::StringArray{TRANS ("papersize_A4"), TRANS ("papersize_A4Landscape"), TRANS ("papersize_57mm")},
            juce::Array<juce::var>{0, 1, 2});
        row->setPreferredHeight (getPropertyHeight (row.get()));
        return row;
    }

    if (name == "lang")
        return MostrelChoicePropertyComponent::createLanguageChoice (
            value, juce::translate (caption.isEmpty() ? juce::String (NEEDS_TRANS ("change language")) : caption));

    // NEEDS_TRANS just marks a literal for translation and returns it unchanged; the lookup
    // happens in juce::translate when the row is built. Captions from the caller take the same
    // path, so pass them untranslated.
    auto label = caption;
    auto button = buttonText;
    if (label.isEmpty())
    {
        if (name == "ncopies")
            label = NEEDS_TRANS ("NumberOfCopies");
        else if (name == "dobavnica")
            label = NEEDS_TRANS ("PrintDobavnica");
        else if (name == "fontsizenotes")
            label = NEEDS_TRANS ("PrintFontSizeNotes");
        else if (name == "zbirnik")
            label = NEEDS_TRANS ("PrintZbirnik");
    }
    if (button.isEmpty() && name == "zbirnik")
        button = NEEDS_TRANS ("PrintZbirnikText");

    const auto current = value.getValue();
    // Has to stand before the type tests: the count is an int and would otherwise get the plain
    // text row, without the limits from minCopies to maxCopies.
    if (name == "ncopies")
        return std::make_unique<MostrelIntegerPropertyComponent> (value, juce::translate (label), minCopies, maxCopies);
    if (current.isString() || current.isInt() || current.isInt64() || current.isDouble())
        return std::make_unique<MostrelTextPropertyComponent> (value, juce::translate (label), 10, false);
    if (current.isBool())
        return std::make_unique<MostrelBooleanPropertyComponent> (value, juce::translate (label),
                                                                  juce::translate (button));
    // Reached for a void, array or object value; unlike the null above, this one leaves no log
    // line.
    return nullptr;
}
