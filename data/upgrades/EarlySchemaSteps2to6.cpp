#include "EarlySchemaSteps.h"

#include "UpgradeStep.h"
#include "UpgradeStepTools.h"

#include "data/upgrades/UpgradeSettingKeys.h"
#include "data/values/PaymentReference.h"
#include "data/settings/SettingsStore.h"

/*  These steps were first written for a server with another SQL dialect, where
    a table was changed by creating its new form beside it, copying the rows and
    dropping the old one. Here each change is made in place with this server's
    ALTER TABLE, which keeps the rows and the foreign keys of other tables that
    point at the table. Table changes come first and repeat harmlessly; the row
    changes follow in one transaction that the version row closes (see
    UpgradeStep), so a stopped step leaves no half of them behind.
*/

namespace
{
    using Tools = UpgradeStepTools;
    using Others = UpgradeStep::OtherColumns;

    //==============================================================================
    /** The old flag texts of growers: 1, t, T, y or Y after any blanks means yes. */
    bool isYes (const juce::String& flag)
    {
        const auto text = flag.trimStart();
        return text.isNotEmpty() && juce::String ("1tTyY").containsChar (text[0]);
    }

    /** The payment reference of an invoice as issuing makes it, for an invoice
        that names no premises yet (its label then starts with the register). */
    juce::String paymentReference (int year, int sequence, const juce::String& registerLabel)
    {
        const int mode = SettingsStore::current().getIntValue (UpgradeSettingKeys::sklicMode, 1);
        if (mode == 1)
            return sklicSI00 (year, sequence);
        if (mode == 10)
            return sklicRF (("-" + registerLabel + "-" + Tools::number (sequence)).substring (0, 19));
        return "Ne obstaja tak tip sklica!";
    }

    struct Rate
    {
        int id;
        const char* rate;
        const char* textKey;
        int kind, active;
    };

    // Rate 6 is the supply to a buyer registered for VAT in another EU country,
    // which the program looks up as kind 4 (kind 6 is a company not registered
    // for VAT); a new database has it so too.
    const Rate standardRates[] = {
        {1, "20.0", NEEDS_TRANS ("DDV_splosna"), 1, 0}, {3, "9.5", NEEDS_TRANS ("DDV_nizja"), 2, 1},
        {4, "4.0", NEEDS_TRANS ("DDV_pavsal"), 3, 1},   {5, "0.0", NEEDS_TRANS ("DDV_izven"), 5, 1},
        {6, "0.0", NEEDS_TRANS ("DDV_eu"), 4, 1},       {7, "22.0", NEEDS_TRANS ("DDV_splosna"), 1, 1},
        {9, "8.5", NEEDS_TRANS ("DDV_nizja"), 2, 0},    {10, "0.0", NEEDS_TRANS ("DDV_izven"), 5, 0},
    };

