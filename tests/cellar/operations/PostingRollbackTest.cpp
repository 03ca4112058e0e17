#include "OperationsFixture.h"

#include "cellar/plan/PlanSettingKeys.h"
#include "tests/support/PostingRollback.h"

#include "data/session/LockedSection.h"
#include "data/settings/SettingsStore.h"

#include <functional>

using OperationPostings = OperationsTest;

// Each cellar operation, with its treatments and analysis, refused at its
// first, middle and last row and stopped before its commit, leaves its tables
// as they were and posts once afterwards.
TEST_F (OperationPostings, eachIsStoredWholeOrNotAtAll)
{
    TableLocks locks;
    KletnaOperacija::addLockTables (locks);
    const auto tables = PostingRollback::written (locks);

    KletnaOperacija* editor = nullptr;
    auto opening = [&] (Filled operation) { return [this, &editor, operation] { editor = openFilled (operation); }; };
    auto post = [&] { return editor->post(); };

    const PostingRollback::Case cases[] = {
        {"harvest", tables, opening (Filled::harvest), post},
        {"transfer", tables, opening (Filled::transfer), post},
        {"cellar work", tables, opening (Filled::cellarWork), post},
    };

    for (auto& c : cases)
    {
        PostingRollback::check (data.db, c);
        if (window != nullptr)
            window->closeMW();
        pump();
    }
}

// The next harvest or cellar work starts from the price and VAT rate of the
// last one that happened: a refused row or a refused commit leaves them.
TEST_F (OperationPostings, theRememberedPriceAndVatChangeOnlyWithAPostingThatHappened)
{
    auto& settings = SettingsStore::current();
    struct Case
    {
        const char* name;
        Filled operation;
        SettingKey priceKey;
        const char* table; // the operation's own row, refused
    };
    const Case cases[] = {
        {"harvest", Filled::harvest, PlanSettingKeys::trgatevCenamosta, "trgatev"},
        {"cellar work", Filled::cellarWork, PlanSettingKeys::odprtoAddArtikelCenaizdelka, "vinopravilo"},
    };
    struct Refusal
    {
        const char* name;
        std::function<void (const Case&)> arrange;
        std::function<void (const Case&)> restore;
    };
    const Refusal refusals[] = {
        {"a row refused", [&] (const Case& c) { data.refuse (c.table, "INSERT"); },
         [&] (const Case& c) { data.db.exec (std::string ("DROP TRIGGER refuse_") + c.table + "_INSERT"); }},
        {"the commit refused",
         [] (const Case&) { LockedSection::watchCommitsForTesting ([] (SQLtoXml&) { return false; }); },
         [] (const Case&) { LockedSection::watchCommitsForTesting ({}); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        settings.setValue (c.priceKey, 2.5);
        settings.setValue (PlanSettingKeys::odprtoAddArtikelDdvizdelka, 1);
        auto remembered = [&]
        {
            return juce::String (settings.getDoubleValue (c.priceKey)) + "/"
                   + juce::String (settings.getIntValue (PlanSettingKeys::odprtoAddArtikelDdvizdelka));
        };

        for (const auto& r : refusals)
        {
            SCOPED_TRACE (r.name);
            auto* editor = openFilled (c.operation);
            ASSERT_NE (editor, nullptr);
            editor->cena = "7";
            r.arrange (c);
            EXPECT_FALSE (pressOk());
            r.restore (c);
            EXPECT_EQ (remembered(), "2.5/1");
            window->closeMW();
            pump();
        }

        auto* editor = openFilled (c.operation);
        ASSERT_NE (editor, nullptr);
        editor->cena = "7";
        ASSERT_TRUE (pressOk()) << lastError();
        EXPECT_EQ (remembered(), "7/3");
    }
}
