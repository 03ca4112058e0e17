#include "OperationsFixture.h"

#include "tests/support/PostingRollback.h"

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
