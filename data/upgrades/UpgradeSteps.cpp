#include "UpgradeSteps.h"

#include "UpgradeStep.h"

#include "data/schema/DatabaseSchema.h"
#include "data/values/PaymentReference.h"
#include "data/settings/SettingsStore.h"
#include "data/upgrades/UpgradeSettingKeys.h"

/*  How these steps work on this server.

    The steps up to version 34 were first written for a server with another SQL
    dialect, where a table was rebuilt by moving it aside, creating it anew,
    copying the rows and dropping the old one. Here a table keeps its rows and
    the foreign keys of other tables point at it by name through a RENAME, so
    that sequence would either lose the rows (when the new definition is
    refused) or leave other tables' keys pointing at the dropped copy. Every
    rebuild is therefore one ALTER TABLE in place (UpgradeStep::reshape) that
    reaches the same columns, indexes and keys.

    Order inside a step: table changes first, then the row changes in one
    transaction, then only the dropping of columns whose contents have been
    carried over, then the version row. Foreign-key checks are off for the
    step's connection, as the old statements had them off around the rebuilds;
    rows of old databases were never checked against their keys.
*/

namespace
{
    using Shape = UpgradeStep::TableShape;
    using Others = UpgradeStep::OtherColumns;

    //==============================================================================
    const char* const createBanka =
        "CREATE TABLE IF NOT EXISTS `banka` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "`stranka` int(11) NOT NULL DEFAULT '1', `swift` varchar(64) NOT NULL, `active` int(11) NOT NULL DEFAULT '1', "
        "CONSTRAINT `banka_ibfk_1` FOREIGN KEY (`stranka`) REFERENCES `stranka` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    const char* const createIban =
        "CREATE TABLE IF NOT EXISTS `iban` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "`stranka` int(11) NOT NULL DEFAULT '1', `banka` int(11) NOT NULL DEFAULT '1', `iban` varchar(64) NOT NULL, "
        "`active` int(11) NOT NULL DEFAULT '1', "
        "CONSTRAINT `iban_ibfk_1` FOREIGN KEY (`stranka`) REFERENCES `stranka` (`id`) ON UPDATE CASCADE, "
        "CONSTRAINT `iban_ibfk_2` FOREIGN KEY (`banka`) REFERENCES `banka` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    const char* const createBizpisek =
        "CREATE TABLE IF NOT EXISTS `bizpisek` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, `oznaka` text, "
        "`datum` datetime DEFAULT NULL, `datumuvoza` datetime DEFAULT NULL, `iban` int(11) DEFAULT 1, "
        "CONSTRAINT `bizpisek_ibfk_1` FOREIGN KEY (`iban`) REFERENCES `iban` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    // The first form of the transactions, with the constraint names it was made with.
    const char* const createTransakcija =
        "CREATE TABLE IF NOT EXISTS `transakcija` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "`bizpisek` int(11) NOT NULL DEFAULT '1', `racun` int(11) NOT NULL DEFAULT '1', `oznaka` varchar(64), "
        "`dobro` double NOT NULL DEFAULT '0', `breme` double NOT NULL DEFAULT '0', "
        "CONSTRAINT `bransakcija_ibfk_1` FOREIGN KEY (`bizpisek`) REFERENCES `bizpisek` (`id`) ON UPDATE CASCADE, "
        "CONSTRAINT `bransakcija_ibfk_2` FOREIGN KEY (`racun`) REFERENCES `racun` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    const char* const createPrepakiranje =
        "CREATE TABLE IF NOT EXISTS `prepakiranje` (\n"
        "  `id` int(11) NOT NULL AUTO_INCREMENT,\n"
        "  `glavna` int(11) NOT NULL DEFAULT '1',\n"
        "  `artprej` int(11) DEFAULT '1',\n"
        "  `artpo` int(11) DEFAULT '1',\n"
        "  `sklprej` int(11) DEFAULT '1',\n"
        "  `sklpo` int(11) DEFAULT '1',\n"
        "  `stprej` int(11) NOT NULL DEFAULT '0',\n"
        "  `stpo` int(11) NOT NULL DEFAULT '0',\n"
        "  PRIMARY KEY (`id`),\n"
        "  KEY `glavna` (`glavna`),\n"
        "  KEY `artprej` (`artprej`),\n"
        "  KEY `artpo` (`artpo`),\n"
        "  KEY `sklprej` (`sklprej`),\n"
        "  KEY `sklpo` (`sklpo`),\n"
        "  CONSTRAINT `prepakiranje_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`) ON UPDATE CASCADE,\n"
        "  CONSTRAINT `prepakiranje_ibfk_2` FOREIGN KEY (`artprej`) REFERENCES `artikel` (`id`),\n"
        "  CONSTRAINT `prepakiranje_ibfk_3` FOREIGN KEY (`artpo`) REFERENCES `artikel` (`id`),\n"
        "  CONSTRAINT `prepakiranje_ibfk_4` FOREIGN KEY (`sklprej`) REFERENCES `skladisce` (`id`),\n"
        "  CONSTRAINT `prepakiranje_ibfk_5` FOREIGN KEY (`sklpo`) REFERENCES `skladisce` (`id`)\n"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    const char* const createHost = "CREATE TABLE IF NOT EXISTS `host` (\n"
                                   "  `id` int(11) NOT NULL AUTO_INCREMENT,\n"
                                   "  `hostname` varchar(256) DEFAULT '',\n"
                                   "  `address` varchar(256) DEFAULT '',\n"
                                   "  `hash` varchar(256) DEFAULT '',\n"
                                   "  `active` tinyint(1) NOT NULL DEFAULT '1',\n"
                                   "  PRIMARY KEY (`id`),\n"
                                   "  KEY `hash` (`hash`)\n"
                                   ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    //==============================================================================
    Shape strankaShape()
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"ime", "varchar(100) NOT NULL", {}},
                 {"dolgoime", "text", {}},
                 {"ulica", "varchar(128) DEFAULT NULL", {}},
                 {"hisnast", "varchar(32) DEFAULT NULL", {}},
                 {"hisnastdod", "varchar(8) DEFAULT NULL", {}},
                 {"naselje", "varchar(128) DEFAULT NULL", {}},
                 {"postnast", "varchar(128) DEFAULT NULL", {}},
                 {"postaime", "varchar(128) DEFAULT NULL", {}},
                 {"drzava", "int(11) NOT NULL", {}},
                 {"telefon", "varchar(20) DEFAULT NULL", {}},
                 {"telefon2", "varchar(20) DEFAULT NULL", {}},
                 {"mobi", "varchar(30) DEFAULT NULL", {}},
                 {"faks", "varchar(20) DEFAULT NULL", {}},
                 {"email", "varchar(256) DEFAULT NULL", {}},
                 {"web", "varchar(256) DEFAULT NULL", {}},
                 {"rokplacila", "int(11) DEFAULT '0'", {}},
                 {"popust", "double DEFAULT '0'", {}},
                 {"davcna", "varchar(20) DEFAULT NULL", {}},
                 {"tipdavka", "int(11) DEFAULT NULL", {}},
                 {"tipstranke", "int(11) DEFAULT NULL", {}},
                 {"maticna", "varchar(20) DEFAULT NULL", {}},
                 {"iban", "int(11) DEFAULT 1", "iban_nov"},
                 {"kmgmid", "varchar(64) DEFAULT NULL", {}},
                 {"gln", "varchar(64) DEFAULT NULL", {}},
                 {"active", "int(11) NOT NULL DEFAULT '1'", {}}},
                {},
                {{"stranka_ibfk_1", "drzava", "drzava", true}, {"stranka_ibfk_2", "iban", "iban", true}}};
    }

    Shape transakcijaShape (bool optionalInvoice)
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"bizpisek", "int(11) NOT NULL DEFAULT '1'", {}},
                 {"racun", optionalInvoice ? "int(11) DEFAULT NULL" : "int(11) NOT NULL DEFAULT '0'", {}},
                 {"oznaka", "varchar(256)", {}},
                 {"datum", "datetime DEFAULT NULL", {}},
                 {"sklic", "varchar(128)", {}},
                 {"dobro", "double NOT NULL DEFAULT '0'", {}},
                 {"breme", "double NOT NULL DEFAULT '0'", {}},
                 {"iban", "int(11) DEFAULT 1", {}},
                 {"active", "int(11) NOT NULL DEFAULT '1'", {}}},
                {},
                {{"transakcija_ibfk_1", "iban", "iban", true},
                 {"transakcija_ibfk_2", "bizpisek", "bizpisek", true},
                 {"transakcija_ibfk_3", "racun", "racun", true}}};
    }

    Shape tipizacijaShape()
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"glavna", "int(11) NOT NULL DEFAULT '1'", {}},
                 {"sorta", "int(11) NOT NULL DEFAULT '1'", {}},
                 {"letnik", "int(11) DEFAULT NULL", {}},
                 {"posoda", "int(11) DEFAULT NULL", {}},
                 {"kvaliteta", "int(11) NOT NULL DEFAULT '2'", {}},
                 {"active", "int(11) NOT NULL DEFAULT '1'", {}}},
                {},
                {{"tipizacija_ibfk_1", "glavna", "glavna", true},
                 {"tipizacija_ibfk_2", "sorta", "sorta", true},
                 {"tipizacija_ibfk_3", "kvaliteta", "kvaliteta", true}}};
    }

    Shape parcelaShape()
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"ime", "varchar(35) NOT NULL", {}},
                 {"vinogradnik", "int(11) DEFAULT NULL", {}},
                 {"gerkpid", "text DEFAULT NULL", {}},
                 {"drzava", "int(11) DEFAULT NULL", {}},
                 {"active", "int(11) NOT NULL DEFAULT '1'", {}}},
                {},
                {{"parcela_ibfk_1", "vinogradnik", "stranka", true}, {"parcela_ibfk_2", "drzava", "drzava", true}}};
    }

    Shape opominShape()
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"glavna", "int(11) NOT NULL DEFAULT '1'", {}},
                 {"oznaka", "varchar(256) DEFAULT NULL", {}},
                 {"stroski", "double DEFAULT NULL", {}},
                 {"obresti", "double DEFAULT '0'", {}},
                 {"datum", "datetime DEFAULT NULL", {}},
                 {"rok", "datetime DEFAULT NULL", {}},
                 {"opomba1", "longtext", {}},
                 {"opomba2", "longtext", {}}},
                {{"glavna", "glavna"}},
                {{"opomin_ibfk_1", "glavna", "glavna", false}}};
    }

    Shape pretokShape()
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"glavna", "int(11) NOT NULL DEFAULT '1'", {}},
                 {"posoda", "int(11) NOT NULL", {}},
                 {"vino", "int(11) NOT NULL", {}},
                 {"smer", "int(11) NOT NULL", {}},
                 {"volumen", "double NOT NULL", {}},
                 {"active", "tinyint(1) NOT NULL DEFAULT '1'", {}}},
                {{"glavna", "glavna"}, {"posoda", "posoda"}, {"vino", "vino"}},
                {{"pretok_ibfk_1", "glavna", "glavna", true},
                 {"pretok_ibfk_2", "posoda", "posoda", false},
                 {"pretok_ibfk_3", "vino", "vino", false}}};
    }

    Shape glavnaShape()
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"opravilo", "int(11) NOT NULL", {}},
                 {"datum", "datetime NOT NULL", {}},
                 {"dt", "datetime NOT NULL", {}},
                 {"opomba", "text", {}},
                 {"stranka", "int(11) DEFAULT '1'", {}},
                 {"host", "int(11) DEFAULT '1'", {}}},
                {{"opravilo", "opravilo"}, {"stranka", "stranka"}, {"host", "host"}},
                {{"glavna_ibfk_1", "opravilo", "opravilo", true},
                 {"glavna_ibfk_2", "stranka", "stranka", true},
                 {"glavna_ibfk_3", "host", "host", true}}};
    }

    //==============================================================================
    /** The accounts of a partner: the list cut at every "*" (an empty list gives
        none, empty pieces stay), then the single account when there is one. */
    juce::StringArray accountsOf (const juce::String& list, const juce::String& single)
    {
        juce::StringArray accounts;
        if (list.isNotEmpty())
            accounts.addTokens (list, "*", {});
        if (single.isNotEmpty())
            accounts.add (single);
        return accounts;
    }

    /** Makes the generic variety of that name active, or adds it; its id, or -1
        when the step stopped. */
    int ensureVariety (UpgradeStep& step, const juce::String& name, const juce::String& shortName, int colour, int kind)
    {
        const auto found =
            step.firstValue ("SELECT id FROM sorta WHERE sorta=" + UpgradeStep::quoted (name) + " ORDER BY id LIMIT 1");
        if (step.hasStopped())
            return -1;

        const int id = found ? found->getIntValue() : 0;
        if (id > 0)
            return step.send ("UPDATE sorta SET active=1 WHERE id=" + juce::String (id)) ? id : -1;

        if (!step.send ("INSERT INTO sorta(sorta,okrajsano,barva,tip,active) VALUES(" + UpgradeStep::quoted (name) + ","
                        + UpgradeStep::quoted (shortName) + "," + juce::String (colour) + "," + juce::String (kind)
                        + ",1)"))
            return -1;

        return step.insertedId();
    }

    /** The journal date of a document operation taken from its invoice, where
        the invoice has one; a journal row without it keeps its date. */
    juce::String journalDateFromInvoice (int operation, const char* invoiceColumn)
    {
        const juce::String column (invoiceColumn);
        return "UPDATE glavna SET datum=COALESCE((SELECT r." + column
               + " FROM racun AS r WHERE r.glavna=glavna.id AND r." + column
               + " IS NOT NULL ORDER BY r.id LIMIT 1),datum) WHERE opravilo=" + juce::String (operation);
    }
    /** A foreign key on one column that points at the journal's id. */
    struct JournalKey
    {
        juce::String table, name, column;
    };

    /** The foreign keys that point at the journal in a new database, read
        from its schema. */
    std::vector<JournalKey> journalKeysOfANewDatabase()
    {
        std::vector<JournalKey> keys;
        for (const auto& statement : DatabaseSchema::statements())
        {
            if (!statement.trimStart().startsWithIgnoreCase ("CREATE TABLE"))
                continue;
            const auto table = DatabaseSchema::tableNameOf (statement);
            for (const auto& line : juce::StringArray::fromLines (statement))
            {
                const auto text = line.trim();
                if (!text.startsWith ("CONSTRAINT `") || !text.contains ("REFERENCES `glavna` (`id`)"))
                    continue;
                const auto name =
                    text.fromFirstOccurrenceOf ("`", false, false).upToFirstOccurrenceOf ("`", false, false);
                const auto column = text.fromFirstOccurrenceOf ("FOREIGN KEY (`", false, false)
                                        .upToFirstOccurrenceOf ("`", false, false);
                keys.push_back ({table, name, column});
            }
        }
        return keys;
    }
} // namespace

