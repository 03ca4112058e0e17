#include "TranslationFiles.h"

#include "data/MostrelLanguage.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

    // Every key the program looks up by a literal: TRANS("...") and the keys it
    // stores for later lookup, marked NEEDS_TRANS("...").
    std::map<std::string, std::string> keysUsedInCode()
    {
        std::map<std::string, std::string> keys;
        const std::regex pattern (R"((?:\bTRANS|\bNEEDS_TRANS)\s*\(\s*"((?:[^"\\]|\\.)*)\")");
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
                auto key =
                    juce::String ((*it)[1].str()).replace ("\\\"", "\"").replace ("\\n", "\n").replace ("\\\\", "\\");
                keys.emplace (key.toStdString(), relative.toStdString());
            }
        }
        return keys;
    }

    // The texts JUCE itself looks up in the file chooser the program shows
    // (its own dialog box and file browser), read from JUCE's sources.
    std::map<std::string, std::string> keysOfJuceFileChooser()
    {
        std::map<std::string, std::string> keys;
        const std::regex pattern (R"(\bTRANS\s*\(\s*"((?:[^"\\]|\\.)*)\")");
        const juce::File folder (juce::File (MOSTREL_JUCE_MODULES_DIR).getChildFile ("juce_gui_basics/filebrowser"));

        for (auto* name : {"juce_FileChooserDialogBox.cpp", "juce_FileBrowserComponent.cpp"})
        {
            const auto text = folder.getChildFile (name).loadFileAsString().toStdString();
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
    const auto juceKeys = keysOfJuceFileChooser();
    ASSERT_GE (juceKeys.size(), 10u) << "JUCE's file chooser sources were not found";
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
