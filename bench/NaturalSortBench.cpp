/*
    Sorting 100 000 rows of mixed texts (names with č, š and ž, numbers inside
    texts, dates, amounts) by the table browser's natural order, against
    std::sort with a plain byte compare of the same texts, in the same run.

        <build>/bench/natural_sort_bench [rows [rounds]]

    The rounds alternate between the two sorts; the medians are compared.
    Exit status 1 when the natural sort takes more than three times the byte
    sort.
*/

#include "ui/browser/RowComparator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace
{
    // The literals are UTF-8 bytes, so every use goes through juce::String::fromUTF8. Adding or
    // removing a name changes the range of the draws, and with it the texts the benchmark sorts.
    const char* const names[] = {"Čebela", "Šipon",           "Žametovka", "Cviček",  "Laški rizling", "Sauvignon",
                                 "Rebula", "Modra frankinja", "Refošk",    "Teran",   "Malvazija",     "Zelen",
                                 "Pinela", "Ščurek",          "Žnidaršič", "Kovačič", "Horvat",        "Novak",
                                 "Krajnc", "Zupančič",        "Potočnik",  "Čeh",     "Šuštar",        "Škerlj",
                                 "Ambrož", "Cerar",           "Dolenc",    "Erjavec"};

    // A winery's lists: partner names, vessels with numbers, dates, amounts.
    std::vector<juce::String> makeTexts (int count)
    {
        // The seed is fixed so that each run sorts the same texts and runs can be compared.
        std::mt19937 random (20240315);
        // Gives 0 to n - 1, so n must be above 0; callers add 1 or 2015 where a range starts
        // higher.
        auto pick = [&] (int n) { return (int) (random() % (unsigned) n); };
        const int nameCount = (int) (sizeof (names) / sizeof (names[0]));

        std::vector<juce::String> texts;
        texts.reserve ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            juce::String t;
            // The five kinds take turns, so they are mixed in the input and get equal shares: 20
            // 000 each of 100 000 rows.
            switch (i % 5)
            {
                case 0:
                    t << juce::String::fromUTF8 (names[pick (nameCount)]) << " "
                      << juce::String::fromUTF8 (names[pick (nameCount)]).toLowerCase();
                    break;
                case 1:
                    // The number is not padded, so a byte compare puts "Sod 10" before "Sod 9".
                    t << "Sod " << (1 + pick (400)) << " klet " << juce::String::fromUTF8 (names[pick (nameCount)]);
                    break;
                case 2:
                    // The day stops at 28, which is valid in every month. Draws of 4, 2 and 0 give
                    // "05.03.2015".
                    t << juce::String (1 + pick (28)).paddedLeft ('0', 2) << "."
                      << juce::String (1 + pick (12)).paddedLeft ('0', 2) << "." << (2015 + pick (10));
                    break;
                case 3:
                    // The cents need the padding: draws of 1234 and 7 give "1234,07 EUR", not
                    // "1234,7 EUR".
                    t << juce::String (pick (100000)) << "," << juce::String (pick (100)).paddedLeft ('0', 2) << " EUR";
                    break;
                default:
                    t << juce::String::fromUTF8 (names[pick (nameCount)]) << " " << (2015 + pick (10)) << "/"
                      << (1 + pick (999));
                    break;
            }
            texts.push_back (t);
        }
        return texts;
    }

    double millisecondsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    double median (std::vector<double> values)
    {
        // Sorts its own copy, so the caller's timings keep their order of rounds.
        std::sort (values.begin(), values.end());
        // Needs at least one value. Seven values give the fourth smallest; an even count gives the
        // upper of the middle two.
        return values[values.size() / 2];
    }
} // namespace

int main (int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi (argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi (argv[2]) : 7;

    // The Slovenian alphabet, as the translation file gives it.
    juce::LocalisedStrings::setCurrentMappings (
        new juce::LocalisedStrings (juce::String::fromUTF8 ("language: Slovenian\n"
                                                            "\"abeceda\" = \"ABCČĆDĐEFGHIJKLMNOPQRSŠTUVWXYZŽ\"\n"
                                                            "\"male\" = \"abcčćdđefghijklmnopqrsštuvwxyzž\"\n"
                                                            "\"velike\" = \"ABCČĆDĐEFGHIJKLMNOPQRSŠTUVWXYZŽ\"\n"),
                                    false));
    const auto texts = makeTexts (rows);

    std::vector<double> natural, bytes;
    for (int round = 0; round < rounds; ++round)
    {
        // A fresh copy in each round, made before the clock starts: the sort never meets already
        // sorted input and the copying is not timed.
        auto a = texts;
        auto start = std::chrono::steady_clock::now();
        // Texts that compare equal keep their input order.
        std::stable_sort (a.begin(), a.end(),
                          [] (const juce::String& x, const juce::String& y)
                          { return compareNaturalAlphabet (x, y) < 0; });
        natural.push_back (millisecondsSince (start));

        auto b = texts;
        start = std::chrono::steady_clock::now();
        // strcmp compares unsigned bytes, so "Čebela", which starts with 0xC4, lands after
        // "Zelen".
        std::sort (b.begin(), b.end(),
                   [] (const juce::String& x, const juce::String& y)
                   { return std::strcmp (x.toRawUTF8(), y.toRawUTF8()) < 0; });
        bytes.push_back (millisecondsSince (start));

        // Every round sorts the same texts, so one sample is enough. It is printed after both
        // timings are taken.
        if (round == 0)
            std::printf ("first rows in natural order: %s | %s | %s\n", a[0].toRawUTF8(), a[rows / 2].toRawUTF8(),
                         a[(size_t) rows - 1].toRawUTF8());
    }

    // The ratio is of the two medians, not a median of each round's ratio: 90 ms against 40 ms
    // gives 2.25.
    const double n = median (natural), b = median (bytes), ratio = n / b;
    std::printf ("%d rows, %d rounds: natural order %.1f ms, byte compare %.1f ms, ratio %.2f (limit 3)\n", rows,
                 rounds, n, b, ratio);
    return ratio <= 3.0 ? 0 : 1;
}
