/*
 * Installs the built program into a temporary prefix and starts it as a new user would, through
 * the command of its desktop entry. The steps build on each other: the installed script makes the
 * private server, a winery prepared on the test server is dumped and loaded into it, and a
 * settings file points to the winery's rows. Only then is the program started, followed through
 * its log file and ended with a signal.
 */
#include "ProgramProcess.h"

#include "tests/support/TestDatabase.h"
#include "tests/support/TestPartner.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace
{
    // Five minutes for a tool to end, one minute for the main window to appear, fifteen seconds
    // for the program to stop.
    constexpr int toolTimeoutMs = 300000, startTimeoutMs = 60000, endTimeoutMs = 15000;

    struct ToolRun
    {
        bool succeeded = false;
        juce::String output;
    };

    // Reads the output to its end before waiting, so a talkative tool cannot block on a full pipe;
    // the timeout counts from there. A tool that does not start gives the default ToolRun, a
    // failure with empty output.
    ToolRun runTool (const juce::StringArray& args)
    {
        juce::ChildProcess child;
        if (!child.start (args))
            return {};
        const auto output = child.readAllProcessOutput();
        const bool ended = child.waitForProcessToFinish (toolTimeoutMs);
        return {ended && child.getExitCode() == 0, output};
    }

    // What the desktop runs: the entry's command, unquoted.
    juce::String entryCommand (const juce::File& entry)
    {
        // The first line with the key wins: Exec="/p/bin/mostrel" gives /p/bin/mostrel. An entry
        // without such a line gives an empty string.
        juce::StringArray lines;
        lines.addLines (entry.loadFileAsString());
        for (auto& line : lines)
            if (line.startsWith ("Exec="))
                return line.fromFirstOccurrenceOf ("=", false, false).unquoted();
        return {};
    }

    // The first start of an installed program: a new user whose private server the
    // command makes, stopped again when the test ends.
    class InstalledUser
    {
    public:
        // The server is shut down before its data folder is deleted. The socket tells whether
        // there is a server at all, as a test may end before one was made.
        ~InstalledUser()
        {
            if (serverSocket().exists())
                runTool ({"mariadb-admin", "--no-defaults", "-S", serverSocket().getFullPathName(), "shutdown"});
            home.deleteRecursively();
        }

        juce::File dataFolder() const { return home.getChildFile (".local/share/Mostrel"); }
        juce::File serverSocket() const { return dataFolder().getChildFile ("mariadb/server.sock"); }
        juce::File logFile() const { return dataFolder().getChildFile ("Mostrel.log"); }
        juce::File settingsFile() const { return home.getChildFile (".config/Mostrel/Mostrel.settings"); }

        // Only a free name in the temporary folder; the folder itself comes into being with what
        // is written below it.
        juce::File home{juce::File::createTempFile ("mostrel-installed-user")};
    };
} // namespace

