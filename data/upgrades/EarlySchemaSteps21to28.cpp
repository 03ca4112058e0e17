/*
 * Seven steps take a database from version 21 to 28, each ending in the result of finish(). The
 * larger ones keep to one order: new tables and columns, then the rows that fill them, and last
 * the removal of columns whose values have been carried over. The step from 25 to 26 gives vessels
 * rows in the typing table, and the one from 26 to 27 makes article movements and document lines
 * point at stored lots. Both read old values before they overwrite or drop them, so their
 * statements can't be reordered freely.
 */
#include "EarlySchemaSteps.h"

#include "UpgradeStep.h"
#include "UpgradeStepTools.h"

// How these steps work on this server: see EarlySchemaSteps2to6.cpp.

namespace
{
    using Tools = UpgradeStepTools;
    using Others = UpgradeStep::OtherColumns;

    // The name and the table go into the SQL unescaped, so they must hold no quote; the callers
    // pass plain literals. An operation whose id exists keeps its row, which lets a step run
    // again.
    juce::String operationRow (int id, const char* name, const char* table)
    {
        return "INSERT INTO opravilo(id,ime,tabela,active) VALUES(" + juce::String (id) + ",'" + name + "','" + table
               + "',1) ON DUPLICATE KEY UPDATE id=id";
    }

    //==============================================================================
    const char* const createOpomin =
        "CREATE TABLE IF NOT EXISTS `opomin` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "`glavna` int(11) NOT NULL DEFAULT '1', `oznaka` text, `stroski` double DEFAULT NULL, "
        "`datum` datetime DEFAULT NULL, `rok` datetime DEFAULT NULL, `opomba1` text, `opomba2` text, "
        "CONSTRAINT `opomin_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    // Ties one opomin row to one racun row, and is sent after createOpomin because it refers to
    // that table.
    const char* const createOpominpostavke =
        "CREATE TABLE IF NOT EXISTS `opominpostavke` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "`opomin` int(11) NOT NULL DEFAULT '1', `racun` int(11) NOT NULL DEFAULT '1', `znesek` double DEFAULT NULL, "
        "`placano` double DEFAULT NULL, "
        "CONSTRAINT `opominpostavke_ibfk_1` FOREIGN KEY (`opomin`) REFERENCES `opomin` (`id`) ON UPDATE CASCADE, "
        "CONSTRAINT `opominpostavke_ibfk_2` FOREIGN KEY (`racun`) REFERENCES `racun` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    // The vessel column has no foreign key here, while posoda gets one to this table in
    // update_from_25_to_26, so the two tables don't bind each other in both directions.
    const char* const createTipizacija =
        "CREATE TABLE IF NOT EXISTS `tipizacija` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "`glavna` int(11) NOT NULL DEFAULT '1', `sorta` int(11) NOT NULL DEFAULT '1', `letnik` int(11) DEFAULT NULL, "
        "`posoda` int(11) DEFAULT NULL, "
        "CONSTRAINT `tipizacija_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`) ON UPDATE CASCADE, "
        "CONSTRAINT `tipizacija_ibfk_2` FOREIGN KEY (`sorta`) REFERENCES `sorta` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    const char* const createPrenosposode =
        "CREATE TABLE IF NOT EXISTS `prenosposode` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "`glavna` int(11) NOT NULL DEFAULT '1', `posoda` int(11) DEFAULT NULL, `klet` int(11) DEFAULT NULL, "
        "`smer` int(11) DEFAULT NULL, `oznaka` text, `volumen` double DEFAULT NULL, `cena` double DEFAULT NULL, "
        "`tip` int(11) DEFAULT NULL, "
        "CONSTRAINT `prenosposode_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`) ON UPDATE CASCADE, "
        "CONSTRAINT `prenosposode_ibfk_2` FOREIGN KEY (`posoda`) REFERENCES `posoda` (`id`) ON UPDATE CASCADE, "
        "CONSTRAINT `prenosposode_ibfk_3` FOREIGN KEY (`klet`) REFERENCES `klet` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    const char* const createKosovnica =
        "CREATE TABLE IF NOT EXISTS `kosovnica` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "`glavna` int(11) NOT NULL DEFAULT '1', `active` int(11) NOT NULL DEFAULT '1', "
        "CONSTRAINT `kosovnica_ibfk_1` FOREIGN KEY (`glavna`) REFERENCES `glavna` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    // The quantity has no default, so an insert has to give it, while the two references fall back
    // to row 1.
    const char* const createPkosovnica =
        "CREATE TABLE IF NOT EXISTS `pkosovnica` (`id` int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "`kosovnica` int(11) NOT NULL DEFAULT '1', `artikel` int(11) NOT NULL DEFAULT '1', `stevilo` double NOT NULL, "
        "CONSTRAINT `pkosovnica_ibfk_1` FOREIGN KEY (`kosovnica`) REFERENCES `kosovnica` (`id`) ON UPDATE CASCADE, "
        "CONSTRAINT `pkosovnica_ibfk_2` FOREIGN KEY (`artikel`) REFERENCES `artikel` (`id`) ON UPDATE CASCADE"
        ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

