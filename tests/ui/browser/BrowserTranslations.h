#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

/** A Slovenian translation table of our own for the whole test run: the
    natural order reads its alphabet once per run, so the table must be in
    place before the first test and stay. */
class BrowserTranslations : public ::testing::Environment
{
public:
    void SetUp() override
    {
        juce::LocalisedStrings::setCurrentMappings (
            new juce::LocalisedStrings (juce::String::fromUTF8 (R"tr(language: Slovenian
countries: si
"decimalna_vejica" = ","
"%Y-%m-%d" = "%d.%m.%Y"
"abeceda" = "ABCČDEFGHIJKLMNOPRSŠTUVZŽ"
"male" = "abcčdefghijklmnoprsštuvzž"
"velike" = "ABCČDEFGHIJKLMNOPRSŠTUVZŽ"
"bool_true" = "Da"
"bool_false" = "Ne"
"rdecevino" = "Rdeče"
"belovino" = "Belo"
"Invoice" = "Račun"
"OtherInvoice" = "Drugi račun"
"opis_Storitev" = "Storitev"
"drzava_ime" = "Ime države"
"drzava_kratica" = "Kratica"
"test_stats_oznaka" = "Skupaj"
"test_stats_sorta" = "Skupaj"
"test_sorta" = "Sorta"
"test_datum" = "Datum"
"test_masa" = "Masa (kg)"
"Tabela ni podatkov" = "Tabela ni podatkov"
"enter some text here" = "vpiši besedilo"
)tr"),
                                        true));
    }

    void TearDown() override { juce::LocalisedStrings::setCurrentMappings (nullptr); }
};

inline ::testing::Environment* const browserTranslations =
    ::testing::AddGlobalTestEnvironment (new BrowserTranslations());
