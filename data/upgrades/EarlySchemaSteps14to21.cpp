/*
 * Seven schema steps take a database from version 14 to 21. Each makes an UpgradeStep with the
 * version it starts from, sends its statements through it and returns what finish() says. Tables
 * and columns come first and row changes follow beginRowChanges(), because the server commits by
 * itself when a table is changed, and the rows must go in together with the new version. The
 * results of most statements are not looked at here, so a refusal shows in finish(); only the step
 * that reads a file has to break off by itself.
 */
#include "EarlySchemaSteps.h"

#include "PostOfficeStatement.h"
#include "UpgradeStep.h"
#include "UpgradeStepTools.h"

#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"

// How these steps work on this server: see EarlySchemaSteps2to6.cpp.

namespace
{
    using Tools = UpgradeStepTools;

    // Sent by both update_from_14_to_15 and update_from_20_to_21, so a change here alters two
    // steps. IF NOT EXISTS lets the second pass over a table that is already there and leaves its
    // rows alone.
    const char* const createZakljucek =
        "CREATE TABLE IF NOT EXISTS `zakljucek` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,  "
        "`tip` int(11) NOT NULL DEFAULT '1',  `avtor` int(11) NOT NULL DEFAULT '1',  "
        "`poslovni` int(11) NOT NULL DEFAULT '1',  `blagajna` int(11) NOT NULL DEFAULT '1',  "
        "`znesek` double DEFAULT NULL,  `placano` double DEFAULT NULL,  `datum` datetime DEFAULT NULL,  `opomba` text, "
        " "
        "CONSTRAINT `zakljucek_ibfk_1` FOREIGN KEY (`avtor`) REFERENCES `stranka` (`id`) ON UPDATE CASCADE,  "
        "CONSTRAINT `zakljucek_ibfk_2` FOREIGN KEY (`poslovni`) REFERENCES `fubprem` (`id`) ON UPDATE CASCADE,  "
        "CONSTRAINT `zakljucek_ibfk_3` FOREIGN KEY (`blagajna`) REFERENCES `blagajna` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    // The post-office form writes only the number and the name, so a new row
    // takes the home country.
    const char* const createPosta =
        "CREATE TABLE IF NOT EXISTS `posta` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,  "
        "`stevilka` varchar(64) NOT NULL,  `ime` text,  `drzava` int(11) NOT NULL DEFAULT '185',  "
        "`active` int(11) NOT NULL DEFAULT '1',  "
        "CONSTRAINT `posta_ibfk_1` FOREIGN KEY (`drzava`) REFERENCES `drzava` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    /** Columns that older programs filled with dates written "YYYY:MM:DD hh:mm:ss". */
    const std::pair<const char*, const char*> dateColumns[] = {
        {"glavna", "datum"},       {"racun", "datum"},          {"racun", "datumopravila"},    {"racun", "datumvalute"},
        {"racun", "datumprejeto"}, {"racun", "datumplacila"},   {"artikel", "datumkreiranja"}, {"fubprem", "veljava"},
        {"fumessage", "datetime"}, {"fumessage", "datetime_r"}, {"serija", "datum"},
    };

    /** The date part of such a text written with "-"; any other value, a date
        column's own value included, is left as it is. */
    juce::String normaliseDates (const juce::String& table, const juce::String& column)
    {
        // "2014:03:07 10:20:30" is split after ten characters: "2014:03:07" becomes "2014-03-07"
        // and " 10:20:30" is put back with its colons. In LIKE each "_" stands for one character,
        // so "2014-03-07 10:20:30" does not match and a second run changes nothing.
        const auto c = UpgradeStep::identifier (column);
        return "UPDATE " + UpgradeStep::identifier (table) + " SET " + c + "=CONCAT(REPLACE(LEFT(" + c
               + ",10),':','-'),SUBSTRING(" + c + ",11)) WHERE " + c + " LIKE '____:__:__%'";
    }

    juce::String countryName (int id, const char* name)
    {
        // A juce::String made straight from a char pointer expects ASCII, and a name such as ČEŠKA
        // is not, so the bytes go through utf8 first.
        return "UPDATE drzava SET ime=" + UpgradeStep::quoted (Tools::utf8 (name)) + " WHERE id=" + juce::String (id);
    }
} // namespace

//==============================================================================
bool update_from_14_to_15()
{
    UpgradeStep step ("update_from_14_to_15", UpgradeStep::Kind::schema, 14);
    step.send (UpgradeStep::noForeignKeyChecks);
    step.send (createZakljucek);

    step.beginRowChanges();
    step.send ("UPDATE `ddv_klavzule` SET besedilo='DDV smo popravili dne _____________________' WHERE id=4");
    // Setting id to itself changes nothing: where operation 33 exists its row stays as it is,
    // instead of the insert being refused as a duplicate.
    step.send ("INSERT INTO opravilo(id,ime,tabela,active) VALUES(33,'Terjatev/Obveznost','racun',1) "
               "ON DUPLICATE KEY UPDATE id=id");
    return step.finish();
}

