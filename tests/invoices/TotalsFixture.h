#pragma once

#include "tests/invoices/DocumentWindow.h"
#include "tests/partners/PartnersFixture.h"
#include "tests/support/TestDocument.h"

#include <string>

/** The seeded VAT rates (7 at 22 %, 3 at 9.5 %, 4 at 8 %, 6 of kind 4, 5 of
    kind 5, 11 of kind 6) and clauses 1, 2 and 4 on a fresh database, with
    documents and lines written by the test's own connection. */
class TotalsTest : public PartnersTest
{
protected:
    int lastId() { return std::stoi (db.value ("SELECT LAST_INSERT_ID()")); }

    /** Stores a document head; popust as typed. */
    int addDocument (int tip, int metoda, const std::string& popust = "0")
    {
        return TestDocument (db).tip (tip).metoda (metoda).sql ("popust", popust).status (10).insert();
    }

    /** Stores a line of a document; quantity, price and discount as typed. */
    int addLine (int racun, const std::string& kolicina, const std::string& cena, const std::string& popust, int ddv,
                 int artikel = 1)
    {
        return TestDocument::freeLine (db, racun)
            .artikel (artikel)
            .kolicina (kolicina)
            .cena (cena)
            .sql ("popust", popust)
            .ddv (ddv)
            .insert();
    }

    /** A document window over a stored document with its head and line grid. */
    static std::unique_ptr<DocumentWindow> openDocument (int id, int tip, int metoda, const juce::String& popust = "0")
    {
        auto window = std::make_unique<DocumentWindow> (id);
        window->head.tip = tip;
        window->head.metoda = metoda;
        window->head.popust = Decimal::fromText (popust);
        window->addLineGrid();
        return window;
    }

    /** The grid's row of a stored line. */
    static juce::XmlElement* rowOfLine (PregledBazePostavka& grid, int lineId)
    {
        for (auto* row : grid.getRows())
            if (row->getIntAttribute ("id") == lineId)
                return row;
        return nullptr;
    }
};
