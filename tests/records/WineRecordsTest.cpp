/*
 * Checks how wine, variety and plot records are read from rows of text attributes, compared,
 * copied and held in a listener's slots. The row helper plays the query result, where a missing
 * column is an absent attribute, and wineOf supplies a ready wine for the slot and copy tests. Two
 * kinds of missing input are kept apart: a wine or variety row without its id column gives id 0,
 * while a null row gives the empty record, or for a plot a record with the country already filled
 * in. Log messages are matched literally, so rewording one breaks a test.
 */
#include "records/VinoListener.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
    // Every value is text, and the caller owns the element: a reader given the raw pointer may use
    // it just as long as the returned unique_ptr lives.
    std::unique_ptr<juce::XmlElement> row (const std::map<const char*, const char*>& attributes)
    {
        auto item = std::make_unique<juce::XmlElement> ("ITEM");
        // Values pass through fromUTF8 because some hold letters beyond ASCII, such as those in
        // "Laški rizling", which the plain constructor from a char pointer does not expect.
        for (auto& [name, value] : attributes)
            item->setAttribute (name, juce::String::fromUTF8 (value));
        return item;
    }

    // The grower inside the plot keeps its defaults, and the copy test relies on that when it
    // expects the source's grower name to be empty. Callers pass an id other than -1, which marks
    // an empty slot.
    vino wineOf (int id, const char* variety)
    {
        vino w;
        w.id = id;
        w.sorta.id = 4;
        w.sorta.sorta = variety;
        w.parcela.id = 2;
        w.parcela.ime = "Breg";
        return w;
    }
} // namespace

TEST (WineRecords, theWineQueryRowIsReadWithTheDefaultsOfMissingColumns)
{
    struct Case
    {
        const char* what;
        std::map<const char*, const char*> attributes;
        int vinoId, sortaId, parcelaId;
    };
    // Each column falls back on its own: a missing vinoid gives 0, but a missing sortaid or
    // parcelaid gives 1. A row with vinoid 7 and parcelaid 3 therefore reads as wine 7, variety 1,
    // plot 3.
    const Case cases[] = {
        {"no columns at all", {}, 0, 1, 1},
        {"no variety", {{"vinoid", "7"}, {"parcelaid", "3"}}, 7, 1, 3},
        {"no plot", {{"vinoid", "7"}, {"sortaid", "5"}}, 7, 5, 1},
        {"no wine id", {{"sortaid", "5"}, {"parcelaid", "3"}}, 0, 5, 3},
    };
    for (auto& c : cases)
    {
        // The temporary row is destroyed at the end of this statement, so the wine must hold
        // values of its own and nothing that points into the row.
        const auto w = vino::interpretXml (row (c.attributes).get());
        EXPECT_EQ (w.id, c.vinoId) << c.what;
        EXPECT_EQ (w.sorta.id, c.sortaId) << c.what;
        EXPECT_EQ (w.parcela.id, c.parcelaId) << c.what;
        EXPECT_EQ (w.parcela.vinogradnik.id, -1) << c.what << ": the grower is not read";
        EXPECT_EQ (w.parcela.drzava.id, -1) << c.what << ": the country is not read";
    }

    // The active flags come from three columns: vactive for the wine, sactive for the variety and
    // pactive for the plot. The plot's is 0 while the others are 1 and true, so a reader that took
    // the wine's flag for the plot would fail. The column vime names the grower inside the plot.
    const auto full = vino::interpretXml (row ({{"vinoid", "12"},
                                                {"vactive", "1"},
                                                {"sortaid", "5"},
                                                {"sorta", "Laški rizling"},
                                                {"sactive", "true"},
                                                {"letnik", "2023"},
                                                {"volumen", "1250.75"},
                                                {"razmerje", "37.5"},
                                                {"vime", "Kmetija Zupan"},
                                                {"parcelaid", "3"},
                                                {"parcela", "Pod lipo"},
                                                {"pactive", "0"}})
                                              .get());
    EXPECT_TRUE (full.active && full.sorta.active && !full.parcela.active);
    EXPECT_EQ (full.sorta.sorta, juce::String::fromUTF8 ("Laški rizling"));
    EXPECT_EQ (full.letnik, 2023);
    EXPECT_DOUBLE_EQ (full.volumen, 1250.75);
    EXPECT_DOUBLE_EQ (full.razmerje, 37.5);
    EXPECT_EQ (full.parcela.vinogradnik.ime, "Kmetija Zupan");
    EXPECT_EQ (full.parcela.ime, "Pod lipo");

    // The capture must exist before the null row is read, or the message would go unrecorded.
    LogCapture log;
    const auto none = vino::interpretXml (nullptr);
    EXPECT_EQ (none.id, -1);
    EXPECT_EQ (none.sorta.id, -1);
    EXPECT_TRUE (log.contains ("<PregledBazeVino::interpretXml> ERROR: ni podane vrstice"));
}