    //==============================================================================
    UpgradeStep::TableShape posodaShape()
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"klet", "int(11) DEFAULT NULL", {}},
                 {"volumen", "double DEFAULT NULL", {}},
                 {"pozx", "double NOT NULL DEFAULT '0'", {}},
                 {"pozy", "double NOT NULL DEFAULT '0'", {}},
                 {"pozz", "int(11) NOT NULL DEFAULT '0'", {}},
                 {"oznaka", "varchar(4) DEFAULT NULL", {}},
                 {"tipizacija", "int(11) DEFAULT NULL", {}},
                 {"cena", "double DEFAULT '0'", {}},
                 {"ddv", "int(11) DEFAULT NULL", {}},
                 {"tip", "int(11) NOT NULL DEFAULT '2'", {}},
                 {"active", "int(11) NOT NULL DEFAULT '1'", {}}},
                {},
                {{"posoda_ibfk_1", "klet", "klet", true},
                 {"posoda_ibfk_2", "ddv", "ddv", true},
                 {"posoda_ibfk_3", "tipizacija", "sorta", true}}};
    }

    //==============================================================================
    const char* const createTrgatev =
        "CREATE TABLE IF NOT EXISTS `trgatev` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,  "
        "`glavna` int(11) DEFAULT NULL,  `vino` int(11) DEFAULT NULL,  `volumen` double DEFAULT NULL,  "
        "`active` int(11) NOT NULL DEFAULT '1',  "
        "CONSTRAINT `trgatev_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),  "
        "CONSTRAINT `trgatev_ibfk_2` FOREIGN KEY (`vino`) REFERENCES `vino` (`id`)"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    juce::String createAnaliza()
    {
        juce::String columns;
        for (auto* measured : {"gostota", "alkohol", "salkohol", "ekstrakt", "rsladkor", "ekstraktbs", "skis", "hkis",
                               "nkis", "ph", "prosto", "szveplo", "pepel"})
        {
            const juce::String name (measured);
            columns << "`" << name << "` double DEFAULT NULL,  ";
            // The pH has no unit.
            if (name != "ph")
                columns << "`e_" << name << "` int(11) DEFAULT NULL,  ";
        }

        return "CREATE TABLE IF NOT EXISTS `analiza` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,  "
               "`glavna` int(11) DEFAULT NULL,  "
               + columns
               + "`drugo` text,  `ocena` double DEFAULT NULL,  `active` int(11) NOT NULL DEFAULT '1',  "
                 "CONSTRAINT `analiza_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`)"
                 ") ENGINE=InnoDB DEFAULT CHARSET=utf8";
    }

    const char* const createSredstvo =
        "CREATE TABLE IF NOT EXISTS `sredstvo` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,  "
        "`oznaka` varchar(100) NOT NULL,  `opis` text,  `tip` int(11) DEFAULT NULL,  "
        "`active` int(11) NOT NULL DEFAULT '1'"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    enum class Treatment
    {
        withAmount,
        filtration, ///< a description in place of the amount
        maceration  ///< the amount and a description
    };

    /** A treatment of a wine volume with an agent under a journal row. The unit
        of the amount is not tied to table enota: the treatment forms store unit
        0 when none was chosen, and such a treatment must still be recorded. */
    juce::String createTreatment (const juce::String& table, Treatment kind)
    {
        const juce::String amount ("`kolicina` double DEFAULT NULL,  `e_kolicina` int(11) DEFAULT NULL,  ");
        const juce::String description ("`opis` text,  ");

        return "CREATE TABLE IF NOT EXISTS `" + table
               + "` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY,  "
                 "`glavna` int(11) DEFAULT NULL,  `sredstvo` int(11) DEFAULT NULL,  "
               + (kind == Treatment::filtration
                      ? description
                      : amount + (kind == Treatment::maceration ? description : juce::String()))
               + "`volumen` double DEFAULT NULL,  `active` int(11) NOT NULL DEFAULT '1',  "
                 "CONSTRAINT `"
               + table + "_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`),  CONSTRAINT `" + table
               + "_ibfk_2` FOREIGN KEY (`sredstvo`) REFERENCES `sredstvo` (`id`)) ENGINE=InnoDB DEFAULT CHARSET=utf8";
    }

    struct DetailTable
    {
        int operation;
        const char* table;
    };

    const DetailTable detailTables[] = {
        {1, "trgatev"},        {2, "sladkanje"},     {3, "ciscenje"},      {4, "kvasovke"},  {5, "encimi"},
        {6, "pretok"},         {7, "zascita"},       {8, "filtracija"},    {9, "korekcija"}, {10, "stabilizacija"},
        {11, "steklenicenje"}, {12, "kalo"},         {16, "analiza"},      {14, "racun"},    {17, "konsignacija"},
        {18, "prenosposode"},  {19, "prenosserije"}, {20, "prepakiranje"}, {21, "pracun"},   {23, "razknjizenje"},
        {24, "prevzem"},       {26, "starovino"},    {27, "starezaloge"},
    };
} // namespace