    // What prenos looks like once update_from_26_to_27 is done with it. The columns skladisce and
    // artikel are not listed, and that is what removes them, so hramba must hold its lot before
    // this shape is applied.
    UpgradeStep::TableShape prenosShape()
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"glavna", "int(11) DEFAULT NULL", {}},
                 {"hramba", "int(11) NOT NULL", {}},
                 {"smer", "int(11) NOT NULL", {}},
                 {"kolicina", "double NOT NULL", {}}},
                {},
                {{"prenos_ibfk_1", "glavna", "glavna", false}, {"prenos_ibfk_2", "hramba", "hramba", false}}};
    }

    // As this shape is applied with Others::drop, a column left out of the list is lost with its
    // values. Here that is meant for skladisce alone, whose value has moved to link by then.
    UpgradeStep::TableShape postavkaShape()
    {
        return {{{"id", "int(11) NOT NULL AUTO_INCREMENT", {}},
                 {"racun", "int(11) NOT NULL", {}},
                 {"tip", "int(11) DEFAULT '1'", {}},
                 {"artikel", "int(11) NOT NULL", {}},
                 {"link", "int(11)", {}},
                 {"ident", "tinytext", {}},
                 {"opis", "text", {}},
                 {"kolicina", "double DEFAULT NULL", {}},
                 {"enota", "varchar(10) DEFAULT NULL", {}},
                 {"cena", "double DEFAULT NULL", {}},
                 {"popust", "double DEFAULT NULL", {}},
                 {"ddv", "int(11) DEFAULT NULL", {}}},
                {},
                {{"postavka_ibfk_1", "racun", "racun", true},
                 {"postavka_ibfk_2", "artikel", "artikel", true},
                 {"postavka_ibfk_3", "ddv", "ddv", true}}};
    }

    /** Adds an empty, inactive stored lot for every warehouse and article pair
        that the rows of `source` name and no lot has yet. */
    juce::String missingLotsOf (const juce::String& source, const juce::String& condition)
    {
        // The condition lands between WHERE and the next test, so it must be empty or end with
        // AND. DISTINCT makes three rows with warehouse 2 and article 7 add one lot, and NOT
        // EXISTS adds none where that pair has a lot, so a second run inserts nothing. Rows
        // without a warehouse or an article are passed over.
        return "INSERT INTO hramba(skladisce,artikel,stevilo,active) SELECT DISTINCT p.skladisce,p.artikel,0,0 FROM "
               + source + " AS p WHERE " + condition
               + " p.skladisce IS NOT NULL AND p.artikel IS NOT NULL AND NOT EXISTS (SELECT 1 FROM hramba AS h "
                 "WHERE h.skladisce=p.skladisce AND h.artikel=p.artikel)";
    }

    /** The stored lot of a row's warehouse and article; the first when an older
        program left two. */
    const char* const lotOfRow =
        "(SELECT MIN(h.id) FROM hramba AS h WHERE h.skladisce=p.skladisce AND h.artikel=p.artikel)";
} // namespace

//==============================================================================
bool update_from_21_to_22()
{
    UpgradeStep step ("update_from_21_to_22", UpgradeStep::Kind::schema, 21);
    // Fixed values set by id: the step gives the same result however often it runs, and an id this
    // database lacks matches no row and stops nothing.
    step.beginRowChanges();
    step.send ("UPDATE drzava SET eu=1 WHERE id=185");
    step.send ("UPDATE drzava SET eu=1 WHERE id=92");
    step.send ("UPDATE drzava SET ime='MAKEDONIJA' WHERE id=133");
    step.send ("UPDATE drzava SET ime='" + Tools::utf8 ("ČEŠKA") + "' WHERE id=53");
    step.send ("UPDATE drzava SET ime='ZDA' WHERE id=215");
    step.send ("UPDATE drzava SET ime='VELIKA BRITANIJA' WHERE id=74");
    return step.finish();
}

