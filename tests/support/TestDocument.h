#pragma once

#include "TestRow.h"

/**
    A document of a test (a row of racun: invoice, receipt, delivery note and
    the others, by tip) and its lines (postavka). As with every builder of the
    kit, only the columns given are written; amounts and dates are given as
    SQL writes them.

        const int invoice = TestDocument (db).tip (0).status (30).leto (2024).kupec (20).insert();
        TestDocument::freeLine (db, invoice).kolicina ("2").cena ("10.00").ddv (7).insert();
*/
class TestDocument : public TestRow::Of<TestDocument>
{
public:
    explicit TestDocument (TestDatabase& db);

    TestDocument& id (int id);
    TestDocument& tip (int type);
    TestDocument& zaporedna (int number);
    TestDocument& status (int status);
    TestDocument& leto (int year);
    TestDocument& oznaka (const std::string& label);
    /** Where it was issued: the business premises and the cash register. */
    TestDocument& fubprem (int premises);
    TestDocument& blagajna (int cashRegister);
    /** The partner both billed and delivered to (kupecracun and kupecdostava). */
    TestDocument& kupec (int partner);
    TestDocument& kupecracun (int partner);
    TestDocument& metoda (int method);
    TestDocument& popust (double percent);
    TestDocument& nacinplacila (int paymentMethod);
    TestDocument& glavna (int journalRow);
    /** A date or time as SQL writes it, such as "2024-03-04 10:00:00". */
    TestDocument& datum (const std::string& when);
    TestDocument& datumopravila (const std::string& when);
    TestDocument& datumprejeto (const std::string& when);
    TestDocument& datumvalute (const std::string& when);

    class Line;

    /** A line of the document written by hand: article 1, ident and description
        "x", no discount, of that line kind (5 a free line). */
    static Line freeLine (TestDatabase& db, int racun, int tip = 5);
};

/** A line of a document: a row of postavka. */
class TestDocument::Line : public TestRow::Of<Line>
{
public:
    Line (TestDatabase& db, int racun);

    Line& id (int id);
    Line& tip (int kind);
    Line& artikel (int article);
    /** The stored lot (hramba) or vessel the line takes its goods from. */
    Line& link (int lotOrVessel);
    Line& ident (const std::string& text);
    Line& opis (const std::string& text);
    Line& kolicina (const std::string& quantity);
    Line& cena (const std::string& price);
    Line& popust (double percent);
    /** The VAT rate's id (ddv.id). */
    Line& ddv (int rate);
};