//==============================================================================
bool update_from_28_to_29()
{
    UpgradeStep step ("update_from_28_to_29", UpgradeStep::Kind::schema, 28);
    step.send (UpgradeStep::noForeignKeyChecks);

    step.send (createBanka);
    step.send (createIban);
    // The partner's new account reference; the name `iban` is taken by the
    // old account text until the end of the step.
    step.send ("ALTER TABLE stranka ADD COLUMN IF NOT EXISTS `iban_nov` int(11) DEFAULT 1");
    step.send (createBizpisek);
    step.send (createTransakcija);

    step.beginRowChanges();
    step.send ("INSERT INTO banka(id,stranka,swift,active) VALUES(1,1,'12345678',0) ON DUPLICATE KEY UPDATE id=id");
    step.send (
        "INSERT INTO iban(id,stranka,banka,iban,active) VALUES(1,1,1,'12345678',0) ON DUPLICATE KEY UPDATE id=id");
    step.send (
        "INSERT INTO banka(stranka,swift,active) SELECT 1,TRIM(s.swift),1 FROM stranka AS s "
        "WHERE s.swift IS NOT NULL AND LENGTH(TRIM(s.swift))>0 "
        "AND NOT EXISTS (SELECT 1 FROM banka AS b WHERE b.swift=TRIM(s.swift) AND b.id>1) GROUP BY TRIM(s.swift)");

    auto partners = step.fetch ("SELECT id,IBAN,allIBAN,swift FROM stranka WHERE (allIBAN IS NOT NULL and "
                                "LENGTH(allIBAN)>0) OR (IBAN IS NOT NULL AND  LENGTH(IBAN)>0)");
    for (auto* row : UpgradeStep::rowsOf (partners.get()))
    {
        const auto id = juce::String (row->getIntAttribute ("id"));
        auto swift = row->getStringAttribute ("swift").trim();
        if (swift.isEmpty())
            swift = "12345678";

        for (const auto& account :
             accountsOf (row->getStringAttribute ("allIBAN").trim(), row->getStringAttribute ("IBAN").trim()))
        {
            // An account the partner already has is not added twice.
            step.send ("INSERT INTO iban(stranka,banka,iban,active) SELECT " + id
                       + ",COALESCE((SELECT MIN(id) FROM banka WHERE swift=" + UpgradeStep::quoted (swift) + "),1),"
                       + UpgradeStep::quoted (account) + ",1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM iban WHERE iban="
                       + UpgradeStep::quoted (account) + " AND stranka=" + id + ")");
        }
    }

    // A partner's account is its own row of its single IBAN (another partner
    // with the same text keeps its own), or account 1 without one.
    step.send ("UPDATE stranka AS s SET s.iban_nov=CASE WHEN s.IBAN IS NULL OR LENGTH(TRIM(s.IBAN))<1 THEN 1 "
               "ELSE COALESCE((SELECT MIN(i.id) FROM iban AS i WHERE i.stranka=s.id AND i.iban=TRIM(s.IBAN)),1) END");

    step.send ("INSERT INTO bizpisek(id,oznaka,datum,datumuvoza,iban) "
               "VALUES(1,'','2016-01-01 12:00:00','2016-01-01 12:00:00',1) ON DUPLICATE KEY UPDATE id=id");

    step.reshape ("stranka", strankaShape(), Others::drop);
    return step.finish();
}

