#pragma once

#include "TestRow.h"

/**
    A partner of a test: a row of stranka with its name and the columns the
    test gives, named as the table names them; every other column keeps its
    default.

        const int buyer = TestPartner (db, "Vinoteka Koper").drzava (185).davcna ("12345678")
                              .tipdavka (1).tipstranke (8).insert();
*/
class TestPartner : public TestRow::Of<TestPartner>
{
public:
    TestPartner (TestDatabase& db, const std::string& ime);

    TestPartner& id (int id);
    TestPartner& dolgoime (const std::string& text);
    TestPartner& ulica (const std::string& text);
    TestPartner& hisnast (const std::string& text);
    TestPartner& naselje (const std::string& text);
    TestPartner& postnast (const std::string& text);
    TestPartner& postaime (const std::string& text);
    TestPartner& drzava (int id);
    /** The country of that code (drzava.kratica), looked up by the server. */
    TestPartner& drzava (const std::string& kratica);
    TestPartner& davcna (const std::string& text);
    TestPartner& maticna (const std::string& text);
    /** 1 registered for VAT, 0 not. */
    TestPartner& tipdavka (int kind);
    /** The kinds of partner, bits: 1 own side (the company, its users), 2 grower, 4 supplier,
        8 buyer, 16 consignment partner; 31 every kind. */
    TestPartner& tipstranke (int mask);
    TestPartner& rokplacila (int days);
    TestPartner& popust (double percent);
    TestPartner& active (int active = 1);
};
