/*
 * Builds each report type that has a maker, loads it with a fixed one-year period and walks the
 * columns its table header really shows. For each column it goes from the header id to the
 * attribute name, from there to the translation key, and looks the key up in both language files.
 * A column fails when its key is absent or when its text merely numbers it.
 */
#include "ReportFixture.h"

#include "data/settings/MostrelLanguage.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

#include <regex>

namespace
{
    using ReportHeaders = ReportTest;

    // Parsed straight from the resource folder, so both languages are checked in one run,
    // whichever is active.
    std::unique_ptr<juce::LocalisedStrings> translationFile (const char* name)
    {
        return MostrelLanguage::parse (juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name).loadFileAsString());
    }

    // A text that only numbers the column tells the user nothing about it.
    bool onlyNumbersTheColumn (const juce::String& text)
    {
        // The whole text must match: "Stolpec 3" and " column 12 " count as placeholders, "Column
        // 3 total" does not.
        static const std::regex placeholder (R"(^\s*(Stolpec|Column)\s*[0-9]+\s*$)", std::regex::icase);
        return std::regex_match (text.toStdString(), placeholder);
    }
} // namespace

TEST_F (ReportHeaders, everyShownColumnOfEveryReportTypeHasItsHeaderInEveryLanguage)
{
    // The makers must be entered before the loop asks for them.
    registerReportsScreens();
    const std::pair<const char*, std::unique_ptr<juce::LocalisedStrings>> files[] = {
        {"slovensko.txt", translationFile ("slovensko.txt")},
        {"english.txt", translationFile ("english.txt")},
    };

    int reports = 0;
    for (int type = PorociloTypes::firstType; type <= PorociloTypes::lastType; ++type)
    {
        auto maker = PorociloTypes::getMaker (type);
        if (!maker)
            continue;
        SCOPED_TRACE ("report type " + std::to_string (type));
        auto report = maker();
        ASSERT_NE (report, nullptr);
        ++reports;

        // Reports that take conditions get a period before the load; the others are loaded as they
        // are.
        if (auto* conditions = dynamic_cast<PorociloPogoj*> (report.get()))
        {
            conditions->setStartDate ("2024-01-01 00:00:00");
            conditions->setEndDate ("2025-01-01 00:00:00");
        }
        report->reloadData();
        pump();

        const auto& spec = report->getColumnSpec();
        auto& header = report->getTable().getHeader();
        ASSERT_GT (header.getNumColumns (true), 0);
        for (int i = 0; i < header.getNumColumns (true); ++i)
        {
            // With true the index counts visible columns alone, so a hidden column needs no header
            // text.
            const int id = header.getColumnIdOfIndex (i, true);
            const auto shown = header.getColumnName (id);
            ASSERT_TRUE (spec.valid);

            const auto name = report->getAttributeNameForColumnId (id);
            EXPECT_GE (spec.indexOfShown (name), 0) << "column " << name << " is headed by its bare name";

            const auto key = spec.getHeaderKey (name);
            for (auto& [file, table] : files)
            {
                EXPECT_TRUE (table->getMappings().containsKey (key)) << file << " lacks \"" << key << "\"";
                EXPECT_FALSE (onlyNumbersTheColumn (table->translate (key)))
                    << file << ": \"" << key << "\" = \"" << table->translate (key) << "\"";
            }
            EXPECT_FALSE (onlyNumbersTheColumn (shown)) << key;
        }
    }
    // Types without a maker are skipped silently, so this bound catches a registration that
    // entered too few.
    EXPECT_GE (reports, 15);
    PorociloTypes::clear();
}
