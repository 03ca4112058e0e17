/*
 * Checks what posting a journal row stores (dates, user, note and workstation) and that a refused
 * posting leaves the stock tables as they were. Glavna::vknjizi takes the connection, date,
 * operation and note and returns a value above 0, or 0 on failure; the object then holds what was
 * stored. The tests post through an SQLtoXml and read the rows back through the fixture's db. The
 * chosen user comes from SettingsStore::current(), which is shared state and has to be reset
 * between cases.
 */
#include "CellarFixture.h"

#include "cellar/CellarSettingKeys.h"
#include "cellar/Glavna.h"
#include "cellar/Workstation.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/support/TestPartner.h"

namespace
{
    std::string str (const juce::String& s)
    {
        return s.toStdString();
    }
} // namespace

TEST_F (CellarTest, journalRowHoldsTheDatesTheUserAndTheNoteAsGiven)
{
    auto& settings = SettingsStore::current();
    SQLtoXml data;

    struct Case
    {
        const char* datum;
        int userId; // 0: no user chosen
        const char* note;
    };
    TestPartner (db, "Marija").id (7).drzava (185).tipstranke (1).insert();
    // The first note ends in a backslash, which would swallow the closing quote of an SQL string
    // if it went in unescaped; the second mixes both kinds of quotes with a backslash.
    for (auto c : {Case{"2025-04-03", 0, "it's C:\\klet\\"}, Case{"2025-04-03 17:45:12", 7, "Pretok ' \\' \"x\""}})
    {
        SCOPED_TRACE (c.datum);
        // The settings outlive a turn of the loop, so both keys are cleared before a case sets its
        // own user.
        settings.removeValue (PartnerSettingKeys::uporabnikId);
        settings.removeValue (CellarSettingKeys::uporabnik);
        if (c.userId > 0)
        {
            settings.setValue (PartnerSettingKeys::uporabnikId, c.userId);
            settings.setValue (CellarSettingKeys::uporabnik, "Marija");
        }

        // Whole seconds, rounded down, because dt is compared in seconds: a start at 10.9 s gives
        // 10, so a row stamped within that same second still passes.
        const auto before = juce::Time::getCurrentTime().toMilliseconds() / 1000;
        Glavna g;
        // A failed posting gives id 0, which the assertion below rejects before the row is read.
        const int id =
            locked (data, [&] { return g.vknjizi (&data, DateTime (c.datum), 5, juce::String::fromUTF8 (c.note)) > 0; })
                ? g.id
                : 0;
        const auto after = juce::Time::getCurrentTime().toMilliseconds() / 1000;
        ASSERT_GT (id, 1);

        const auto row =
            db.rows ("SELECT opravilo, DATE_FORMAT(datum, '%Y-%m-%d %H:%i:%s'), UNIX_TIMESTAMP(dt), opomba, "
                     "stranka, host FROM glavna WHERE id="
                     + std::to_string (id))[0];
        EXPECT_EQ (row[0], "5");
        // A date-only value goes out as the date alone.
        EXPECT_EQ (*row[1], std::string (c.datum).size() == 10 ? std::string (c.datum) + " 00:00:00" : c.datum);
        EXPECT_EQ (str (g.datum), c.datum);
        const auto dt = std::stoll (*row[2]);
        EXPECT_GE (dt, before);
        EXPECT_LE (dt, after);
        EXPECT_EQ (str (g.dt).size(), 19u);
        EXPECT_EQ (*row[3], c.note);
        // With no user chosen the row belongs to partner 1 and the name is neznani.
        EXPECT_EQ (*row[4], c.userId > 0 ? "7" : "1");
        EXPECT_EQ (str (g.uporabnik), c.userId > 0 ? "Marija" : "neznani");
        EXPECT_EQ (std::to_string (g.host), *row[5]);
    }
}

