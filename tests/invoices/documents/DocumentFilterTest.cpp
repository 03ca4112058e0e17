/*
 * Checks the exact SQL tail that the document filter builds from its fields. A case sets a few
 * fields on a fresh filter, and the whole text from getWhere() is compared, with its leading
 * space, the order of conditions, the sort and the limit. A change in spacing or order therefore
 * fails here even if the SQL means the same.
 */
#include "invoices/Racun.h"
#include "invoices/documents/PregledBazeRacunFilter.h"

#include <gtest/gtest.h>

#include <functional>

TEST (DocumentFilter, filterSnapshotsGiveTheirConditions)
{
    using F = PregledBazeRacunFilter;
    // Racun supplies the date expression, so the test fixes just the bounds and operators. The
    // range is half open: an end date of 2024-03-31 becomes "before 2024-04-01 00:00:00".
    const auto from = Racun::getSqlDatumDDV (">=", "2024-03-01 00:00:00", "r");
    const auto to = Racun::getSqlDatumDDV ("<", "2024-04-01 00:00:00", "r");

    struct Case
    {
        const char* name;
        std::function<void (F&)> set;
        juce::String where;
    };
    // A type alone ends in LIMIT 1; one more condition that takes effect, such as the year 2016,
    // lifts the limit.
    const Case cases[] = {
        {"type 0 alone shows the newest", [] (F& f) { f.tip = 0; }, " WHERE r.tip=0 ORDER BY r.id DESC LIMIT 1"},
        {"type 3", [] (F& f) { f.tip = 3; }, " WHERE (r.tip=0 OR r.tip=2) ORDER BY r.id DESC LIMIT 1"},
        {"type 13", [] (F& f) { f.tip = 13; }, " WHERE (r.tip=10 OR r.tip=12) ORDER BY r.id DESC LIMIT 1"},
        {"type 3 of 2016",
         [] (F& f)
         {
             f.tip = 3;
             f.leto = 2016;
         },
         " WHERE (r.tip=0 OR r.tip=2) AND r.leto=2016 ORDER BY r.id DESC"},
        {"dates replace the year, both end days included",
         [] (F& f)
         {
             f.tip = 0;
             f.leto = 2016;
             f.useDates = true;
             // The clock times must be dropped: 17:45 goes back to midnight, and 09:00 on the last
             // day moves on to the next midnight.
             f.startDate = DateTime ("2024-03-01 17:45:00");
             f.endDate = DateTime ("2024-03-31 09:00:00");
         },
         " WHERE r.tip=0 AND " + from + " AND " + to + " ORDER BY r.id DESC"},
        {"number upper-cased", [] (F& f) { f.oznaka = "ab"; }, " WHERE UPPER(r.oznaka) LIKE '%AB%' ORDER BY r.id DESC"},
        {"a quote in the number stays text", [] (F& f) { f.oznaka = "a'b"; },
         " WHERE UPPER(r.oznaka) LIKE '%A\\'B%' ORDER BY r.id DESC"},
        {"domestic",
         [] (F& f)
         {
             f.useCountry = true;
             f.trg = 1;
         },
         " WHERE drzava.id=185 ORDER BY r.id DESC"},
        {"EU",
         [] (F& f)
         {
             f.useCountry = true;
             // Area 2 also excludes country 185, so domestic documents stay out of the EU list.
             f.trg = 2;
         },
         " WHERE drzava.id<>185 AND drzava.eu=1 ORDER BY r.id DESC"},
        {"export",
         [] (F& f)
         {
             f.useCountry = true;
             f.trg = 4;
         },
         " WHERE drzava.eu=0 ORDER BY r.id DESC"},
        {"country and area",
         [] (F& f)
         {
             f.useCountry = true;
             f.drzava = 12;
             f.trg = 2;
         },
         " WHERE drzava.id=12 AND drzava.id<>185 AND drzava.eu=1 ORDER BY r.id DESC"},
        {"closed country section",
         [] (F& f)
         {
             f.tip = 0;
             // useCountry is not set, so both values are ignored and the filter counts as type
             // alone again, with its limit.
             f.drzava = 12;
             f.trg = 4;
         },
         " WHERE r.tip=0 ORDER BY r.id DESC LIMIT 1"},
        {"partner 1 is no partner",
         [] (F& f)
         {
             f.tip = 0;
             f.usePartner = true;
             f.partnerId = 1;
         },
         " WHERE r.tip=0 ORDER BY r.id DESC LIMIT 1"},
        {"partner 2",
         [] (F& f)
         {
             f.tip = 0;
             f.usePartner = true;
             f.partnerId = 2;
         },
         " WHERE r.tip=0 AND r.kupecracun=2 ORDER BY r.id DESC"},
        {"30 days overdue",
         [] (F& f)
         {
             f.useDue = true;
             f.dniZamude = "30";
         },
         " WHERE DATEDIFF(CURDATE(),r.datumvalute)>30 AND r.status<60 AND r.status>=30 ORDER BY r.id DESC"},
        {"days overdue that are no number",
         [] (F& f)
         {
             f.useDue = true;
             // Text that is no number counts as 0 days, so all that is past due is listed.
             f.dniZamude = "x";
         },
         " WHERE DATEDIFF(CURDATE(),r.datumvalute)>0 AND r.status<60 AND r.status>=30 ORDER BY r.id DESC"},
        {"every filter off",
         [] (F& f)
         {
             // Values without their use flags add nothing, and with no condition the sort is left
             // out too.
             f.drzava = 12;
             f.partnerId = 20;
             f.dniZamude = "30";
         },
         ""},
    };

    for (const auto& c : cases)
    {
        F f;
        c.set (f);
        EXPECT_EQ (f.getWhere(), c.where) << c.name;
    }
}
