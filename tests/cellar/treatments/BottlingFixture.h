#pragma once

#include "TreatmentsFixture.h"

#include "cellar/plan/PosodaRecord.h"
#include "cellar/treatments/serija.h"
#include "records/skladisce.h"

#include <string>

/** Batches, vessels with wine and warehouses over a new database: one
    cellar, the model "0,75" (0.75 l) and its batches, and no warehouse row
    installed for the bottling form unless a test installs one. */
class BottlingTest : public TreatmentsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** A vessel of cellar 1 with VAT rate 3 and a price; returns its id. */
    int addVessel (const std::string& label, double volumen = 1000, double cena = 2.5);
    int addWine (int variety, int letnik);
    void setStock (int vessel, int wine, const std::string& volumen);
    int addWarehouse (const std::string& ime, int konsig = 1);

    /** The vessel and the batch as their queries read them now. */
    posoda vessel (int id);
    serija batch (int id);
    skladisce warehouse (int id, int konsig = 1);

    /** The rows of a query, fields joined by ":" and rows by " ". */
    std::string text (const std::string& sql) { return db.text (sql); }
    int count (const std::string& table) { return db.count (table); }

    /** Makes the server refuse every statement of the event on the table. */
    void refuse (const std::string& table, const std::string& event) { db.refuse (table, event); }

    int rebula = 0, model075 = 0;
};