bool update_from_22_to_23()
{
    UpgradeStep step ("update_from_22_to_23", UpgradeStep::Kind::schema, 22);
    step.send (UpgradeStep::noForeignKeyChecks);
    // Adding the column puts its default 1 into the existing rows as well. The update below then
    // sets those to 0, so that only documents made later get 1.
    Tools::addColumn (step, "racun", "metoda", "int(11) DEFAULT '1'", "sklic");

    // Documents made before keep the method they were computed with.
    step.beginRowChanges();
    step.send ("UPDATE racun SET metoda=0");
    return step.finish();
}

bool update_from_23_to_24()
{
    UpgradeStep step ("update_from_23_to_24", UpgradeStep::Kind::schema, 23);
    step.beginRowChanges();
    step.send ("UPDATE nacinplacila SET furs=1 WHERE id=1");
    return step.finish();
}

bool update_from_24_to_25()
{
    UpgradeStep step ("update_from_24_to_25", UpgradeStep::Kind::schema, 24);
    step.beginRowChanges();
    // The copy has to come before the clearing, or both columns would end up NULL. For the same
    // reason the two belong to one set of row changes: a run repeated after the second statement
    // would copy NULL over the order numbers. Kinds from 10 up are moved; a document of kind 9
    // keeps its dobavnica.
    step.send ("UPDATE racun SET narocilnica=dobavnica WHERE tip>9");
    step.send ("UPDATE racun SET dobavnica=NULL WHERE tip>9");
    return step.finish();
}

bool update_from_25_to_26()
{
    const char* const tag = "update_from_25_to_26";
    UpgradeStep step (tag, UpgradeStep::Kind::schema, 25);
    // This step depends on the checks being off: the new key on posoda.tipizacija is set while the
    // column still holds variety ids, and typing 1 is inserted with glavna 0.
    step.send (UpgradeStep::noForeignKeyChecks);

    step.send (createOpomin);
    step.send (createOpominpostavke);
    step.send (createTipizacija);
    step.send (createPrenosposode);

    // A vessel's typing key points at the typing table instead of the varieties;
    // the values follow below.
    Tools::setForeignKeys (step, "posoda",
                           {{"posoda_ibfk_1", "klet", "klet", true},
                            {"posoda_ibfk_2", "ddv", "ddv", true},
                            {"posoda_ibfk_3", "tipizacija", "tipizacija", true}});
    Tools::logDefinition (step, tag, "po spreminjanju: %s", "posoda");

    step.beginRowChanges();
    step.send (operationRow (34, "Tipizacija", "tipizacija"));
    step.send (operationRow (35, "Opomin", "opomin"));

    // Typing 1 stands for no typing, whatever ids an earlier stopped run used.
    step.send ("INSERT INTO tipizacija(id,glavna,sorta,letnik,posoda) VALUES(1,0,1,0,0) ON DUPLICATE KEY UPDATE id=id");

    // A vessel holding a variety above 1 that has received wine gets a typing:
    // the journal row of its last incoming movement (a movement's id is its
    // journal row until version 35), the variety, the oldest vintage in stock.
    step.send (
        "INSERT INTO tipizacija(glavna,sorta,letnik,posoda) SELECT MAX(pretok.id),posoda.tipizacija,"
        "(SELECT MIN(vino.letnik) FROM zaloga LEFT JOIN vino ON vino.id=zaloga.vino WHERE zaloga.volumen>0 AND "
        "zaloga.posoda=posoda.id),posoda.id FROM pretok LEFT JOIN posoda ON posoda.id=pretok.posoda WHERE smer=1 "
        "AND posoda.tipizacija>1 GROUP BY pretok.posoda");
    // Here the column changes its meaning from variety to typing. Say vessel 12 held variety 5 and
    // its incoming movements were 40 and 57: the insert above made a typing with glavna 57, sorta
    // 5 and posoda 12, and the vessel now takes that row's id, the lowest if there are several. It
    // must not run twice on the same data, as a second pass would take the typing id for a
    // variety.
    step.send (
        "UPDATE posoda SET tipizacija=(SELECT MIN(t.id) FROM tipizacija AS t WHERE t.sorta=posoda.tipizacija AND "
        "t.posoda=posoda.id)");
    // link2 was a copy of the vessel's old value, so it is taken again, and only after the vessels
    // have their typing ids.
    step.send ("UPDATE artikel SET link2=IFNULL((SELECT posoda.tipizacija FROM posoda WHERE posoda.id=artikel.link),0) "
               "WHERE artikel.tip=4");
    return step.finish();
}