bool update_from_15_to_16()
{
    UpgradeStep step ("update_from_15_to_16", UpgradeStep::Kind::schema, 15);
    step.send (UpgradeStep::noForeignKeyChecks);
    // The three columns have to exist before the row changes below, which fill each of them.
    Tools::addColumn (step, "racun", "oznaka", "varchar(256) DEFAULT NULL", "blagajna");
    Tools::addColumn (step, "artikel", "link2", "int(11) NOT NULL DEFAULT '0'", "link");
    Tools::addColumn (step, "sorta", "tip", "int(11) DEFAULT NULL", "barva");

    // Which date columns this database has is settled before the row changes begin. An update
    // naming a missing column would be refused and stop the whole step.
    std::vector<std::pair<juce::String, juce::String>> presentDates;
    for (const auto& [table, column] : dateColumns)
        if (step.hasColumn (table, column))
            presentDates.push_back ({table, column});

    step.beginRowChanges();
    for (const auto& [table, column] : presentDates)
        step.send (normaliseDates (table, column));

    // Label: premises, register and sequence number; none when a part is missing.
    step.send (
        "UPDATE racun AS r LEFT JOIN fubprem AS pp ON pp.id=r.fubprem LEFT JOIN blagajna AS b ON b.id=r.blagajna "
        "SET r.oznaka=CONCAT(pp.oznakapp,'-',b.oznaka,'-',r.zaporedna)");
    // For an article of kind 4, link names a vessel, and link2 takes over that vessel's typing.
    // IFNULL gives 0 when there is no such vessel or it has no typing, since link2 may not be
    // NULL.
    step.send ("UPDATE artikel SET link2=IFNULL((SELECT posoda.tipizacija FROM posoda WHERE posoda.id=artikel.link),0) "
               "WHERE artikel.tip=4");
    // Red (0xCC0000) and white (0xFFFF33) by name, then anything without a red
    // byte counts as white.
    step.send ("UPDATE sorta SET tip=CASE WHEN barva=13369344 THEN 0 WHEN barva=16777011 THEN 1 "
               "WHEN (barva>>16)=0 THEN 1 ELSE 0 END");
    // Country 185 is also the default of posta.drzava. update_from_21_to_22 sets these four
    // country rows to the same values again.
    step.send ("UPDATE drzava SET eu=1 WHERE id=185");
    step.send ("UPDATE drzava SET eu=1 WHERE id=92");
    step.send (countryName (133, "MAKEDONIJA"));
    step.send (countryName (53, "ČEŠKA"));
    return step.finish();
}

bool update_from_16_to_17()
{
    UpgradeStep step ("update_from_16_to_17", UpgradeStep::Kind::schema, 16);
    step.send (UpgradeStep::noForeignKeyChecks);
    // The table stays even when the step stops at a missing file; IF NOT EXISTS lets the next run
    // go past it.
    step.send (createPosta);

    // The two folder settings and the file name are joined without a separator, so a folder
    // setting has to end with its own. When the result is an absolute path, getChildFile takes it
    // alone and the working folder plays no part.
    const auto& settings = SettingsStore::current();
    // Without a resources folder the bare name is looked up in the working folder.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (
        settings.getValue (DataSettingKeys::resourcespath) + settings.getValue (DataSettingKeys::folderNw)
        + "update17.dat");
    if (!file.existsAsFile())
    {
        // Stopped before any row change began. finish() is still the way out, as it gives the
        // step's false result.
        step.stop ("ERROR: file " + file.getFullPathName() + " not found");
        return step.finish();
    }

    juce::StringArray lines;
    file.readLines (lines);

    // The rows go in with the version row or not at all, so that a run after a
    // stop does not add them twice.
    step.beginRowChanges();
    for (const auto& raw : lines)
    {
        const auto line = raw.trim();
        step.log ("readed:" + line);
        if (line.isEmpty())
            continue;

        const bool allowed = PostOfficeStatement::isAllowed (line);
        if (!allowed)
            step.log ("ERROR: not a row of table posta");

        // The order of the two tests matters: a line that is not allowed never reaches send(). The
        // first bad or refused line ends the loop, so nothing after it is sent, and finish() then
        // returns false with the version still at 16.
        if (!allowed || !step.send (PostOfficeStatement::withoutTerminator (line)))
        {
            step.stop ("ERROR: something went wrong");
            break;
        }
    }
    return step.finish();
}

bool update_from_17_to_18()
{
    UpgradeStep step ("update_from_17_to_18", UpgradeStep::Kind::schema, 17);
    step.send (UpgradeStep::noForeignKeyChecks);
    Tools::addColumn (step, "analiza", "odlocba", "text DEFAULT NULL");
    // A text column, unlike the datetime columns of zakljucek, so the server does not check that
    // it holds a date.
    Tools::addColumn (step, "analiza", "datumodlocba", "text DEFAULT NULL");
    Tools::addColumn (step, "stranka", "kmgmid", "varchar(64) DEFAULT NULL");
    Tools::addColumn (step, "parcela", "gerkpid", "text DEFAULT NULL", "vinogradnik");
    return step.finish();
}

bool update_from_18_to_19()
{
    UpgradeStep step ("update_from_18_to_19", UpgradeStep::Kind::schema, 18);
    // The insert below has no guard against a second copy of the rate. It relies on being stored
    // together with the new version, so that a run after a stop starts without it.
    step.beginRowChanges();
    step.send ("INSERT INTO ddv(stopnja,opis,tip,active) VALUES(0,'Ni DDV zavezanec',6,1)");
    return step.finish();
}

bool update_from_19_to_20()
{
    UpgradeStep step ("update_from_19_to_20", UpgradeStep::Kind::schema, 19);
    step.send (UpgradeStep::noForeignKeyChecks);
    Tools::addColumn (step, "fubprem", "active", "int(11) NOT NULL DEFAULT '1'");
    Tools::addColumn (step, "stranka", "gln", "varchar(64) DEFAULT NULL");

    // A column just added already holds 1 through its default; the update matters where the column
    // was there before with other values.
    step.beginRowChanges();
    step.send ("UPDATE fubprem SET active=1");
    return step.finish();
}

bool update_from_20_to_21()
{
    UpgradeStep step ("update_from_20_to_21", UpgradeStep::Kind::schema, 20);
    step.send (UpgradeStep::noForeignKeyChecks);
    step.send (createZakljucek);
    return step.finish();
}