TEST_F (CellarTest, aWorkstationIsRegisteredOnceAndNeverAsThePlaceholder)
{
    SQLtoXml data;
    Glavna first, second;
    ASSERT_GT (first.vknjizi (&data, DateTime ("2025-01-10"), 1, "prva"), 0);
    ASSERT_GT (second.vknjizi (&data, DateTime ("2025-01-11"), 1, "druga"), 0);

    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM host"), "2"); // the placeholder and this computer
    EXPECT_GT (first.host, 1);
    EXPECT_EQ (second.host, first.host);

    const auto row =
        db.rows ("SELECT hostname, address, hash, active FROM host WHERE id=" + std::to_string (first.host))[0];
    EXPECT_EQ (*row[0], str (juce::SystemStats::getComputerName()));
    // rfind limited to position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ (row[1]->rfind ("127.0.0.1;", 0), 0u) << *row[1];
    EXPECT_EQ (row[1]->back(), ';');
    EXPECT_EQ (*row[2], str (Workstation::getIdentifier()));
    EXPECT_FALSE (row[2]->empty());
    EXPECT_EQ (row[3], "1");

    // Another workstation with texts longer than the columns: its own row, cut to 256.
    const juce::String longName = juce::String::repeatedString ("k", 300);
    // The first and second texts have 300 characters and the third 40 times 9 = 360, all above the
    // 256 that are kept. The quote in second place must arrive as data, which the LEFT(hash, 3)
    // check shows.
    const Workstation other{"x'" + juce::String::repeatedString ("h", 298), longName,
                            juce::String::repeatedString ("10.0.0.1;", 40)};
    Glavna third;
    ASSERT_GT (third.vknjizi (&data, DateTime ("2025-01-12"), 1, "tretja", other), 0);
    EXPECT_NE (third.host, first.host);
    EXPECT_EQ (
        text ("SELECT CHAR_LENGTH(hostname), CHAR_LENGTH(address), CHAR_LENGTH(hash), LEFT(hash, 3) FROM host WHERE id="
              + std::to_string (third.host)),
        "256:256:256:x'h");
}

TEST_F (CellarTest, workstationIdentifierIsStableAndNeverTheRawMachineId)
{
    // createTempFile only picks an unused name, so the folder must be created before a file can go
    // into it.
    const auto folder = juce::File::createTempFile ("machine");
    folder.createDirectory();
    const auto machineId = folder.getChildFile ("machine-id");
    machineId.replaceWithText ("0123456789abcdef0123456789abcdef\n");

    const auto fromId = Workstation::identifierFrom (machineId);
    EXPECT_EQ (fromId.length(), 64);
    EXPECT_TRUE (fromId.containsOnly ("0123456789abcdef"));
    EXPECT_FALSE (fromId.contains ("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ (Workstation::identifierFrom (machineId), fromId);

    // Without a machine id: a random one, kept in the settings, so it stays.
    const auto missing = folder.getChildFile ("none");
    const auto kept = Workstation::identifierFrom (missing);
    EXPECT_FALSE (kept.isEmpty());
    EXPECT_NE (kept, fromId);
    // The second call has to find the stored value; drawing a new random one would give a
    // different identifier.
    EXPECT_EQ (Workstation::identifierFrom (missing), kept);
    EXPECT_EQ (SettingsStore::current().getValue (CellarSettingKeys::workstationHash), kept);
    folder.deleteRecursively();
}

TEST_F (CellarTest, aRefusedHostInsertPostsNothing)
{
    LogCapture log;
    SQLtoXml data;
    EXPECT_EQ (Glavna().vknjizi (nullptr, DateTime(), 1, "x"), 0);
    EXPECT_TRUE (log.contains ("ERROR: rad bi vknjizil ampak ni baze"));

    // An insert earlier on the same connection leaves its id there; the refused
    // host insert must not take it for the workstation's row.
    ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO klet (ime) VALUES ('druga')"));
    refuse ("host", "INSERT");
    // Taken once the trigger is in place, so the comparison covers only the posting. host and
    // glavna are among these tables, so a row left behind in either would show.
    const auto before = stockTables();

    Glavna g;
    EXPECT_EQ (g.vknjizi (&data, DateTime ("2025-02-01"), 1, "zavrnjeno"), 0);
    EXPECT_EQ (g.id, 0);
    EXPECT_TRUE (log.contains ("ERROR: pri vknjizbi je prislo do napake."));
    EXPECT_EQ (stockTables(), before);
}
