/*
 * Runs preveriBlagajnoInProstor over a table of register and premises ids and checks its result
 * together with the message box it shows. A box is expected only when a row is missing and a
 * parent component was passed; without a parent the failure is reported by the result alone.
 */
#include "data/session/MySQLtoXml.h"
#include "records/preveriBlagajnoInProstor.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// Premises 2 and register 5 are current; premises 1 and register 4 are
// deleted or superseded rows, which still count.
TEST (RegisterAndPremisesCheck, findsBothRowsOrNamesTheMissingOneWhenItHasAParent)
{
    TestDatabase db;
    db.exec ("INSERT INTO fubprem(id,taxnumber,oznakapp,active) VALUES(1,'12345678','PP1',0),(2,'12345678','PP1',1)");
    db.exec ("INSERT INTO blagajna(id,oznaka,opis,prostor,active) VALUES(4,'B1','',1,0),(5,'B2','',2,1)");
    // Passed in some of the cases and replaced by null in the others, so both ways of calling are
    // covered.
    MySQLtoXml callersData;

    struct Case
    {
        const char* what;
        int registerId, premisesId;
        bool withParent, callersConnection;
        bool found;
        const char* shown; // nullptr: no box
    };
    // Id 9 exists in neither table, and register 0 means that none was chosen. The premises take
    // precedence: with both rows missing only ERROR.MAIN.002 appears.
    const Case cases[] = {
        {"both current rows", 5, 2, true, false, true, nullptr},
        {"deleted rows count", 4, 1, true, true, true, nullptr},
        {"a register from other premises still counts", 4, 2, true, false, true, nullptr},
        {"register missing", 9, 2, true, false, false, "ERROR.MAIN.007"},
        {"register not chosen", 0, 2, true, true, false, "ERROR.MAIN.007"},
        {"premises missing", 5, 9, true, false, false, "ERROR.MAIN.002"},
        {"both missing: only the premises", 9, 9, true, true, false, "ERROR.MAIN.002"},
        {"without a parent", 9, 9, false, false, false, nullptr},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Created anew for each case, so the list of dialogs starts empty and shown[0] belongs to
        // this case.
        ScriptedDialogs dialogs;
        juce::Component parent;
        EXPECT_EQ (preveriBlagajnoInProstor (c.registerId, c.premisesId, c.callersConnection ? &callersData : nullptr,
                                             c.withParent ? &parent : nullptr),
                   c.found);

        const auto& shown = dialogs.getShown();
        // Fatal, because shown[0] is read below.
        ASSERT_EQ (shown.size(), c.shown != nullptr ? 1u : 0u);
        if (c.shown != nullptr)
        {
            EXPECT_EQ (shown[0].kind, DialogScript::Kind::message);
            EXPECT_EQ (shown[0].iconKind, 2);
            EXPECT_EQ (shown[0].title, "Napaka");
            EXPECT_EQ (shown[0].text, c.shown);
        }
    }
}
