#include "EarlySchemaSteps.h"

#include "UpgradeStep.h"
#include "UpgradeStepTools.h"

#include "data/settings/SettingsStore.h"
#include "data/upgrades/UpgradeSettingKeys.h"

#include <map>

// How these steps work on this server: see EarlySchemaSteps2to6.cpp. Rows with
// fixed ids are added unless a row of that id is there, as an older program
// may have added it already.

namespace
{
    using Tools = UpgradeStepTools;

    const char* const keepExisting = " ON DUPLICATE KEY UPDATE id=id";

    /** The business register's address, the same that start-up writes when the
        setting is missing. */
    const char* const businessRegisterUrl = "https://www.ajpes.si";

    const char* const createRazknjizenje =
        "CREATE TABLE IF NOT EXISTS `razknjizenje` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,  "
        "`glavna` int(11) NOT NULL,  `artikel` int(11) NOT NULL,  `kolicina` double NOT NULL,  "
        "CONSTRAINT `razknjizenje_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),  "
        "CONSTRAINT `razknjizenje_ibfk_2` FOREIGN KEY (`artikel`) REFERENCES `artikel` (`id`)"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    const char* const createRazknjizenjevino =
        "CREATE TABLE IF NOT EXISTS `razknjizenjevino` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,  "
        "`glavna` int(11) NOT NULL,  `vino` int(11) NOT NULL,  `volumen` double NOT NULL,  "
        "CONSTRAINT `razknjizenjevino_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),  "
        "CONSTRAINT `razknjizenjevino_ibfk_2` FOREIGN KEY (`vino`) REFERENCES `vino` (`id`)"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    struct CompanyField
    {
        const char* column;
        const SettingKey* setting; ///< null: empty text
    };

    using Keys = UpgradeSettingKeys;
    const CompanyField companyFields[] = {
        {"ime", &Keys::bFirma},      {"ulica", &Keys::bUlica},     {"hisnast", &Keys::bHisna},
        {"hisnastdod", nullptr},     {"naselje", &Keys::bKraj},    {"postnast", &Keys::bPostna},
        {"postaime", &Keys::bPosta}, {"drzava", &Keys::bDrzava},   {"email", &Keys::bEmail},
        {"web", &Keys::bWeb},        {"telefon", &Keys::bTelefon}, {"telefon2", nullptr},
        {"faks", &Keys::bFax},       {"mobi", &Keys::bMobi},
    };

    /** The company's country is a number column: a missing setting is country 0,
        as the server made of the empty text before steps ran in strict mode. */
    const SettingKey& countrySetting = Keys::bDrzava;

    /** The partner id of the company itself, which the step writes. */
    const SettingKey& companyPartnerSetting = Keys::bPodjetje;
} // namespace

std::vector<SettingKey> companySettingKeys()
{
    std::vector<SettingKey> keys;
    for (const auto& f : companyFields)
        if (f.setting != nullptr && !(*f.setting == countrySetting))
            keys.push_back (*f.setting);
    keys.insert (keys.end(), {Keys::bDavcna, Keys::bIban, Keys::bMaticna, Keys::bBanka});
    return keys;
}

