#pragma once

#include "data/settings/MostrelLanguage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestDocument.h"

#include <gtest/gtest.h>

#include <string>

/** The program's English translation file while it lives, then none. */
class EnglishTexts
{
public:
    EnglishTexts() { language.setLanguage (3); }
    ~EnglishTexts() { juce::LocalisedStrings::setCurrentMappings (nullptr); }

private:
    MostrelLanguage language;
};

/** A fresh database with business premises 3 "PP1" and 4 "PP2", cash registers
    5 "B2" and 6 "B3", and a log capture. */
class HeadTest : public ::testing::Test
{
protected:
    HeadTest()
    {
        db.exec ("INSERT INTO fubprem (id, oznakapp) VALUES (3, 'PP1'), (4, 'PP2')");
        db.exec ("INSERT INTO blagajna (id, oznaka, prostor) VALUES (5, 'B2', 3), (6, 'B3', 4)");
    }

    int lastId() { return std::stoi (db.value ("SELECT LAST_INSERT_ID()")); }

    /** Stores a document head of 2024 at premises 3 and register 5 unless said. */
    int addDocument (int tip, int zaporedna, int status, int leto = 2024, int fubprem = 3, int blagajna = 5)
    {
        return TestDocument (db)
            .tip (tip)
            .zaporedna (zaporedna)
            .status (status)
            .leto (leto)
            .fubprem (fubprem)
            .blagajna (blagajna)
            .insert();
    }

    /** Adds a journal row of that operation and makes it the document's. */
    void addJournal (int racunId, int opravilo)
    {
        db.exec ("INSERT INTO glavna (opravilo, datum, dt, opomba) VALUES (" + std::to_string (opravilo)
                 + ", '2024-03-01', NOW(), 'test')");
        db.exec ("UPDATE racun SET glavna=" + std::to_string (lastId()) + " WHERE id=" + std::to_string (racunId));
    }

    /** How many statements our data layer sent since the capture was cleared. */
    int statementsSent() const { return log.count ("<MySQLtoXml::sqlQueryNA>") + log.count ("<MySQLtoXml::sqlFetch>"); }

    TestDatabase db;
    LogCapture log;
};