//==============================================================================
bool update_from_2_to_3()
{
    const char* const tag = "update_from_2_to_3";
    UpgradeStep step (tag, UpgradeStep::Kind::schema, 2);
    step.send (UpgradeStep::noForeignKeyChecks);

    Tools::addColumn (step, "nacinplacila", "furs", "int(11) DEFAULT '0'", "oznaka");

    // The plots' grower key points at the partners from now on.
    Tools::logDefinition (step, tag, "pred spreminjanjem: %s", "parcela");
    Tools::setForeignKeys (step, "parcela", {{"parcela_ibfk_1", "vinogradnik", "stranka", true}});
    Tools::logDefinition (step, tag, "po spreminjanju: %s", "parcela");

    // A run after the growers' table went has no grower left to move.
    const bool hasGrowers = Tools::tableExists (step, "vinogradnik");

    step.beginRowChanges();
    if (hasGrowers)
    {
        auto growers = step.fetch ("SELECT * FROM vinogradnik ORDER BY id ASC");
        juce::StringArray moves, oldIds;

        for (auto* row : UpgradeStep::rowsOf (growers.get()))
        {
            const juce::String none;
            const juce::String values[] = {row->getStringAttribute ("ime") + " " + row->getStringAttribute ("priimek"),
                                           row->getStringAttribute ("naslov"),
                                           none,
                                           "185",
                                           row->getStringAttribute ("telefon"),
                                           none,
                                           none,
                                           none,
                                           "0",
                                           "0",
                                           none,
                                           "7",
                                           "2",
                                           isYes (row->getStringAttribute ("active")) ? "1" : "0"};
            juce::StringArray quotedValues;
            for (const auto& v : values)
                quotedValues.add (UpgradeStep::quoted (v));

            if (!step.send ("INSERT INTO stranka(ime,naslov,posta,drzava,telefon,telefon2,mobi,faks,rokplacila,popust,"
                            "davcna,tipdavka,tipstranke,active) VALUES ("
                            + quotedValues.joinIntoString (",") + ")"))
            {
                step.log ("napaka pri posodabljanju baze");
                break;
            }

            const int partner = step.insertedId();
            if (partner < 0)
                break;

            const auto oldId = Tools::number (row->getIntAttribute ("id"));
            moves.add ("WHEN " + oldId + " THEN " + Tools::number (partner));
            oldIds.add (oldId);
        }

        // One statement reads every plot's old grower id before it writes any
        // new one, so a partner id that equals another grower's old id cannot
        // move a plot twice.
        if (!moves.isEmpty())
            step.send ("UPDATE parcela SET vinogradnik=CASE vinogradnik " + moves.joinIntoString (" ")
                       + " END WHERE vinogradnik IN (" + oldIds.joinIntoString (",") + ")");

        // Emptied with the other row changes, so that a run which stops before
        // the version row cannot make the same partners twice.
        step.send ("DELETE FROM vinogradnik");
    }

    step.send ("UPDATE nacinplacila SET furs=0");
    step.send ("UPDATE nacinplacila SET furs=1 WHERE id=2");
    step.send ("UPDATE nacinplacila SET furs=1 WHERE id=3");

    // The server commits the rows above before it drops a table.
    if (hasGrowers)
        step.send ("DROP TABLE vinogradnik");

    return step.finish();
}

