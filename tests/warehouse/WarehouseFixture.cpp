/*
 * Puts warehouses, articles and lots straight into the tables with SQL, so tests start from known
 * rows without going through the forms. Text is pasted between quotes as it comes, so callers
 * double an apostrophe: O''Brienu is stored as O'Brienu.
 */
#include "WarehouseFixture.h"

int WarehouseTest::addWarehouse (const std::string& ime, int konsig, int active)
{
    db.exec ("INSERT INTO skladisce(ime,konsig,active) VALUES('" + ime + "'," + std::to_string (konsig) + ","
             + std::to_string (active) + ")");
    return std::stoi (db.value ("SELECT MAX(id) FROM skladisce"));
}

int WarehouseTest::addArticle (const std::string& ime, int tip, int link, int enota, int active, int parent)
{
    db.exec ("INSERT INTO artikel(ime,link,link2,cena,ddv,enota,tip,parent,datumkreiranja,active) VALUES('" + ime + "',"
             + std::to_string (link) + ",0,12.5,7," + std::to_string (enota) + "," + std::to_string (tip) + ","
             + std::to_string (parent) + ",NOW()," + std::to_string (active) + ")");
    return std::stoi (db.value ("SELECT MAX(id) FROM artikel"));
}

int WarehouseTest::addLot (int artikel, int skladisce, const std::string& stevilo, const std::string& kosovnica,
                           int active, int id)
{
    // The id column and its value are added under the same condition, which keeps both lists
    // equally long.
    db.exec ("INSERT INTO hramba(" + std::string (id > 0 ? "id," : "")
             + "artikel,skladisce,kosovnica,stevilo,pozx,pozy,pozz,active) VALUES("
             + (id > 0 ? std::to_string (id) + "," : "") + std::to_string (artikel) + "," + std::to_string (skladisce)
             + "," + kosovnica + "," + stevilo + ",100,200,3," + std::to_string (active) + ")");
    // A given id is returned unchanged, because MAX(id) names another row when a higher id is
    // already stored.
    return id > 0 ? id : std::stoi (db.value ("SELECT MAX(id) FROM hramba"));
}
