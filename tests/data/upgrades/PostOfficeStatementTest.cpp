/*
 * Checks a filter that lets through INSERT statements of plain values into posta and refuses other
 * SQL, and the helper that drops a closing semicolon. The last test ties the filter to the shipped
 * resource: its non-empty lines must all pass isAllowed, so a change to the filter or to the data
 * can fail here.
 */
#include "data/upgrades/PostOfficeStatement.h"

#include <gtest/gtest.h>

TEST (PostOfficeStatement, acceptsOnlyInsertsOfPlainValuesIntoPosta)
{
    // A semicolon or a double dash inside a quoted value is data, and a quote may be escaped by a
    // backslash or by doubling. The column list and one final semicolon are optional.
    const char* const allowed[] = {
        "INSERT INTO posta(stevilka,ime,drzava) VALUES('1000','Ljubljana',185)",
        "insert ignore into `posta` (`id`, `stevilka`, `ime`, `drzava`, `active`) values (7, '8000', 'Novo mesto', "
        "185, 1);",
        "INSERT INTO posta VALUES (1,'2000','Maribor',185,1),(2,'3000','Celje',185,1)",
        "INSERT INTO posta(stevilka,ime) VALUES('5000','Nova Gorica; Solkan')",
        "INSERT INTO posta(stevilka,ime) VALUES('6000','Koper\\' -- Capodistria'),('6310','Izola '' Isola')",
        "INSERT INTO posta(stevilka,ime,drzava) VALUES('9000',NULL,-1.5)",
        "INSERT INTO posta(stevilka,ime) VALUES('4000','Kranj \xc5\xbe\xc4\x8d')",
    };
    for (auto* line : allowed)
        EXPECT_TRUE (PostOfficeStatement::isAllowed (juce::String::fromUTF8 (line))) << line;

    // Many of these differ from an accepted line in one detail. In VALUES('x\\') the SQL text ends
    // in x\', so the backslash escapes the closing quote and the literal never ends.
    const char* const refused[] = {
        "",
        "DROP TABLE posta",
        "DELETE FROM posta",
        "UPDATE posta SET ime='x'",
        "INSERT INTO drzava(ime) VALUES('x')",
        "INSERT INTO posta2(ime) VALUES('x')",
        "INSERT INTO mostrel.posta(ime) VALUES('x')",
        "INSERT INTO posta(ime,geslo) VALUES('x','y')",
        "INSERT INTO posta(ime) SELECT ime FROM stranka",
        "INSERT INTO posta(ime) VALUES((SELECT ime FROM stranka LIMIT 1))",
        "INSERT INTO posta(ime) VALUES(CONCAT('a','b'))",
        "INSERT INTO posta(ime) VALUES('x'); DROP TABLE drzava",
        "INSERT INTO posta(ime) VALUES('x');;",
        "INSERT INTO posta(ime) VALUES('x') ON DUPLICATE KEY UPDATE ime='y'",
        "INSERT INTO posta(ime) VALUES('x') -- note",
        "INSERT INTO posta(ime) VALUES('x' /* note */)",
        "INSERT INTO posta(ime) VALUES(\"x\")",
        "INSERT INTO posta(ime) VALUES('unclosed)",
        "INSERT INTO posta(ime) VALUES('x\\')",
        "INSERT INTO posta(ime) VALUES(0x41)",
        "INSERT INTO posta(ime) VALUES(1e5)",
        "INSERT INTO posta(ime) VALUES(@x)",
        "INSERT INTO posta(ime) VALUES()",
        "INSERT INTO posta(ime) VALUES('a'),",
        "INSERT INTO `posta(ime) VALUES('a')",
        "REPLACE INTO posta(ime) VALUES('a')",
        "INSERTINTO posta(ime) VALUES('a')",
    };
    for (auto* line : refused)
        EXPECT_FALSE (PostOfficeStatement::isAllowed (juce::String::fromUTF8 (line))) << line;
}

TEST (PostOfficeStatement, sendsTheStatementWithoutItsTerminator)
{
    EXPECT_EQ (PostOfficeStatement::withoutTerminator ("  INSERT INTO posta VALUES (1,'a',185,1) ; "),
               "INSERT INTO posta VALUES (1,'a',185,1)");
    EXPECT_EQ (PostOfficeStatement::withoutTerminator ("INSERT INTO posta VALUES (1,'a;',185,1)"),
               "INSERT INTO posta VALUES (1,'a;',185,1)");
}

TEST (PostOfficeStatementTest, theShippedListHoldsOnlyStatementsTheStepRuns)
{
    juce::StringArray lines;
    juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("update17.dat").readLines (lines);
    // The filter refuses an empty text, so blank lines must go first.
    lines.removeEmptyStrings();
    // A file that could not be read leaves no lines, and the loop below would then pass without
    // checking anything.
    ASSERT_GT (lines.size(), 40);
    for (auto& line : lines)
        EXPECT_TRUE (PostOfficeStatement::isAllowed (line)) << line;
}