//==============================================================================
bool update_from_7_to_8()
{
    UpgradeStep step ("update_from_7_to_8", UpgradeStep::Kind::schema, 7);
    step.send (UpgradeStep::noForeignKeyChecks);

    step.send (createRazknjizenje);
    step.send (createRazknjizenjevino);
    Tools::addColumn (step, "hramba", "active", "int(11) DEFAULT '1'");
    Tools::addColumn (step, "stranka", "swift", "varchar(64) DEFAULT NULL");
    Tools::addColumn (step, "stranka", "web", "varchar(256) DEFAULT NULL");
    Tools::addColumn (step, "stranka", "email", "varchar(256) DEFAULT NULL");

    step.beginRowChanges();
    step.send (Tools::utf8 ("INSERT INTO `opravilo`(id,ime,tabela,active) VALUES (31,'Razknjiženje vina',"
                            "'razknjizenjevino',1)")
               + keepExisting);
    step.send ("UPDATE opravilo SET active=1 WHERE id=23");
    step.send ("UPDATE hramba SET active=1");

    // A company the settings name already and the database holds, with a
    // name, stays the company: another run made it.
    const auto& settings = SettingsStore::current();
    if (const int named = settings.getIntValue (companyPartnerSetting, 0); named > 1)
        if (step.firstValue ("SELECT id FROM stranka WHERE id=" + juce::String (named) + " AND TRIM(ime)<>''"))
        {
            step.log ("the company is partner " + juce::String (named) + " of the database already");
            return step.finish();
        }
    // Without a name in the settings no partner is made: a nameless one would
    // pass for a company, and start-up names the missing company instead.
    if (settings.getValue (*companyFields[0].setting).trim().isEmpty())
    {
        step.log ("no company name in this workstation's settings, no company partner is made");
        return step.finish();
    }

    // The company as a partner, made from its settings; a setting that does
    // not fit its column goes in shortened once the user agrees, or stops the
    // step naming it (UpgradeStep::fittingSetting).
    std::map<juce::String, int> widths;
    const auto columnsOfPartner =
        step.fetch ("SELECT COLUMN_NAME AS c, CHARACTER_MAXIMUM_LENGTH AS n FROM information_schema.COLUMNS"
                    " WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='stranka' AND DATA_TYPE IN ('varchar','char')");
    for (auto* row : UpgradeStep::rowsOf (columnsOfPartner.get()))
        widths[row->getStringAttribute ("c")] = row->getIntAttribute ("n");
    const auto narrowest = [&widths] (std::initializer_list<const char*> names)
    {
        int width = 0;
        for (auto* n : names)
            if (widths[n] > 0)
                width = width == 0 ? widths[n] : juce::jmin (width, widths[n]);
        return width;
    };
    juce::StringArray columns, values;
    const auto setting = [&settings, &step] (const SettingKey& key, int width)
    { return step.fittingSetting (key, settings.getValue (key), width).value_or (juce::String()); };
    for (const auto& f : companyFields)
    {
        columns.add (f.column);
        if (f.setting != nullptr && *f.setting == countrySetting)
            values.add (juce::String (settings.getIntValue (*f.setting, 0)));
        else
            values.add (f.setting != nullptr ? setting (*f.setting, narrowest ({f.column})) : juce::String());
    }
    // The same account goes into IBAN too, which may be the narrower column.
    const auto taxNumber = setting (UpgradeSettingKeys::bDavcna, narrowest ({"davcna"})),
               account = setting (UpgradeSettingKeys::bIban, narrowest ({"allIBAN", "IBAN"}));
    columns.addArray (
        {"rokplacila", "popust", "davcna", "tipdavka", "maticna", "IBAN", "allIBAN", "swift", "tipstranke"});
    values.addArray ({"0", "0", taxNumber, taxNumber.isNotEmpty() ? "1" : "0",
                      setting (UpgradeSettingKeys::bMaticna, narrowest ({"maticna"})), account, account,
                      setting (UpgradeSettingKeys::bBanka, narrowest ({"swift"})), "1"});

    juce::StringArray quotedValues;
    for (const auto& v : values)
        quotedValues.add (UpgradeStep::quoted (v));

    step.send ("INSERT INTO stranka(" + columns.joinIntoString (",") + ") VALUES (" + quotedValues.joinIntoString (",")
               + ")");
    const int company = step.insertedId();

    // Only the id of a stored row is remembered.
    return step.finishWithSettings ({{companyPartnerSetting, company}});
}

bool update_from_8_to_9()
{
    UpgradeStep step ("update_from_8_to_9", UpgradeStep::Kind::schema, 8);
    step.send (UpgradeStep::noForeignKeyChecks);

    step.beginRowChanges();
    for (auto* row :
         {"(101,'Splošni stroški',1)", "(102,'Stroški storitev',1)", "(103,'Potrošni material za dejavnost',1)",
          "(104,'Drobni inventar',1)", "(105,'Stroški gospodinjstva',1)", "(106,'Stroški zavarovanja',1)"})
        step.send ("INSERT INTO `tip`(id,ime,active) VALUES " + Tools::utf8 (row) + keepExisting);
    return step.finish();
}

bool update_from_9_to_10()
{
    UpgradeStep step ("update_from_9_to_10", UpgradeStep::Kind::schema, 9);
    step.send (UpgradeStep::noForeignKeyChecks);
    Tools::addColumn (step, "postavka", "tip", "int(11) DEFAULT '1'", "racun");

    step.beginRowChanges();
    step.send (juce::String ("INSERT INTO `tip`(id,ime,active) VALUES (6,'Prosto',1)") + keepExisting);
    step.send (juce::String ("INSERT INTO `tip`(id,ime,active) VALUES (107,'Oprema',1)") + keepExisting);
    // Every line takes the type of its article (none for a line without one).
    step.send ("UPDATE `postavka` AS p LEFT JOIN artikel AS a ON p.artikel=a.id SET p.tip=a.tip");
    step.send ("UPDATE `ddv` SET stopnja=8.0 WHERE id=4");
    return step.finish();
}