bool update_from_29_to_30()
{
    UpgradeStep step ("update_from_29_to_30", UpgradeStep::Kind::schema, 29);
    step.send (UpgradeStep::noForeignKeyChecks);
    step.reshape ("transakcija", transakcijaShape (false), Others::drop);

    step.beginRowChanges();
    step.send ("UPDATE iban SET iban='' WHERE id=1");
    step.send ("UPDATE banka SET swift='' WHERE id=1");

    auto accounts = step.fetch ("SELECT id,iban FROM iban");
    for (auto* row : UpgradeStep::rowsOf (accounts.get()))
        step.send ("UPDATE iban SET iban=" + UpgradeStep::quoted (cleanIBAN (row->getStringAttribute ("iban")))
                   + " WHERE id=" + juce::String (row->getIntAttribute ("id")));

    step.send ("UPDATE transakcija SET sklic='' WHERE sklic IS NULL");
    return step.finish();
}

bool update_from_30_to_31()
{
    // Kit ids 0 and 1 both stand for "no bill of materials".
    const juce::String kitLots =
        "SELECT h.id FROM hramba AS h LEFT JOIN artikel AS a ON a.id=h.artikel WHERE h.kosovnica>1 AND a.tip=2";

    UpgradeStep step ("update_from_30_to_31", UpgradeStep::Kind::schema, 30);
    step.send (UpgradeStep::noForeignKeyChecks);
    step.beginRowChanges();
    step.send ("INSERT INTO pkosovnica(artikel,stevilo,kosovnica) SELECT a.id,1,h.kosovnica FROM hramba AS h "
               "LEFT JOIN artikel AS a ON a.id=h.artikel WHERE h.kosovnica>1 AND a.tip=2");
    step.send ("INSERT INTO artikel(ime,link,link2,cena,ddv,enota,parent,tip,datumkreiranja,active) "
               "SELECT CONCAT('Novo ',a.ime),h.id,-1999,a.cena,a.ddv,a.enota,a.parent,3,a.datumkreiranja,a.active "
               "FROM hramba AS h LEFT JOIN artikel AS a ON a.id=h.artikel WHERE h.kosovnica>1 AND a.tip=2");
    step.send ("UPDATE hramba SET artikel=(SELECT MIN(id) FROM artikel WHERE link=hramba.id AND link2=-1999) "
               "WHERE hramba.id IN ("
               + kitLots + ")");
    step.send ("UPDATE postavka SET artikel=(SELECT a.id FROM postavka AS p LEFT JOIN hramba AS h ON h.id=p.link "
               "LEFT JOIN artikel AS a ON a.id=h.artikel WHERE p.id=postavka.id) WHERE postavka.id IN (SELECT p.id "
               "FROM postavka AS p LEFT JOIN hramba AS h ON h.id=p.link LEFT JOIN artikel AS a ON a.id=p.artikel "
               "WHERE h.kosovnica>1 AND a.tip=2)");
    return step.finish();
}