TEST (WineRecords, theWineSlotsTakeOnlySlotsOneAndTwo)
{
    struct Case
    {
        int slot;
        bool stored;
    };
    for (auto c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}})
    {
        // Listener and capture are made anew for each slot; otherwise a wine stored or a message
        // logged for one slot would show up in the checks of the next.
        VinoListener listener;
        EXPECT_EQ (listener.getVino (c.slot).id, -1) << "a new listener holds the empty wine, slot " << c.slot;

        LogCapture log;
        listener.setIDN (wineOf (9, "Modra frankinja"), c.slot);
        // Reading slot 0 or 3 yields the empty wine both before and after the refused call, so the
        // id stays -1; slots 1 and 2 give back 9.
        EXPECT_EQ (listener.getVino (c.slot).id, c.stored ? 9 : -1) << "slot " << c.slot;
        EXPECT_EQ (log.contains ("<PregledBazeVino::Listener::setIDN> ERROR idn is wrong"), !c.stored)
            << "slot " << c.slot;
        // A refused slot must leave both real slots empty, so neither 0 nor 3 may be mapped onto 1
        // or 2.
        for (int other : {1, 2})
        {
            if (other != c.slot)
            {
                EXPECT_EQ (listener.getVino (other).id, -1) << "slot " << c.slot << " leaves slot " << other;
            }
        }
    }
}

TEST (WineRecords, aCopiedWineIsIndependentOfItsSource)
{
    const auto source = wineOf (9, "Modra frankinja");
    auto copy = source;
    copy.sorta.sorta = "Zweigelt";
    // Reaches two levels down, through plot and grower, so a copy that shared its nested records
    // would show here.
    copy.parcela.vinogradnik.ime = "Nekdo drug";
    EXPECT_EQ (source.sorta.sorta, "Modra frankinja");
    EXPECT_TRUE (source.parcela.vinogradnik.ime.isEmpty());

    VinoListener listener;
    listener.setIDN (source, 1);
    auto taken = listener.getVino (1);
    taken.sorta.sorta = "Zweigelt";
    EXPECT_EQ (listener.getVino (1).sorta.sorta, "Modra frankinja") << "a slot hands out copies";
}

TEST (VarietyRecords, aRowIsReadByTheLeadingNumbersOfItsTexts)
{
    // Numbers stop at the first character that does not fit, so "1x" reads as 1, and the flag
    // skips the leading space of " yes". The name keeps both of its spaces.
    const auto s = sorta::fromXml (row ({{"id", "5"},
                                         {"sorta", " Šipon "},
                                         {"okrajsano", "SIP"},
                                         {"barva", "-3407872"},
                                         {"tip", "1x"},
                                         {"active", " yes"}})
                                       .get());
    EXPECT_EQ (s.id, 5);
    EXPECT_EQ (s.sorta, juce::String::fromUTF8 (" Šipon ")) << "texts are taken as they stand";
    // The text is the signed reading of the same 32 bits: 0xFFCC0000 is 4291559424, and less
    // 4294967296 that is -3407872.
    EXPECT_EQ (s.barva, (int) 0xFFCC0000u);
    EXPECT_EQ (s.tip, 1);
    EXPECT_TRUE (s.active);

    const auto sparse = sorta::fromXml (row ({{"sorta", "Brez"}, {"active", "0"}}).get());
    EXPECT_EQ (sparse.id, 0) << "a row without an id is not the empty record";
    EXPECT_FALSE (sparse.active);
    EXPECT_EQ (sorta::fromXml (nullptr), sorta());
}

