#pragma once

#include "CamtWriter.h"

#include "bank/Banka.h"
#include "data/settings/MostrelLanguage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

/** Keeps everything an import reports, in order; asks to stop once it has
    been asked stopAfter times whether to. */
class RecordingProgress : public BankaProgress
{
public:
    void setImportProgress (double fraction) override { fractions.push_back (fraction); }
    void setImportStatus (const juce::String& text) override { statuses.add (text); }
    bool shouldStop() override { return ++questions > stopAfter; }

    std::vector<double> fractions;
    juce::StringArray statuses;
    int questions = 0, stopAfter = 1 << 30;
};

/** The process's local time zone set for as long as it lives (the dates a
    bank writes with an offset become local ones). */
class ZoneForTest
{
public:
    explicit ZoneForTest (const char* zone)
    {
        if (const char* now = std::getenv ("TZ"))
            previous = now;
        ::setenv ("TZ", zone, 1);
        ::tzset();
    }

    ~ZoneForTest()
    {
        if (previous)
            ::setenv ("TZ", previous->c_str(), 1);
        else
            ::unsetenv ("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> previous;
};

/**
    A fresh database with the company (the partner of `b_podjetje`) and its
    account, a known customer with its bank and account, and another partner
    with an account of its own; the English texts, a log capture and a
    folder for the statement files.
*/
class BankImportTest : public ::testing::Test
{
protected:
    BankImportTest();
    ~BankImportTest() override;

    /** The accounts of the fixture in clean form, and the known customer. */
    static constexpr const char* companyIban = "SI56191000000123438";
    static constexpr const char* knownIban = "SI56031001234567890";
    static constexpr const char* otherIban = "SI56047000000111222";
    static constexpr const char* knownName = "Znani kupec d.o.o.";
    static constexpr const char* knownBic = "SKBASI2X";

    /** A counter-party nobody knows yet. */
    static CamtParty newParty();

    juce::File write (const CamtStatement& statement, const juce::String& name = "izpisek.xml");
    juce::File writeText (const juce::String& text, const juce::String& name = "izpisek.xml");

    /** Imports one file as the import worker does (count, read, save, no
        wait), which must succeed; returns the statement id. */
    int import (const juce::File& file, BankaProgress* progress = nullptr);

    /** Why an import of the file failed: the message the reading throws, or
        the text of the save's result; empty when it went in. */
    std::string importFailure (const juce::File& file);

    /** The row counts of bizpisek, transakcija, iban, banka and stranka, joined by "/". */
    std::string counts();

    std::string value (const std::string& sql) { return db.value (sql); }
    int number (const std::string& sql) { return std::stoi ("0" + db.value (sql)); }

    int company = 0, knownPartner = 0, knownAccount = 0, otherPartner = 0;

    TestDatabase db;
    LogCapture log;
    juce::File folder;

private:
    MostrelLanguage language;
};
