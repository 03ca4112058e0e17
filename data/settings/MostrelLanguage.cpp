/*
 * Turns a language code into a file path, reads and parses that file, and hands the table to JUCE
 * as the current mappings. A missing, unreadable or malformed file is logged and reported by the
 * return value, but the mappings are replaced even then, by an empty or partial table. One
 * language object is held for the whole program: install() puts it there and getInstance() finds
 * it.
 */
#include "MostrelLanguage.h"
#include "data/system/MostrelLog.h"
#include "DataSettingKeys.h"
#include "SettingsStore.h"

namespace
{
    std::unique_ptr<MostrelLanguage>& programLanguage()
    {
        static std::unique_ptr<MostrelLanguage> language;
        return language;
    }

    // An entry line holds four double quotes not preceded by a backslash.
    int countUnescapedQuotes (const juce::String& line)
    {
        int count = 0;
        juce::juce_wchar previousChar = 0;
        for (auto c : line)
        {
            if (c == '"' && previousChar != '\\')
                ++count;
            previousChar = c;
        }
        return count;
    }
} // namespace

MostrelLanguage::MostrelLanguage()
{
    setLanguage (2);
}

juce::String MostrelLanguage::fileNameFor (int code)
{
    switch (code)
    {
        case 3:
            return "english.txt";
        case 4:
            return "slo-eng.txt";
        default:
            return "slovensko.txt";
    }
}

juce::String MostrelLanguage::labelKeyFor (int code)
{
    if (code >= 2 && code <= 4)
        return "language_combo_" + juce::String (code);
    return {};
}

std::unique_ptr<juce::LocalisedStrings> MostrelLanguage::parse (const juce::String& text,
                                                                juce::Array<int>* malformedLines)
{
    if (malformedLines != nullptr)
    {
        juce::StringArray lines;
        lines.addLines (text);
        for (int i = 0; i < lines.size(); ++i)
        {
            const auto line = lines[i].trim();
            // Only lines that open with a quote are tested, so header lines pass. "Yes" = "Da" has
            // four quotes; without the last one it has three and its number is added.
            if (line.startsWithChar ('"') && countUnescapedQuotes (line) < 4)
                malformedLines->add (i + 1);
        }
    }

    return std::make_unique<juce::LocalisedStrings> (text, true);
}

bool MostrelLanguage::setLanguage (int code)
{
    // Both codes change before the file is read, so a failed load still counts as a switch.
    previous = current;
    current = code;

    auto& settings = SettingsStore::current();
    // The parts are joined without separators, so the settings must bring their own slashes:
    // "/opt/m/" and "nw/" give "/opt/m/nw/english.txt" for code 3.
    const auto path = settings.getValue (DataSettingKeys::resourcespath) + settings.getValue (DataSettingKeys::folderNw)
                      + fileNameFor (code);

    MostrelLog::writeFormatted ("MostrelLanguage::setLanguage", "language file loaded:%s", path.toRawUTF8());

    bool ok = true;
    juce::String text;
    const juce::File file (juce::File::isAbsolutePath (path)
                               ? juce::File (path)
                               : juce::File::getCurrentWorkingDirectory().getChildFile (path));
    if (!file.existsAsFile())
    {
        MostrelLog::write ("MostrelLanguage::setLanguage", "ERROR: translation file missing: " + path);
        ok = false;
    }
    else
    {
        text = file.loadFileAsString();
        // A failed read also gives an empty string; the size tells it from a file that is really
        // empty, which is accepted.
        if (text.isEmpty() && file.getSize() > 0)
        {
            MostrelLog::write ("MostrelLanguage::setLanguage", "ERROR: translation file could not be read: " + path);
            ok = false;
        }
    }

    juce::Array<int> malformed;
    auto table = parse (text, &malformed);
    if (!malformed.isEmpty())
    {
        juce::StringArray numbers;
        for (auto n : malformed)
            numbers.add (juce::String (n));
        MostrelLog::write ("MostrelLanguage::setLanguage",
                           "ERROR: malformed entries in " + path + " on lines " + numbers.joinIntoString (", "));
        ok = false;
    }

    // JUCE takes ownership of the released table and deletes the one before it.
    juce::LocalisedStrings::setCurrentMappings (table.release());
    return ok;
}

MostrelLanguage* MostrelLanguage::getInstance()
{
    return programLanguage().get();
}

void MostrelLanguage::install (std::unique_ptr<MostrelLanguage> language)
{
    // Destroys the object installed before, so pointers got earlier from getInstance() must not be
    // used afterwards.
    programLanguage() = std::move (language);
}
