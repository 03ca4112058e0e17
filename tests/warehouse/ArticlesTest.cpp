/*
 * Covers how a stored article is looked up, when it counts as inactive, and how a screen receives
 * a chosen one. findArtikel answers with a signed id: positive for an active row, negative when
 * the matches are all inactive, 0 for no match. ArticleOwner stands in for a screen and shows that
 * a pick passed by pointer ends in the overridable setIDN.
 */
#include "WarehouseFixture.h"

#include "data/session/SQLtoXml.h"
#include "warehouse/ArtikelListener.h"
#include "warehouse/ArtikelLookup.h"

namespace
{
    artikel article (const char* ime, int tip = 3, int link = 1, int enota = 32)
    {
        artikel a;
        a.ime = juce::String::fromUTF8 (ime);
        a.tip.id = tip;
        a.link = link;
        a.enota.id = enota;
        return a;
    }

    /** A screen that takes articles, counting the picks its override sees. */
    class ArticleOwner : public ArtikelListener
    {
    public:
        using ArtikelListener::setIDN;
        void setIDN (const artikel& a, int which) override
        {
            ArtikelListener::setIDN (a, which);
            ++picks;
        }
        int picks = 0;
    };
} // namespace

using Articles = WarehouseTest;

TEST_F (Articles, anArticleIsFoundByItsIdentityActiveFirstThenTheLowestId)
{
    const int onlyInactive = addArticle ("Kozarec", 3, 1, 32, 0);
    const int quoted = addArticle ("Vino \"Zlato\" d''Or", 3); // SQL doubles the quote
    addArticle ("Zaboj", 3, 1, 34, 0);                         // an older version, below the current one
    const int current = addArticle ("Zaboj", 3, 1, 34, 1);
    const int firstInactive = addArticle ("Karton", 3, 1, 35, 0);
    addArticle ("Karton", 3, 1, 35, 0);
    addArticle ("Tuje", 3, 1, 32, 1, 0);

    struct Case
    {
        artikel wanted;
        int found;
    };
    // Zaboj has an inactive row with a lower id, yet the active one wins. Karton has two inactive
    // rows, so the lower id comes back negated. The next three differ from Kozarec in one field
    // each and find nothing.
    const Case cases[] = {
        {article ("Kozarec"), -onlyInactive},
        {article ("Vino \"Zlato\" d'Or"), quoted},
        {article ("Zaboj", 3, 1, 34), current},
        {article ("Karton", 3, 1, 35), -firstInactive},
        {article ("Kozarec", 2), 0},
        {article ("Kozarec", 3, 5), 0},
        {article ("Kozarec", 3, 1, 31), 0},
        {article ("Tuje"), 0},
    };
    SQLtoXml data;
    for (auto& c : cases)
    {
        EXPECT_EQ (findArtikel (c.wanted), c.found) << c.wanted.ime << " on a connection of its own";
        EXPECT_EQ (findArtikel (c.wanted, &data), c.found) << c.wanted.ime << " on the caller's connection";
    }

    // A later row of the same identity does not change the answer.
    addArticle ("Zaboj", 3, 1, 34, 1);
    EXPECT_EQ (findArtikel (article ("Zaboj", 3, 1, 34)), current);
}

TEST_F (Articles, anArticleCanBeUsedOnlyWhileItsRowIsActive)
{
    const int live = addArticle ("Kozarec", 3);
    const int gone = addArticle ("Kozarec", 3, 1, 32, 0);
    SQLtoXml data;
    EXPECT_FALSE (isArtikelInactive (live, &data));
    EXPECT_TRUE (isArtikelInactive (gone, &data));
    // A missing row counts as inactive, so a stale id cannot be used either.
    EXPECT_TRUE (isArtikelInactive (gone + 100)) << "no such row";
}

TEST_F (Articles, theArticleSlotsRefuseNumbersOutsideThemAndEveryStoreReachesTheOverride)
{
    auto chosen = article ("Kozarec");
    chosen.id = 12;
    for (int slot : {0, 1, 2})
    {
        ArticleOwner owner;
        EXPECT_EQ (owner.getArtikel().id, -1);
        // Slot 0 logs the error, so without clearing, its line would still be there when slot 1 is
        // expected to log none.
        log.clear();
        owner.setIDN (&chosen, slot);
        const bool stored = slot == 1;
        EXPECT_EQ (owner.getArtikel().id, stored ? 12 : -1) << "slot " << slot;
        EXPECT_EQ (log.contains ("<ArtikelListener::setIDN> ERROR artikel is wrong"), !stored) << "slot " << slot;
        EXPECT_EQ (owner.picks, 1) << "the copying store goes through the override";
    }
}
