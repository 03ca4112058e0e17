/*
 * Checks how TipizacijaOdlocitev::odloci turns the typing section of a form and the vessel's old
 * typing into either a refusal text or the typing to save. The table covers a closed and an open
 * section and compares the refusal and the resulting id. The second test looks at the fields of a
 * typing that differs from the old one.
 */
#include "cellar/plan/TipizacijaOdlocitev.h"

#include <gtest/gtest.h>

namespace
{
    ::sorta variety (int id)
    {
        ::sorta s;
        s.id = id;
        // The name follows from the id, so two calls with the same id give the same variety, which
        // the comparison in the last test relies on.
        s.sorta = "S" + juce::String (id);
        return s;
    }

    ::tipizacija typing (int id, int varietyId, int vintage, int quality)
    {
        ::tipizacija t;
        t.id = id;
        t.sorta = variety (varietyId);
        t.letnik = vintage;
        t.kvalitetaid = quality;
        return t;
    }

    struct Case
    {
        const char* name;
        ::tipizacija old;
        bool open;
        int varietyId;
        const char* vintage;
        int quality;
        // A count above 0 refuses a closed section, while an open one that equals the old typing
        // still passes with 1.
        int otherVarieties;
        const char* refusal; // empty when the save goes on
        // Compared only when nothing is refused, so the 0 in refused cases carries no meaning. The
        // value -1 is expected when the form differs from the old typing, or when the old typing
        // is row 1.
        int typingId;
    };
} // namespace

TEST (TypingDecision, aVesselIsTypedAsTheFormAndItsOldTypingSay)
{
    // Old typing 7 is variety 3, vintage 2020, quality 2. An open form with the same three values
    // keeps 7, and quality 3 instead of 2 gives -1. Closed and with no other variety, 7 falls back
    // to 1, but row 5 with variety 1 and vintage 0 stays 5.
    const Case cases[] = {
        {"closed, empty vessel, typed before", typing (7, 3, 2020, 2), false, -1, "", 2, 0, "", 1},
        {"closed, untyped vessel keeps its row", typing (5, 1, 0, 2), false, -1, "", 2, 0, "", 5},
        {"closed, other variety inside", typing (5, 1, 0, 2), false, -1, "", 2, 1, "Tipizacija ni izbrana", 0},
        {"closed, other variety inside, typed", typing (7, 3, 2020, 2), false, 4, "", 2, 2, "Tipizacija ni izbrana", 0},
        {"open without variety", typing (7, 3, 2020, 2), true, -1, "2021", 2, 0, "Tipizacija problem sorta", 0},
        {"open with the no-variety row", typing (7, 3, 2020, 2), true, 1, "2021", 2, 1, "Tipizacija problem sorta", 0},
        {"open without vintage", typing (7, 3, 2020, 2), true, 3, "", 2, 0, "Tipizacija problem ni letnika", 0},
        {"open and equal keeps the row", typing (7, 3, 2020, 2), true, 3, "2020", 2, 1, "", 7},
        {"open, other quality", typing (7, 3, 2020, 2), true, 3, "2020", 3, 0, "", -1},
        {"open, other vintage", typing (7, 3, 2020, 2), true, 3, "2021", 2, 0, "", -1},
        {"open, other variety", typing (7, 3, 2020, 2), true, 4, "2020", 2, 0, "", -1},
        {"open and equal to the no-typing row", typing (1, 3, 2020, 2), true, 3, "2020", 2, 0, "", -1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TipizacijaOdlocitev::Vhod in;
        in.stara = c.old;
        in.odprta = c.open;
        in.sorta = variety (c.varietyId);
        in.letnik = c.vintage;
        in.kvalitetaid = c.quality;
        in.drugeSorte = c.otherVarieties;

        const auto out = TipizacijaOdlocitev::odloci (in);
        EXPECT_EQ (out.napaka, juce::String (c.refusal));
        if (out.ok())
        {
            EXPECT_EQ (out.tipizacija.id, c.typingId);
        }
    }
}

TEST (TypingDecision, anOpenSectionDeclaresThePickedVarietyVintageAndQuality)
{
    TipizacijaOdlocitev::Vhod in;
    in.stara = typing (7, 3, 2020, 2);
    in.odprta = true;
    in.sorta = variety (4);
    // The form hands over the vintage as text, and the decision must return it as the number 2022.
    in.letnik = "2022";
    in.kvalitetaid = 3;

    const auto out = TipizacijaOdlocitev::odloci (in);
    ASSERT_TRUE (out.ok());
    EXPECT_EQ (out.tipizacija.sorta, variety (4));
    EXPECT_EQ (out.tipizacija.letnik, 2022);
    EXPECT_EQ (out.tipizacija.kvalitetaid, 3);
}
