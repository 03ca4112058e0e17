#include "TranslationFiles.h"

#include "data/settings/MostrelLanguage.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

    // Every key the program looks up by a literal: TRANS("...") and the keys it
    // stores for later lookup, marked NEEDS_TRANS("..."), as the lookup sees
    // them: a plain literal is read one byte to a character, so only a key
    // wrapped in juce::CharPointer_UTF8 may hold letters beyond ASCII ("š"
    // written plainly is looked up as "Å¡" and never found).
    std::map<std::string, std::string> keysUsedInCode()
    {
        std::map<std::string, std::string> keys;
        const std::regex pattern (
            R"((?:\bTRANS|\bNEEDS_TRANS)\s*\(\s*(juce::CharPointer_UTF8\s*\(\s*)?"((?:[^"\\]|\\.)*)\")");
        const juce::File root (MOSTREL_SOURCE_DIR);

        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.cpp;*.h", juce::File::findFiles))
        {
            const auto file = entry.getFile();
            const auto relative = file.getRelativePathFrom (root);
            if (relative.startsWith ("tests/") || relative.startsWith ("build") || relative.startsWith ("."))
                continue;

            const auto text = file.loadFileAsString().toStdString();
            for (std::sregex_iterator it (text.begin(), text.end(), pattern), end; it != end; ++it)
            {
                const auto literal = (*it)[2].str();
                juce::String key;
                if ((*it)[1].matched)
                    key = juce::String::fromUTF8 (literal.c_str());
                else
                    for (auto byte : literal)
                        key += juce::String::charToString ((juce::juce_wchar) (juce::uint8) byte);
                key = key.replace ("\\\"", "\"").replace ("\\n", "\n").replace ("\\\\", "\\");
                keys.emplace (key.toStdString(), relative.toStdString());
            }
        }
        return keys;
    }

    // The texts JUCE itself looks up in the widgets the program shows (the
    // file chooser's dialog box and browser, an empty choice, a text field's
    // and a table header's menus, an empty panel, the progress window and the
    // message boxes), read from JUCE's sources: a text missing here would be
    // shown in English whatever the language.
    std::map<std::string, std::string> keysOfJuceWidgets()
    {
        std::map<std::string, std::string> keys;
        const std::regex pattern (R"(\bTRANS\s*\(\s*"((?:[^"\\]|\\.)*)\")");
        const juce::File folder (juce::File (MOSTREL_JUCE_MODULES_DIR).getChildFile ("juce_gui_basics"));

        for (auto* name : {"filebrowser/juce_FileChooserDialogBox.cpp", "filebrowser/juce_FileBrowserComponent.cpp",
                           "widgets/juce_ComboBox.cpp", "widgets/juce_TextEditor.cpp", "widgets/juce_TableListBox.cpp",
                           "properties/juce_PropertyPanel.cpp", "windows/juce_ThreadWithProgressWindow.cpp",
                           "windows/juce_AlertWindow.cpp"})
        {
            const auto file = folder.getChildFile (name);
            EXPECT_TRUE (file.existsAsFile()) << name;
            const auto text = file.loadFileAsString().toStdString();
            for (std::sregex_iterator it (text.begin(), text.end(), pattern), end; it != end; ++it)
                keys.emplace ((*it)[1].str(), std::string ("JUCE's ") + name);
        }
        return keys;
    }
} // namespace

TEST (TranslationFiles, everyKeyTheCodeLooksUpIsInEveryFile)
{
    auto keys = keysUsedInCode();
    ASSERT_FALSE (keys.empty());
    const auto juceKeys = keysOfJuceWidgets();
    ASSERT_GE (juceKeys.size(), 30u) << "JUCE's widget sources were not found";
    ASSERT_EQ (juceKeys.count ("(no choices)"), 1u);
    keys.insert (juceKeys.begin(), juceKeys.end());

    for (auto* name : translationFiles)
    {
        const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name);
        ASSERT_TRUE (file.existsAsFile()) << name;

        juce::Array<int> malformed;
        auto table = MostrelLanguage::parse (file.loadFileAsString(), &malformed);
        EXPECT_TRUE (malformed.isEmpty()) << name << " has malformed lines, first " << malformed[0];

        for (auto& [key, where] : keys)
            EXPECT_TRUE (table->getMappings().containsKey (juce::String::fromUTF8 (key.c_str())))
                << name << " lacks the key \"" << key << "\" used in " << where;
    }
}

// A key entered twice (two branches adding it, merged line by line) leaves
// only one of its texts in effect, the other one silently dead.
TEST (TranslationFiles, everyKeyStandsOnceInEachFile)
{
    const std::regex keyOfLine (R"(^\s*("(?:[^"\\]|\\.)*")\s*=)");

    for (auto* name : translationFiles)
    {
        juce::StringArray lines;
        lines.addLines (juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name).loadFileAsString());

        std::map<std::string, int> firstLine;
        for (int i = 0; i < lines.size(); ++i)
        {
            const auto line = lines[i].toStdString();
            std::smatch match;
            if (!std::regex_search (line, match, keyOfLine))
                continue;
            const auto [it, inserted] = firstLine.emplace (match[1].str(), i + 1);
            EXPECT_TRUE (inserted) << name << " line " << i + 1 << " repeats " << match[1].str() << " of line "
                                   << it->second;
        }
        EXPECT_GT (firstLine.size(), 100u) << name;
    }
}

// A report heading is its title followed straight by the period text, so
// either the title ends with a blank or the period text starts with one.
TEST (TranslationFiles, aReportTitleStandsApartFromItsPeriod)
{
    const char* const titles[] = {"bizpisek_porocilo",
                                  "porocilofadnvino_naslov_porocila",
                                  "porocilofadndenar_naslov_porocila",
                                  "porociloprodajeartiklov_naslov_porocila",
                                  "porocilodobaveartiklov_naslov_porocila",
                                  "porociloprodajepokupcu_naslov_porocila",
                                  "porociloprodajepodobavitelju_naslov_porocila",
                                  "porocilo_prodajavina_potrgih_naslov_porocila",
                                  "porocilo_trgatevporocilo_naslov_porocila",
                                  "obrazec_rekapit",
                                  "obrazec_ddv_1"};

    for (auto* name : translationFiles)
    {
        const auto table =
            MostrelLanguage::parse (juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name).loadFileAsString());
        const auto& texts = table->getMappings();
        for (auto* title : titles)
        {
            ASSERT_TRUE (texts.containsKey (title)) << name << " " << title;
            const auto heading = texts[title] + texts["Porocilo_od"] + "2024-03-01";
            EXPECT_TRUE (heading.containsIgnoreCase (" " + texts["Porocilo_od"].trim()))
                << name << ": \"" << heading << "\"";
        }
    }
}
