#include "TranslationFixture.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/MostrelLanguage.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // A resources folder of the test's own, pointed at by the settings.
    struct ResourcesFolder
    {
        ResourcesFolder()
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("mostrel-res", "", false);
            folder.createDirectory();
            auto& s = SettingsStore::current();
            oldPath = s.getValue (DataSettingKeys::resourcespath);
            s.setValue (DataSettingKeys::resourcespath, folder.getFullPathName());
        }
        ~ResourcesFolder()
        {
            SettingsStore::current().setValue (DataSettingKeys::resourcespath, oldPath);
            folder.deleteRecursively();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
        }
        void write (const juce::String& name, const void* data, size_t size)
        {
            folder.getChildFile (name).replaceWithData (data, size);
        }
        void write (const juce::String& name, const juce::String& text)
        {
            folder.getChildFile (name).replaceWithText (text, false, false, "\n");
        }

        juce::File folder;
        juce::String oldPath;
    };
} // namespace

TEST (TranslationFile, readsEntriesAsTheFileFormatSays)
{
    auto table = MostrelLanguage::parse ("language: Slovenian\n"
                                         "countries: si\n"
                                         "// a comment line\n"
                                         "   \"OK\" = \"V redu\"   \n"
                                         "\"ok\" = \"Prav\"\n"
                                         "\"empty\" = \"\"\n"
                                         "\"say \\\"hi\\\"\" = \"reci \\\"zdravo\\\"\\tx\\ny\"\n"
                                         "\"it\\'s\" = \"to je\" trailing words\n");

    EXPECT_EQ (table->translate ("OK"), "Prav"); // keys ignore case; the later entry wins
    EXPECT_EQ (table->translate ("oK"), "Prav");
    EXPECT_EQ (table->translate ("empty"), "empty"); // an empty translation leaves the key as it is
    EXPECT_EQ (table->translate ("say \"hi\""), "reci \"zdravo\"\tx\ny");
    EXPECT_EQ (table->translate ("it's"), "to je");
    EXPECT_EQ (table->translate ("missing"), "missing");
}

TEST (TranslationFile, byteOrderMarksAreHonoured)
{
    ResourcesFolder res;
    const char utf8[] = "\xEF\xBB\xBF\"OK\" = \"V redu \xC4\x8D\"\n";
    res.write ("slovensko.txt", utf8, sizeof (utf8) - 1);

    MostrelLanguage language;
    EXPECT_EQ (juce::translate ("OK"), juce::String::fromUTF8 ("V redu \xC4\x8D"));

    // UTF-16 little endian with its mark.
    juce::MemoryOutputStream utf16;
    utf16.writeByte ((char) 0xFF);
    utf16.writeByte ((char) 0xFE);
    for (auto c : juce::String::fromUTF8 ("\"Yes\" = \"Da \xC5\xBE\"\n"))
        utf16.writeShort ((short) c);
    res.write ("english.txt", utf16.getData(), utf16.getDataSize());
    EXPECT_TRUE (language.setLanguage (3));
    EXPECT_EQ (juce::translate ("Yes"), juce::String::fromUTF8 ("Da \xC5\xBE"));
}

TEST (TranslationFile, codesChooseFilesAndSwitchingBackSwapsThem)
{
    ResourcesFolder res;
    res.write ("slovensko.txt", "\"OK\" = \"V redu\"\n");
    res.write ("english.txt", "\"OK\" = \"Okay\"\n");
    res.write ("slo-eng.txt", "\"OK\" = \"V redu / OK\"\n");

    LogCapture log;
    MostrelLanguage language;
    EXPECT_EQ (language.getCurrent(), 2);
    EXPECT_EQ (language.getPrevious(), 0);
    EXPECT_TRUE (log.contains ("language file loaded:" + res.folder.getFullPathName() + "/slovensko.txt"));

    language.setLanguage (3);
    EXPECT_EQ (juce::translate ("OK"), "Okay");
    language.setLanguage (language.getPrevious());
    EXPECT_EQ (language.getCurrent(), 2);
    EXPECT_EQ (language.getPrevious(), 3);
    EXPECT_EQ (juce::translate ("OK"), "V redu");

    language.setLanguage (4);
    EXPECT_EQ (juce::translate ("OK"), "V redu / OK");
    language.setLanguage (5);
    EXPECT_EQ (language.getCurrent(), 5);
    EXPECT_EQ (juce::translate ("OK"), "V redu");
}

TEST (TranslationFile, missingOrMalformedFileIsReportedAndKeysShowThemselves)
{
    ResourcesFolder res;
    LogCapture log;
    MostrelLanguage language;
    EXPECT_TRUE (log.contains ("ERROR: translation file missing:"));
    EXPECT_EQ (juce::translate ("ERROR.MAIN.001"), "ERROR.MAIN.001");
    EXPECT_EQ (juce::translate ("OK"), "OK");

    res.write ("slovensko.txt", "\"OK\" = \"V redu\"\n\"Cancel\" = \"Prekli\n\"Yes\" = \"Da\"\n");
    log.clear();
    EXPECT_FALSE (language.setLanguage (2));
    EXPECT_TRUE (log.contains ("on lines 2"));
    // The good entries are kept all the same.
    EXPECT_EQ (juce::translate ("OK"), "V redu");
    EXPECT_EQ (juce::translate ("Yes"), "Da");
}

TEST (Exceptions, messageIsKeysJoinedByStarsAndLoggedTranslated)
{
    ScopedTranslations sl ("\"A\" = \"X\"\n\"B\" = \"Y\"");
    EXPECT_EQ (myexceptions::myException::translateMessage ("A"), "X");
    EXPECT_EQ (myexceptions::myException::translateMessage ("A*B"), "X Y");
    EXPECT_EQ (myexceptions::myException::translateMessage ("A**"), "X  ");
    EXPECT_EQ (myexceptions::myException::translateMessage (""), "");

    LogCapture log;
    EXPECT_EQ (myexceptions::myException::merge ("A*B", "C"), "A*B*C");
    EXPECT_TRUE (log.contains ("<myexceptions::myException::merge> ERROR: messages contains * msg1:A*B msg2:C"));

    log.clear();
    try
    {
        throw myexceptions::InvoiceException (myexceptions::myException::merge ("A", "B"));
    }
    catch (const myexceptions::FursException& e)
    {
        EXPECT_STREQ (e.what(), "A*B");
    }
    EXPECT_EQ (log.count ("<myexceptions::myException::myException> X Y"), 1);

    log.clear();
    {
        myexceptions::AjpesException a ("A");
    }
    EXPECT_EQ (log.count (" X"), 2);
    EXPECT_TRUE (log.contains ("<myexceptions::AjpesException::AjpesException> X"));

    log.clear();
    try
    {
        throw myexceptions::BankaException (myexceptions::myException::merge ("A", "B"));
    }
    catch (const myexceptions::myException& e)
    {
        const myexceptions::myException copy (e);
        EXPECT_STREQ (copy.what(), "A*B");
    }
    EXPECT_TRUE (log.contains ("<myexceptions::BankaException::BankaException> ERROR:A*B"));
    EXPECT_EQ (log.getLines().size(), 2) << "the family's line and its own; a copy writes none";

    log.clear();
    {
        myexceptions::curlException c ("B");
        myexceptions::curlException copy (c);
    }
    EXPECT_EQ (log.getLines().size(), 1);
}