bool update_from_3_to_4()
{
    const char* const tag = "update_from_3_to_4";
    UpgradeStep step (tag, UpgradeStep::Kind::schema, 3);
    step.send (UpgradeStep::noForeignKeyChecks);

    Tools::addColumn (step, "racun", "fubprem", "int(11) DEFAULT '0'", "opombaplacila");
    Tools::addColumn (step, "racun", "sklic", "varchar(200) DEFAULT NULL", "fubprem");

    // The rates' flat-rate flag becomes their kind. The table keeps its rows:
    // document lines and vessels name rates that the standard ones below do
    // not replace.
    Tools::logDefinition (step, tag, "pred spreminjanjem: %s", "ddv");
    if (step.hasColumn ("ddv", "pavsal") && !step.hasColumn ("ddv", "tip"))
        step.send ("ALTER TABLE ddv RENAME COLUMN `pavsal` TO `tip`");
    else
        Tools::addColumn (step, "ddv", "tip", "int(11) NOT NULL DEFAULT '0'", "stopnja");
    Tools::logDefinition (step, tag, "po spreminjanju: %s", "ddv");

    const bool hasRegisters = step.hasColumn ("racun", "blagajna") && Tools::tableExists (step, "blagajna");

    step.beginRowChanges();

    // Every invoice names no premises until now.
    auto invoices = step.fetch (juce::String ("SELECT r.id AS id,r.leto AS leto,r.zaporedna AS zaporedna,")
                                + (hasRegisters ? "b.oznaka AS blagajna FROM racun AS r "
                                                  "LEFT JOIN blagajna AS b ON b.id=r.blagajna"
                                                : "'' AS blagajna FROM racun AS r"));
    for (auto* row : UpgradeStep::rowsOf (invoices.get()))
        step.send (
            "UPDATE racun SET sklic="
            + UpgradeStep::quoted (paymentReference (row->getIntAttribute ("leto"), row->getIntAttribute ("zaporedna"),
                                                     row->getStringAttribute ("blagajna")))
            + ",fubprem=1 WHERE id=" + Tools::number (row->getIntAttribute ("id")));

    // Every existing clause moves above the old maximum; the highest first, so
    // that no two share an id on the way.
    const auto highest = step.firstValue ("SELECT MAX(id) FROM ddv_klavzule");
    const int maximum = highest ? highest->getIntValue() : 0;
    if (maximum > 0)
        step.send ("UPDATE ddv_klavzule SET id=id+" + Tools::number (maximum) + " ORDER BY id DESC");

    step.send ("INSERT INTO ddv_klavzule(id,besedilo,active) VALUES (1," + UpgradeStep::quoted (TRANS ("ddv_klavzula1"))
               + ",1)");
    step.send ("INSERT INTO ddv_klavzule(id,besedilo,active) VALUES (2," + UpgradeStep::quoted (TRANS ("ddv_klavzula2"))
               + ",1)");

    for (const auto& r : standardRates)
        step.send ("INSERT INTO ddv (id,stopnja,opis,tip,active) VALUES (" + Tools::number (r.id) + "," + r.rate + ","
                   + UpgradeStep::quoted (juce::translate (r.textKey)) + "," + Tools::number (r.kind) + ","
                   + Tools::number (r.active)
                   + ") ON DUPLICATE KEY UPDATE stopnja=VALUES(stopnja),opis=VALUES(opis),tip=VALUES(tip),"
                     "active=VALUES(active)");

    // Other old rates stay for the lines that name them, but are no longer offered.
    step.send ("UPDATE ddv SET active=0 WHERE id NOT IN (1,3,4,5,6,7,9,10)");

    return step.finish();
}

bool update_from_4_to_5()
{
    UpgradeStep step ("update_from_4_to_5", UpgradeStep::Kind::schema, 4);
    step.send (UpgradeStep::noForeignKeyChecks);

    // Every vessel gets a typing column, whose variety key points at sorta.
    step.reshape ("posoda", posodaShape(), Others::drop);

    step.beginRowChanges();
    step.send ("UPDATE posoda SET tipizacija=1");
    return step.finish();
}

bool update_from_5_to_6()
{
    UpgradeStep step ("update_from_5_to_6", UpgradeStep::Kind::schema, 5);
    step.send (UpgradeStep::noForeignKeyChecks);

    step.send (createTrgatev);
    step.send (createAnaliza());
    step.send (createSredstvo);
    for (auto* table : {"sladkanje", "ciscenje", "kvasovke", "encimi", "zascita"})
        step.send (createTreatment (table, Treatment::withAmount));
    step.send (createTreatment ("filtracija", Treatment::filtration));
    step.send (createTreatment ("korekcija", Treatment::withAmount));
    step.send (createTreatment ("stabilizacija", Treatment::withAmount));
    step.send (createTreatment ("maceracija", Treatment::maceration));
    Tools::addColumn (step, "racun", "AcctSvcrRef", "TEXT CHARACTER SET utf8");

    step.beginRowChanges();
    for (const auto& d : detailTables)
    {
        step.send ("UPDATE opravilo SET tabela=" + UpgradeStep::quoted (d.table)
                   + " WHERE id=" + Tools::number (d.operation));
        if (d.operation == 14)
            step.send ("UPDATE opravilo SET active=0 WHERE id=15");
        if (d.operation == 21)
            step.send ("UPDATE opravilo SET active=0 WHERE id=22");
    }
    step.send ("INSERT INTO opravilo(id,ime,tabela,active) VALUES (28,'Maceracija','maceracija',1) "
               "ON DUPLICATE KEY UPDATE id=id");
    return step.finish();
}