bool update_from_31_to_32()
{
    const juce::String white ("Belo"), red (juce::CharPointer_UTF8 ("Rde\xc4\x8d"
                                                                    "e"));

    UpgradeStep step ("update_from_31_to_32", UpgradeStep::Kind::schema, 31);
    step.send (UpgradeStep::noForeignKeyChecks);
    step.reshape ("tipizacija", tipizacijaShape(), Others::drop);
    // A plot that was deleted before stays deleted.
    step.reshape ("parcela", parcelaShape(), Others::drop);

    step.beginRowChanges();
    step.send ("UPDATE parcela SET drzava=185");
    const int whiteId = ensureVariety (step, white, "BEL", 16777011, 1);
    const int redId = ensureVariety (step, red, "RDE", 13369344, 0);

    // Only ids of committed rows are remembered.
    return step.finishWithSettings ({{UpgradeSettingKeys::beloBrezOznakeId, whiteId},
                                     {UpgradeSettingKeys::beloBrezOznakeSorta, white},
                                     {UpgradeSettingKeys::rdeceBrezOznakeId, redId},
                                     {UpgradeSettingKeys::rdeceBrezOznakeSorta, red}});
}

bool update_from_32_to_33()
{
    UpgradeStep step ("update_from_32_to_33", UpgradeStep::Kind::schema, 32);
    step.send (UpgradeStep::noForeignKeyChecks);

    // The stored definition of the vessels, read from the server's catalogue,
    // with every varchar(4) column widened to varchar(128) and otherwise kept.
    auto columns = step.fetch ("SELECT COLUMN_NAME AS name,IS_NULLABLE AS nullable,COLUMN_DEFAULT AS def,"
                               "CHARACTER_SET_NAME AS cs,COLLATION_NAME AS coll FROM information_schema.COLUMNS "
                               "WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='posoda' AND COLUMN_TYPE='varchar(4)' "
                               "ORDER BY ORDINAL_POSITION");
    const auto hasTable = step.firstValue ("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                           "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='posoda'");
    if (!step.hasStopped() && (!hasTable || hasTable->getIntValue() == 0))
        step.stop ("ERROR: no definition of table posoda");

    juce::StringArray widened;
    for (auto* column : UpgradeStep::rowsOf (columns.get()))
    {
        auto definition = "MODIFY " + UpgradeStep::identifier (column->getStringAttribute ("name")) + " varchar(128)";
        if (column->getStringAttribute ("cs").isNotEmpty())
            definition << " CHARACTER SET " << column->getStringAttribute ("cs") << " COLLATE "
                       << column->getStringAttribute ("coll");
        definition << (column->getStringAttribute ("nullable") == "NO" ? " NOT NULL" : " NULL");
        // information_schema gives the default as the expression it is ("NULL", a quoted text, a number).
        if (column->getStringAttribute ("def").isNotEmpty())
            definition << " DEFAULT " << column->getStringAttribute ("def");
        widened.add (definition);
    }
    if (!widened.isEmpty())
    {
        step.log ("po spreminjanju: " + widened.joinIntoString (", "));
        step.send ("ALTER TABLE posoda " + widened.joinIntoString (", "));
    }

    step.beginRowChanges();
    step.send ("INSERT INTO opravilo(id,ime,tabela,active) VALUES(37,'Prenos podatkov','glavna',1) "
               "ON DUPLICATE KEY UPDATE id=id");
    return step.finish();
}

bool update_from_33_to_34()
{
    UpgradeStep step ("update_from_33_to_34", UpgradeStep::Kind::schema, 33);
    step.send (UpgradeStep::noForeignKeyChecks);
    step.reshape ("transakcija", transakcijaShape (true), Others::drop);

    step.beginRowChanges();
    step.send ("UPDATE transakcija SET racun=NULL WHERE racun=0");
    return step.finish();
}

bool update_from_34_to_35()
{
    UpgradeStep step ("update_from_34_to_35", UpgradeStep::Kind::schema, 34);
    step.send (UpgradeStep::noForeignKeyChecks);
    step.reshape ("opomin", opominShape(), Others::drop);

    // The old `id` of a movement holds its journal row: it becomes `glavna`,
    // and the movements are numbered anew in their stored order.
    if (!step.hasColumn ("pretok", "glavna") && !step.hasStopped())
    {
        const auto primary =
            step.firstValue ("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE "
                             "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='pretok' AND INDEX_NAME='PRIMARY'");
        const bool hasPrimaryKey = primary && primary->getIntValue() > 0;
        step.send (juce::String ("ALTER TABLE pretok ") + (hasPrimaryKey ? "DROP PRIMARY KEY, " : "")
                   + "CHANGE COLUMN `id` `glavna` int(11) NOT NULL DEFAULT '1', "
                     "ADD COLUMN `id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST");
    }
    step.reshape ("pretok", pretokShape(), Others::drop);

    step.beginRowChanges();
    step.send ("UPDATE opravilo SET active=0 WHERE id=17");
    step.send ("UPDATE opravilo SET active=0 WHERE id=19");
    step.send ("UPDATE opravilo SET active=0 WHERE id=20");
    step.send ("UPDATE opravilo SET active=0 WHERE id=24");
    return step.finish();
}

bool update_from_35_to_36()
{
    UpgradeStep step ("update_from_35_to_36", UpgradeStep::Kind::schema, 35);
    step.send (UpgradeStep::noForeignKeyChecks);
    step.send (createPrepakiranje);

    step.beginRowChanges();
    step.send ("UPDATE opravilo SET active=1 WHERE id=20");
    return step.finish();
}

bool update_from_36_to_37()
{
    UpgradeStep step ("update_from_36_to_37", UpgradeStep::Kind::schema, 36);
    // The keys that point at the journal are re-created below while old rows
    // (such as typing 1 with journal row 0) do not satisfy them.
    step.send (UpgradeStep::noForeignKeyChecks);
    step.send (createHost);

    // Every foreign key that points at the journal comes back under its old
    // name on its old column, without a referential action. The keys a new
    // database has come back too where their table and column are there
    // already: a run cut off between dropping a key and adding it again left
    // it missing, and no list read from the database would name it.
    auto constraints = step.fetch ("SELECT table_name,constraint_name,column_name FROM "
                                   "information_schema.key_column_usage WHERE "
                                   "constraint_schema = database() AND referenced_table_name ='glavna' AND "
                                   "referenced_column_name ='id'");
    if (constraints == nullptr)
        return step.stop ("ERROR: ni dobilo constraints, posodobitev ni uspela");

    struct Found
    {
        JournalKey key;
        bool present;
    };
    std::vector<Found> keys;
    for (auto* row : UpgradeStep::rowsOf (constraints.get()))
        keys.push_back ({{row->getStringAttribute ("table_name"), row->getStringAttribute ("constraint_name"),
                          row->getStringAttribute ("column_name")},
                         true});
    for (const auto& k : journalKeysOfANewDatabase())
    {
        const bool known = std::any_of (keys.begin(), keys.end(),
                                        [&] (const Found& f)
                                        {
                                            return f.key.table.equalsIgnoreCase (k.table)
                                                   && (f.key.name.equalsIgnoreCase (k.name)
                                                       || f.key.column.equalsIgnoreCase (k.column));
                                        });
        if (!known && step.hasColumn (k.table, k.column))
        {
            step.log ("the key " + k.name + " of table " + k.table + " is missing, it is added again");
            keys.push_back ({k, false});
        }
    }
    if (step.hasStopped())
        return step.finish();

    for (const auto& [key, present] : keys)
    {
        if (present
            && !step.send ("ALTER TABLE " + UpgradeStep::identifier (key.table) + " DROP FOREIGN KEY "
                           + UpgradeStep::identifier (key.name)))
            return step.stop ("ERROR: brisanje constraint " + key.name + " v tabeli " + key.table
                              + " ni uspelo! Prekinimo posodabljanje");

        if (!step.send ("ALTER TABLE " + UpgradeStep::identifier (key.table) + " ADD CONSTRAINT "
                        + UpgradeStep::identifier (key.name) + " FOREIGN KEY (" + UpgradeStep::identifier (key.column)
                        + ") REFERENCES `glavna`(`id`)"))
            return step.stop ("ERROR: dodajanje constraint " + key.name + " v tabelo " + key.table
                              + " ni uspelo! Prekinimo posodabljanje");
    }

    // The journal names its author; until the partners are found the name stays.
    const bool authorsByName = step.hasColumn ("glavna", "mostrel");
    step.reshape ("glavna", glavnaShape(), Others::keep);

    step.beginRowChanges();
    step.send ("INSERT INTO host(id,hostname,address,hash,active) VALUES(1,'neznan','0.0.0.0','',0) "
               "ON DUPLICATE KEY UPDATE id=id");

    if (authorsByName)
    {
        // Authors that no partner bears become inactive partners; a journal row
        // without an author keeps partner 1 and makes no nameless partner.
        auto authors = step.fetch ("SELECT DISTINCT(mostrel) AS ime FROM glavna LEFT JOIN stranka ON "
                                   "stranka.ime=glavna.mostrel WHERE stranka.id IS NULL AND glavna.mostrel<>''");
        for (auto* row : UpgradeStep::rowsOf (authors.get()))
        {
            const auto name = UpgradeStep::quoted (row->getStringAttribute ("ime"));
            step.send (
                "INSERT INTO stranka(ime,dolgoime,ulica,hisnast,hisnastdod,naselje,postnast,postaime,drzava,"
                "telefon,telefon2,mobi,faks,email,web,davcna,tipdavka,tipstranke,maticna,kmgmid,gln,active) VALUES ("
                + name + "," + name + ",'','','','','','',185,'','','','','','','',0,1,'','','',0)");
        }

        step.send ("UPDATE glavna AS t SET t.dt=t.datum,t.stranka=IFNULL((SELECT MIN(id) FROM stranka WHERE "
                   "ime=t.mostrel),1),t.host=1");
    }

    step.send (journalDateFromInvoice (14, "datumopravila"));
    step.send (journalDateFromInvoice (22, "datumopravila"));
    step.send (journalDateFromInvoice (15, "datum"));
    step.send (journalDateFromInvoice (17, "datum"));
    step.send (journalDateFromInvoice (33, "datum"));
    step.send (journalDateFromInvoice (21, "datumprejeto"));
    step.send (journalDateFromInvoice (32, "datumprejeto"));

    // Only now, with the authors carried over, do the old columns go.
    step.reshape ("glavna", glavnaShape(), Others::drop);
    return step.finish();
}

bool update_from_37_to_38()
{
    UpgradeStep step ("update_from_37_to_38", UpgradeStep::Kind::schema, 37);
    // Lists and reports choose documents by year and by VAT date, whose column
    // follows the type; without these keys each of them reads every document.
    step.send ("ALTER TABLE racun ADD KEY IF NOT EXISTS `leto` (`leto`), ADD KEY IF NOT EXISTS `tip_datumopravila` "
               "(`tip`,`datumopravila`), ADD KEY IF NOT EXISTS `tip_datumprejeto` (`tip`,`datumprejeto`), ADD KEY IF "
               "NOT EXISTS `tip_datum` (`tip`,`datum`)");
    // A batch's history finds its journal rows by its wines, by the batch and
    // by the stored holdings that document lines take from.
    for (const char* table : {"kalo", "starovino", "vinopravilo"})
        step.send ("ALTER TABLE " + UpgradeStep::identifier (table) + " ADD KEY IF NOT EXISTS `vino` (`vino`)");
    step.send ("ALTER TABLE steklenicenje ADD KEY IF NOT EXISTS `serija` (`serija`)");
    step.send ("ALTER TABLE postavka ADD KEY IF NOT EXISTS `link` (`link`)");
    return step.finish();
}

bool update_from_38_to_39()
{
    UpgradeStep step ("update_from_38_to_39", UpgradeStep::Kind::schema, 38);
    // A statement is found again by its account and label within the period it
    // covers, an entry by the bank's own reference of it. Rows stored before
    // have no reference and the statement's single date; the import finds them
    // by booking date, amount, direction and payment reference instead.
    step.send ("ALTER TABLE bizpisek ADD COLUMN IF NOT EXISTS `oddatum` datetime DEFAULT NULL, ADD COLUMN IF NOT "
               "EXISTS `dodatum` datetime DEFAULT NULL, ADD KEY IF NOT EXISTS `oznaka` (`oznaka`(64))");
    step.send ("ALTER TABLE transakcija ADD COLUMN IF NOT EXISTS `refbanke` varchar(128) DEFAULT NULL");
    // Every entry of a statement looks up its counter-party's account, bank
    // and partner; without these keys each lookup reads the whole table.
    step.send ("ALTER TABLE iban ADD KEY IF NOT EXISTS `iban` (`iban`)");
    step.send ("ALTER TABLE banka ADD KEY IF NOT EXISTS `swift` (`swift`)");
    step.send ("ALTER TABLE stranka ADD KEY IF NOT EXISTS `ime` (`ime`)");
    return step.finish();
}

bool update_from_39_to_40()
{
    UpgradeStep step ("update_from_39_to_40", UpgradeStep::Kind::schema, 39);
    // The movements' old key on their first column came through their rebuild
    // at version 35 and now doubles the primary key; a new database lacks it.
    step.send ("ALTER TABLE pretok DROP INDEX IF EXISTS `id`");
    return step.finish();
}

bool update_from_40_to_41()
{
    UpgradeStep step ("update_from_40_to_41", UpgradeStep::Kind::schema, 40);
    // The page of its statement an entry came on keeps two equal entries of
    // two pages apart when the pages come in separate imports; the document
    // whose payment the user refused keeps the offer from asking again.
    step.send ("ALTER TABLE transakcija ADD COLUMN IF NOT EXISTS `stran` int(11) DEFAULT NULL, ADD COLUMN IF NOT "
               "EXISTS `zavrnjeno` int(11) DEFAULT NULL");
    return step.finish();
}
