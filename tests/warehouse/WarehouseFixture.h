#pragma once

#include "tests/partners/PartnerFixture.h"

/** Stored lots, articles and warehouses over a new database; the test's own
    connection (db) stands for another workstation. */
class WarehouseTest : public PartnerTest
{
protected:
    /** Inserts a warehouse; returns its id. */
    int addWarehouse (const std::string& ime, int konsig = 1, int active = 1);

    /** Inserts an article with parent 1 unless told; returns its id. */
    int addArticle (const std::string& ime, int tip, int link = 1, int enota = 32, int active = 1, int parent = 1);

    /** Inserts a lot; an id of 0 lets the database choose it; "NULL" literals may stand for numbers. */
    int addLot (int artikel, int skladisce, const std::string& stevilo = "10", const std::string& kosovnica = "0",
                int active = 1, int id = 0);
};
