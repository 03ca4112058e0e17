#pragma once

#include "tests/support/TestDatabase.h"

#include <string>

/**
    A new database with a small winery in it: varieties, a plot, wines, two
    cellars with three vessels, agents, batches with a bottle model, two
    warehouses with lots, partners, and one journal row for each kind of
    operation (the ids below), each with its detail rows.
*/
struct JournalFixture
{
    JournalFixture();

    /** Adds a journal row (parents of its details must exist). */
    void journal (int id, int operation, const std::string& date, const std::string& note = {}, int user = 1);

    TestDatabase db;

    // Journal rows of the fixture.
    enum Row
    {
        typing = 2,
        harvest = 10,
        cellarWork = 11,
        sweetening = 12,
        fining = 13,
        yeasts = 14,
        enzymes = 15,
        protection = 16,
        filtration = 17,
        correction = 18,
        stabilisation = 19,
        maceration = 20,
        invoice = 21,
        transferNote = 22,
        receivedInvoice = 23,
        bottling = 24,
        transfer = 25,
        stockEntry = 26,
        articleMovement = 27,
        repacking = 28,
        loss = 29,
        vesselMoved = 30,
        reminder = 32,
        analysis = 33,
        dataTransfer = 34,
        analysisWithoutDecision = 35,
        dataTransferWithoutNote = 37,
        zeroMovement = 41,
        boughtGrapes = 43,
        harvestWithoutPlot = 44,
    };
};