bool update_from_10_to_11()
{
    UpgradeStep step ("update_from_10_to_11", UpgradeStep::Kind::schema, 10);
    step.send (UpgradeStep::noForeignKeyChecks);
    Tools::addColumn (step, "racun", "datumprejeto", "datetime DEFAULT NULL", "datumvalute");

    step.beginRowChanges();
    step.send (juce::String ("INSERT INTO `nacinplacila`(id,oznaka,furs,active) VALUES (7,'Kompenzacija',0,1)")
               + keepExisting);
    step.send ("UPDATE `racun` SET datumprejeto=datumvalute WHERE tip=10");

    auto partners = step.fetch ("SELECT id,allIBAN FROM stranka");
    for (auto* row : UpgradeStep::rowsOf (partners.get()))
        step.send ("UPDATE stranka SET allIBAN="
                   + UpgradeStep::quoted (row->getStringAttribute ("allIBAN").trim().replace (" ", "*"))
                   + " WHERE id=" + Tools::number (row->getIntAttribute ("id")));

    return step.finishWithSettings ({{Keys::ajpesUrl, businessRegisterUrl}});
}

bool update_from_11_to_12()
{
    UpgradeStep step ("update_from_11_to_12", UpgradeStep::Kind::schema, 11);
    step.send (UpgradeStep::noForeignKeyChecks);

    step.beginRowChanges();
    step.send (juce::String ("INSERT INTO `opravilo`(id,ime,tabela,active) VALUES (32,'Bremepis','racun',1)")
               + keepExisting);
    step.send ("UPDATE opravilo SET tabela='racun',active=1 WHERE id=22");
    step.send ("UPDATE opravilo SET tabela='racun',active=1 WHERE id=21");
    step.send ("UPDATE opravilo SET active=1 WHERE id=23");
    step.send ("UPDATE hramba SET active=1");

    // Clauses from 4 up move one id up, the highest first, so that no two
    // share an id on the way.
    step.send ("UPDATE ddv_klavzule SET id=id+1 WHERE id>=4 ORDER BY id DESC");
    step.send ("INSERT INTO `ddv_klavzule`(id,besedilo,active) VALUES (4,'DDV smo popravili dne',1)");
    return step.finish();
}

bool update_from_12_to_13()
{
    UpgradeStep step ("update_from_12_to_13", UpgradeStep::Kind::schema, 12);
    step.send (UpgradeStep::noForeignKeyChecks);
    Tools::addColumn (step, "racun", "narocilnica", "varchar(256)", "dobavnica");
    Tools::addColumn (step, "stranka", "dolgoime", "text");

    step.beginRowChanges();
    step.send ("UPDATE artikel SET active=0 WHERE tip=4");
    step.send ("UPDATE `racun` SET narocilnica=''");
    step.send ("UPDATE nacinplacila SET active=1 WHERE id=6");
    step.send ("UPDATE stranka SET dolgoime=ime");
    return step.finish();
}

bool update_from_13_to_14()
{
    UpgradeStep step ("update_from_13_to_14", UpgradeStep::Kind::schema, 13);
    step.send (UpgradeStep::noForeignKeyChecks);

    step.beginRowChanges();
    // From the top down, each unit from 2 to 36 takes the factor that the unit
    // below it had; a unit with no factor below keeps its own.
    for (int unit = 35; unit >= 1; --unit)
        step.send ("UPDATE enota AS e, (SELECT SI FROM enota WHERE id=" + Tools::number (unit)
                   + ") AS b SET e.SI=b.SI WHERE e.id=" + Tools::number (unit + 1) + " AND b.SI IS NOT NULL");
    step.send ("UPDATE enota SET SI=0.001 WHERE id=1");
    step.send (juce::String ("INSERT INTO `racunstatus`(id,ime,active) VALUES (26,'storno',1)") + keepExisting);
    step.send ("UPDATE zaloga SET volumen=ROUND(volumen,2)");
    return step.finish();
}