TEST (Install, theInstalledProgramStartsFromItsDesktopEntryOnThePrivateDatabase)
{
    const juce::TemporaryFile prefixHolder ("mostrel-prefix");
    const auto prefix = prefixHolder.getFile();
    ASSERT_TRUE (prefix.createDirectory());

    const auto install = runTool ({"cmake", "--install", MOSTREL_BUILD_DIR, "--prefix", prefix.getFullPathName()});
    ASSERT_TRUE (install.succeeded) << install.output;

    const auto entry = prefix.getChildFile ("share/applications/mostrel.desktop");
    const auto validated = runTool ({"desktop-file-validate", entry.getFullPathName()});
    // The validator can succeed and still print warnings, so its output has to be empty too.
    EXPECT_TRUE (validated.succeeded && validated.output.trim().isEmpty()) << validated.output;
    EXPECT_TRUE (prefix.getChildFile ("share/icons/hicolor/64x64/apps/mostrel.png").existsAsFile());

    const juce::File command (entryCommand (entry));
    ASSERT_EQ (command, prefix.getChildFile ("bin/mostrel"));

    // The private server is made by the installed command; a winery is put in it
    // beforehand so that the first start shows no question and ends in the main window.
    InstalledUser user;
    // Both XDG variables are removed because they would take precedence over HOME, and the paths
    // of InstalledUser all lie below the new home.
    const auto made =
        runTool ({"env", "-u", "XDG_DATA_HOME", "-u", "XDG_CONFIG_HOME", "HOME=" + user.home.getFullPathName(),
                  prefix.getChildFile ("lib/mostrel/local-db.sh").getFullPathName()});
    ASSERT_TRUE (made.succeeded) << made.output;

    // The rows are made on the test server, then copied. The blagajna row refers to the fubprem
    // row inserted just before it.
    TestDatabase winery;
    TestPartner (winery, "Vinar").dolgoime ("Vinar").drzava (185).davcna ("").tipstranke (1).active().insert();
    winery.exec ("INSERT INTO fubprem(taxnumber,oznakapp) VALUES('12345678','PP1')");
    winery.exec ("INSERT INTO blagajna(oznaka,opis,prostor) VALUES('B1','',(SELECT MAX(id) FROM fubprem))");
    const auto& testServer = TestDatabase::server();
    const auto dumped =
        runTool ({"mariadb-dump", "--no-defaults", "-h", testServer.host, "-P", juce::String (testServer.port), "-u",
                  testServer.user, "--password=" + juce::String (testServer.password), winery.getName()});
    ASSERT_TRUE (dumped.succeeded);
    const juce::TemporaryFile dump ("mostrel-winery.sql");
    ASSERT_TRUE (dump.getFile().replaceWithText (dumped.output));
    const auto loaded = runTool ({"mariadb", "--no-defaults", "-S", user.serverSocket().getFullPathName(), "mostrel",
                                  "-e", "source " + dump.getFile().getFullPathName()});
    ASSERT_TRUE (loaded.succeeded) << loaded.output;

    // The company's two certificates, as far as start-up looks at them.
    const auto certificate = user.home.getChildFile ("podjetje.p12");
    ASSERT_TRUE (certificate.replaceWithText ("a PKCS#12 file"));
    const auto certificatePath = certificate.getFullPathName().toStdString();

    juce::XmlElement settings ("PROPERTIES");
    // The ids are read from the test database but hold in the private one as well, because the
    // dump carries the rows over with their ids.
    const std::pair<const char*, std::string> values[] = {
        {"logger_mode", "2"},
        {"p12_file", certificatePath},
        {"furs_password", "geslo"},
        {"eracun_cert", certificatePath},
        {"eracun_password", "geslo"},
        {"furs_software_supplier", "87654326"},
        {"oznakapp.id", winery.value ("SELECT MAX(id) FROM fubprem")},
        {"blagajnaid", winery.value ("SELECT MAX(id) FROM blagajna")},
        {"b_podjetje", winery.value ("SELECT MAX(id) FROM stranka")},
        {"uporabnik:id", winery.value ("SELECT MAX(id) FROM stranka")},
    };
    for (auto& [name, value] : values)
    {
        auto* v = settings.createNewChildElement ("VALUE");
        v->setAttribute ("name", name);
        v->setAttribute ("val", juce::String (value));
    }
    ASSERT_TRUE (user.settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.writeTo (user.settingsFile()));

    // Declared after the user, so it is destroyed first, while the home folder and the server are
    // still there.
    ProgramProcess program (user.home, command);
    ASSERT_TRUE (program.start());
    // The name in brackets comes from the loaded winery, so this line also shows that the program
    // read the private database.
    ASSERT_TRUE (
        ProgramProcess::waitForText (user.logFile(), "launching mainwindow. name:Mostrel (Vinar)", startTimeoutMs))
        << user.logFile().loadFileAsString();
    const auto port = user.dataFolder().getChildFile ("mariadb/port").loadFileAsString().trim();
    EXPECT_TRUE (
        user.logFile().loadFileAsString().contains ("the local database server 127.0.0.1:" + port + " is used"));

    // The program has to handle the signal and return 0; a process killed by SIGTERM would fail
    // WIFEXITED.
    program.sendSignal (SIGTERM);
    const auto status = program.waitForExit (endTimeoutMs);
    ASSERT_TRUE (status.has_value());
    EXPECT_TRUE (WIFEXITED (*status) && WEXITSTATUS (*status) == 0);
}
