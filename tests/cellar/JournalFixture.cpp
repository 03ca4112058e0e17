/*
 * Fills a new database with a small, fully known cellar: master data first, then journal rows of
 * many kinds with the detail rows that tell what was done. journal() writes the row in glavna and
 * the inserts after it point at that row by number. Outside the treatments loop these numbers are
 * written out in the SQL and must equal the constants given to journal(), so a changed constant
 * means changed inserts too. Tests compare whole texts built from these names and volumes, so
 * altering a value here can break them.
 */
#include "JournalFixture.h"

#include "tests/support/TestCellar.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestPartner.h"

// Uses the one date for both datum and dt, and puts user in the stranka column. An empty note is
// stored as NULL, not as an empty text. Date and note go between quotes exactly as given, so
// callers pass plain text without quotes.
void JournalFixture::journal (int id, int operation, const std::string& date, const std::string& note, int user)
{
    db.exec ("INSERT INTO glavna (id,opravilo,datum,dt,opomba,stranka,host) VALUES (" + std::to_string (id) + ","
             + std::to_string (operation) + ",'" + date + "','" + date + "',"
             + (note.empty() ? std::string ("NULL") : "'" + note + "'") + "," + std::to_string (user) + ",1)");
}

JournalFixture::JournalFixture()
{
    // Master data, parents first.
    TestCellar::Variety (db, "Sauvignon").id (10).okrajsano ("SB").barva (0).tip (1).insert();
    TestCellar::Variety (db, "Merlot").id (11).okrajsano ("ME").barva (0).tip (0).insert();
    db.exec ("INSERT INTO parcela (id,ime,drzava) VALUES (5,'Brje',185)");
    TestCellar::Wine (db).id (5).parcela (5).sorta (10).letnik (2017).insert();
    // The only wine here without a parcela; harvestWithoutPlot at the end depends on that NULL.
    TestCellar::Wine (db).id (6).sql ("parcela", "NULL").sorta (11).letnik (2016).insert();
    TestCellar (db, "Klet A").id (1).insert();
    TestCellar (db, "Klet B").id (2).insert();
    TestPartner (db, "Kupec d.o.o.").id (2).drzava (185).insert();
    TestPartner (db, "Dobavitelj Vinogradi").id (3).drzava (185).insert();
    TestPartner (db, "Konsignator Vinoteka").id (4).drzava (185).insert();
    TestPartner (db, "Janez").id (5).drzava (185).insert();
    db.exec ("INSERT INTO sredstvo (id,oznaka) VALUES (1,'SO2'),(2,'Bentonit'),(3,'Sladkor'),(4,'Kvasovke EC'),"
             "(5,'Encim P'),(6,'Filter'),(7,'Vinska kislina'),(8,'Hlad'),(9,'Encim M')");
    db.exec ("INSERT INTO model (id,oznaka,volumen) VALUES (2,'Bordo',0.75)");
    db.exec ("INSERT INTO serija (id,oznaka,letnik,sorta,model) VALUES (2,'A1',2017,10,2),(3,'B2',2016,11,2)");
    db.exec ("INSERT INTO skladisce (id,ime) VALUES (1,'Glavno'),(2,'Trgovina')");
    // The links 2 and 3 of the two wine articles match the serija ids above, so the names,
    // varieties and the 0.75 volume agree.
    db.exec ("INSERT INTO artikel (id,ime,link,tip) VALUES (2,'Sauvignon 0,75',2,2),(3,'Merlot 0,75',3,2),"
             "(4,'Karton',1,3)");
    db.exec ("INSERT INTO hramba (id,skladisce,artikel,stevilo) VALUES (1,1,2,100),(2,2,2,10),(3,1,4,50)");

    // Vessel 8 is typed Merlot 2016 on journal row 2.
    journal (typing, 34, "2017-02-01 09:00:00");
    db.exec ("INSERT INTO tipizacija (id,glavna,sorta,letnik,posoda,kvaliteta) VALUES (2,2,11,2016,8,3)");
    TestCellar::Vessel (db, "V7").id (7).klet (1).volumen (1000).tipizacija (1).insert();
    TestCellar::Vessel (db, "V8").id (8).klet (2).volumen (500).tipizacija (2).insert();
    TestCellar::Vessel (db, "V9").id (9).klet (1).volumen (1000).tipizacija (1).insert();

    journal (harvest, 1, "2017-03-01 10:00:00");
    db.exec ("INSERT INTO trgatev (glavna,vino,volumen) VALUES (10,5,1200.5)");
    // Differs on purpose from the 1200.5 in trgatev, so a text shows which of the two tables a
    // volume came from.
    db.exec ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) VALUES (10,7,5,1,900)");

    journal (cellarWork, 30, "2017-03-02 10:00:00");
    // The two volumes add up to the 0.3 that leaves vessel 8, but only in decimal: added as
    // doubles, 0.1 and 0.2 give slightly more than 0.3.
    db.exec ("INSERT INTO vinopravilo (glavna,posoda,volumen,vino) VALUES (11,8,0.1,NULL),(11,8,0.2,NULL)");
    db.exec ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) VALUES (11,8,6,2,0.3)");

    // These tables share the same five columns, so one insert statement serves them all; values is
    // pasted into it as written and must keep the column order.
    struct Treatment
    {
        int row;
        const char* table;
        const char* values; // sredstvo, kolicina, e_kolicina, volumen
    };
    const Treatment treatments[] = {
        {sweetening, "sladkanje", "3,2.5,2,500"},
        {fining, "ciscenje", "2,40,1,500"},
        {yeasts, "kvasovke", "4,20,1,300"},
        {enzymes, "encimi", "5,3.5,6,300"},
        {protection, "zascita", "1,30,12,450"},
        {correction, "korekcija", "7,1.5,11,200"},
        {stabilisation, "stabilizacija", "8,1,2,200"},
    };
    // Seven treatments take the days 3 to 9, one each, so the dates stay in row order and end
    // before the filtration on the 11th.
    int day = 3;
    for (auto& t : treatments)
    {
        journal (t.row, 30, "2017-03-" + std::string (day < 10 ? "0" : "") + std::to_string (day) + " 10:00:00");
        ++day;
        db.exec (std::string ("INSERT INTO ") + t.table + " (glavna,sredstvo,kolicina,e_kolicina,volumen) VALUES ("
                 + std::to_string (t.row) + "," + t.values + ")");
    }
    // A second sweetening of the same row is not described.
    db.exec ("INSERT INTO sladkanje (glavna,sredstvo,kolicina,e_kolicina,volumen) VALUES (12,3,9,2,100)");

    journal (filtration, 30, "2017-03-11 10:00:00");
    db.exec ("INSERT INTO filtracija (glavna,sredstvo,opis,volumen) VALUES (17,6,'grobo',450)");
    journal (maceration, 30, "2017-03-12 10:00:00");
    // Has an opis besides the two quantities, so it does not fit the treatments loop.
    db.exec ("INSERT INTO maceracija (glavna,sredstvo,kolicina,e_kolicina,opis,volumen) VALUES (20,9,2,1,'3 dni',800)");

    journal (invoice, 14, "2017-03-13 10:00:00");
    TestDocument (db).id (1).glavna (21).tip (0).oznaka ("R-1").kupecracun (2).insert();
    TestDocument::Line (db, 1).artikel (2).link (1).kolicina ("6").insert();
    // The 6 taken from lot 1 equals the quantity on the invoice line.
    db.exec ("INSERT INTO prenos (glavna,hramba,smer,kolicina) VALUES (21,1,2,6)");

    // Operation 17 is not in the catalogue of a new database, so this row has no entry under its
    // own operation.
    journal (transferNote, 17, "2017-03-14 10:00:00");
    TestDocument (db).id (2).glavna (22).tip (6).oznaka ("D-1").kupecracun (4).insert();
    journal (receivedInvoice, 21, "2017-03-15 10:00:00");
    TestDocument (db).id (3).glavna (23).tip (10).oznaka ("P-1").kupecracun (3).insert();

    journal (bottling, 11, "2017-03-16 10:00:00");
    // Series 2 uses the 0.75 model, so 600 pieces need 600 x 0.75 = 450, the volume that leaves
    // vessel 7 in the next insert.
    db.exec ("INSERT INTO steklenicenje (glavna,serija,skladisce,stevilo) VALUES (24,2,1,600)");
    db.exec ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) VALUES (24,7,5,2,450)");

    journal (transfer, 6, "2017-03-17 10:00:00");
    // The incoming side is stored before the outgoing one, so a text that starts with the source
    // vessel cannot simply follow the insert order.
    db.exec ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) VALUES (25,9,5,1,300),(25,7,5,2,300)");

    journal (stockEntry, 26, "2017-03-18 10:00:00");
    db.exec ("INSERT INTO starovino (glavna,vino,volumen) VALUES (26,5,100)");

    journal (articleMovement, 29, "2017-03-19 10:00:00");
    // 12 pieces of article 2 go from lot 1 to lot 2, which lie in different warehouses; the third
    // movement, of lot 3, has the count 0.
    db.exec ("INSERT INTO prenos (glavna,hramba,smer,kolicina) VALUES (27,2,1,12),(27,1,2,12),(27,3,2,0)");

    journal (repacking, 20, "2017-03-20 10:00:00");
    db.exec ("INSERT INTO prepakiranje (glavna,artprej,artpo,sklprej,sklpo) VALUES (28,2,3,1,1)");

    // Operation 6 names pretok in the catalogue, while this row's detail is in kalo. The text
    // therefore has to be found through the detail tables, not through the row's own operation.
    journal (loss, 6, "2017-03-21 10:00:00", "izhlapevanje");
    db.exec ("INSERT INTO kalo (glavna,vino,volumen) VALUES (29,5,2.5)");

    journal (vesselMoved, 18, "2017-03-22 10:00:00");
    db.exec ("INSERT INTO prenosposode (glavna,posoda,klet,smer,oznaka) VALUES (30,7,1,1,'V7')");

    journal (reminder, 35, "2017-03-23 10:00:00");
    // The two invoices carry no journal row of their own. Only the opomin points at row 32, and
    // opominpostavke leads from it to both, so they must exist first.
    TestDocument (db).id (4).tip (0).oznaka ("R-9").kupecracun (2).insert();
    TestDocument (db).id (5).tip (0).oznaka ("R-10").kupecracun (2).insert();
    db.exec ("INSERT INTO opomin (id,glavna,oznaka) VALUES (1,32,'O-7')");
    db.exec ("INSERT INTO opominpostavke (opomin,racun) VALUES (1,4),(1,5)");

    journal (analysis, 6, "2017-03-24 10:00:00");
    db.exec ("INSERT INTO analiza (glavna,odlocba) VALUES (33,'ustrezno')");
    journal (analysisWithoutDecision, 6, "2017-03-25 10:00:00");
    db.exec ("INSERT INTO analiza (glavna,odlocba) VALUES (35,NULL)");

    // No detail rows follow, so the note is the only thing that tells these two rows apart besides
    // the date.
    journal (dataTransfer, 37, "2017-03-26 10:00:00", "Prenos iz stare baze");
    journal (dataTransferWithoutNote, 37, "2017-03-27 10:00:00");

    journal (zeroMovement, 29, "2017-03-28 10:00:00");
    // The only article movement of this row has the count 0, while the kalo row beside it has a
    // real volume.
    db.exec ("INSERT INTO prenos (glavna,hramba,smer,kolicina) VALUES (41,1,2,0)");
    db.exec ("INSERT INTO kalo (glavna,vino,volumen) VALUES (41,5,1)");

    journal (boughtGrapes, 21, "2017-03-29 10:00:00");
    TestDocument (db).id (6).glavna (43).tip (10).oznaka ("P-43").kupecracun (3).insert();
    TestDocument::Line (db, 6).artikel (2).link (1).kolicina ("1").insert();
    // Hangs on the same journal row as the received invoice, so one row has both a document and a
    // harvest to tell.
    db.exec ("INSERT INTO trgatev (glavna,vino,volumen) VALUES (43,5,800)");

    journal (harvestWithoutPlot, 1, "2017-03-30 10:00:00");
    db.exec ("INSERT INTO trgatev (glavna,vino,volumen) VALUES (44,6,50)");
}