bool update_from_26_to_27()
{
    UpgradeStep step ("update_from_26_to_27", UpgradeStep::Kind::schema, 26);
    step.send (UpgradeStep::noForeignKeyChecks);

    step.send (createKosovnica);
    step.send (createPkosovnica);
    Tools::addColumn (step, "hramba", "kosovnica", "int(11) DEFAULT '0'", "artikel");
    // Existing movements hold 0 here, the server's implicit value for a NOT NULL integer, until
    // the update below names their lot.
    Tools::addColumn (step, "prenos", "hramba", "int(11) NOT NULL", "glavna");
    Tools::addColumn (step, "postavka", "link", "int(11)", "artikel");

    // The old warehouse and article columns go only at the end, once their
    // values are carried over; a run after that finds nothing to carry.
    const bool movementsToCarry = step.hasColumn ("prenos", "skladisce") && step.hasColumn ("prenos", "artikel");
    // One column is enough to ask for, because postavka keeps its artikel; prenos loses both, and
    // the lot lookup reads both.
    const bool linesToCarry = step.hasColumn ("postavka", "skladisce");

    step.beginRowChanges();
    // The first two updates settle kinds other than 0 and 1 by the tax number, and the third takes
    // kind 1 from partners without one. Kind 7 with an empty davcna becomes 0, kind 7 with
    // "12345678" becomes 1, and kind 1 with an empty davcna becomes 0. A partner of kind 0 keeps
    // it even with a number.
    step.send ("UPDATE stranka SET tipdavka=0 WHERE tipdavka!=0 AND tipdavka!=1 AND length(davcna)<1");
    step.send ("UPDATE stranka SET tipdavka=1 WHERE tipdavka!=0 AND tipdavka!=1 AND length(davcna)>0");
    step.send ("UPDATE stranka SET tipdavka=0 WHERE tipdavka=1 AND length(davcna)<1");

    step.send ("INSERT INTO kosovnica(id,glavna,active) VALUES(1,1,0) ON DUPLICATE KEY UPDATE id=id");
    // Lots already there are set to 0. Those that missingLotsOf adds further down don't name this
    // column and get 0 from its default.
    step.send ("UPDATE hramba SET kosovnica=0");
    step.send (operationRow (36, "Kosovnica", "kosovnica"));

    if (movementsToCarry)
    {
        // The missing lots come first, since the lookup finds nothing for a pair without one. For
        // a movement with warehouse 2 and article 7 that has no lot, the insert adds one, say 31,
        // with quantity 0 and inactive, and the update then writes 31 into hramba.
        step.send (missingLotsOf ("prenos", {}));
        step.send (juce::String ("UPDATE prenos AS p SET p.hramba=") + lotOfRow);
    }

    if (linesToCarry)
    {
        // Has to run before the lots are added: a line of kind 2 or 3 with warehouse 0 would
        // otherwise get a lot in warehouse 0 instead of warehouse 1.
        step.send ("UPDATE postavka SET skladisce=1 WHERE skladisce=0 AND tip IN (2,3)");
        step.send (missingLotsOf ("postavka", "p.tip IN (2,3) AND"));
        // Lines of kinds 2 and 3 name their stored lot, the others keep the old value.
        step.send (juce::String ("UPDATE postavka AS p SET p.link=CASE WHEN p.tip IN (2,3) THEN ") + lotOfRow
                   + " ELSE p.skladisce END");
    }

    // Each commits the rows above before it changes its table.
    step.reshape ("prenos", prenosShape(), Others::drop);
    // If the step stops here, prenos already has its new shape and the rows are stored, but the
    // version is still 26. The next run finds no movements to carry, works out the line links
    // again from skladisce, which is still there, and comes back to this point. The guarded
    // inserts above make that repeat possible.
    step.reshape ("postavka", postavkaShape(), Others::drop);
    return step.finish();
}

bool update_from_27_to_28()
{
    UpgradeStep step ("update_from_27_to_28", UpgradeStep::Kind::schema, 27);
    // A rate of 0 exists already from update_from_18_to_19 with kind 6; kind 7 tells this one
    // apart. The insert would add a second copy if repeated, so it counts on being stored together
    // with version 28.
    step.beginRowChanges();
    step.send ("INSERT INTO ddv(stopnja,opis,tip,active) VALUES(0,'Oprostitve',7,1)");
    return step.finish();
}