TEST (PlotRecords, aRowOfThePlotQueryAndTheStartOfANewPlot)
{
    // Column and field names differ for the grower: strankaid fills its id, vime its name and
    // vnaslov its naselje. The gerkpid stays text, since "123-45" would lose its second half as a
    // number.
    const auto full = row ({{"parcelaid", "4"},
                            {"parcela", "  Pod 'lipo'"},
                            {"strankaid", "12"},
                            {"vime", "Kmetija Zupan"},
                            {"vnaslov", "Vas"},
                            {"gerkpid", "123-45"},
                            {"drzavaid", "12"},
                            {"drzavaime", "AVSTRIJA"},
                            {"drzavakratica", "AT"},
                            {"drzavaeu", "1"},
                            {"active", "1"}});
    const parcela p (*full);
    EXPECT_EQ (p.id, 4);
    EXPECT_EQ (p.ime, "  Pod 'lipo'");
    EXPECT_EQ (p.vinogradnik.id, 12);
    EXPECT_EQ (p.vinogradnik.ime, "Kmetija Zupan");
    EXPECT_EQ (p.vinogradnik.naselje, "Vas");
    EXPECT_EQ (p.gerkpid, "123-45");
    EXPECT_EQ (p.drzava.id, 12);
    EXPECT_EQ (p.drzava.ime, "AVSTRIJA");
    EXPECT_EQ (p.drzava.kratica, "AT");
    EXPECT_TRUE (p.drzava.eu && p.active);
    // The constructor and fromXml must agree on the same row.
    EXPECT_EQ (parcela::fromXml (full.get()), p);

    // An empty drzavaid counts as 0. The preset country 185 belongs to the null row below and must
    // not appear for a plot that was read.
    const parcela withoutCountry (*row ({{"parcelaid", "5"}, {"parcela", "Breg"}, {"drzavaid", ""}}));
    EXPECT_EQ (withoutCountry.drzava.id, 0);
    EXPECT_TRUE (withoutCountry.drzava.ime.isEmpty());

    const auto fresh = parcela::fromXml (nullptr);
    EXPECT_EQ (fresh.id, -1);
    EXPECT_EQ (fresh.vinogradnik.id, -1);
    EXPECT_EQ (fresh.drzava.id, 185);
    EXPECT_EQ (fresh.drzava.ime, "Slovenija");
    EXPECT_FALSE (fresh.active);
}

TEST (PlotRecords, equalOnlyWhenEveryFieldAlsoOfGrowerAndCountryIsEqual)
{
    parcela a;
    a.id = 4;
    a.ime = "Breg";
    a.vinogradnik.id = 12;
    a.vinogradnik.ime = "Kmetija Zupan";
    a.gerkpid = "123";
    a.drzava.id = 185;
    a.drzava.ime = "Slovenija";
    a.active = true;
    EXPECT_EQ (a, parcela (a));

    // Every change must set a value that differs from the one in a, which is why active goes to
    // false. The trailing space in "Breg " counts as a difference too.
    std::vector<std::function<void (parcela&)>> changes{
        [] (parcela& p) { p.id = 5; },
        [] (parcela& p) { p.ime = "Breg "; },
        [] (parcela& p) { p.vinogradnik.naselje = "Vas"; },
        [] (parcela& p) { p.vinogradnik.telefon = "041"; },
        [] (parcela& p) { p.gerkpid = "124"; },
        [] (parcela& p) { p.drzava.kratica = "SI"; },
        [] (parcela& p) { p.drzava.eu = true; },
        [] (parcela& p) { p.active = false; },
    };
    for (size_t i = 0; i < changes.size(); ++i)
    {
        // Starting from a new copy keeps the difference to one field, so a comparison that
        // overlooks that field fails at its own index.
        auto b = a;
        changes[i](b);
        EXPECT_NE (a, b) << "change " << i;
    }
}
