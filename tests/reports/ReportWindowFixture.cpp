/*
 * Prepares the report window tests: forgets the stored window settings, declares a few kinds of
 * test report and enters a maker for each. The makers read kinds when a report is built, which
 * lets a test change a declaration beforehand. The helpers drive the window through its values and
 * buttons.
 */
#include "ReportWindowFixture.h"

#include "data/settings/SettingsStore.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportSettingKeys.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

void ReportWindowTest::SetUp()
{
    ReportTest::SetUp();
    auto& settings = SettingsStore::current();
    // A type, period or section state left by another test would otherwise decide how the window
    // opens.
    for (const auto& key : {ReportSettingKeys::porociloTip, ReportSettingKeys::porociloUsecalendar,
                            ReportSettingKeys::porociloStartdate, ReportSettingKeys::porociloEnddate})
        settings.removeValue (key);

    RecordingReport::Options all;
    all.serija = all.stranka = all.artikel = all.skladisce = all.klet = true;
    all.strankaKind = 8;
    all.strankaLabel = juce::translate ("racunpregled_kupec");

    RecordingReport::Options stock;
    stock.end = false;
    stock.skladisce = true;

    RecordingReport::Options cellar;
    cellar.end = false;
    cellar.klet = true;

    RecordingReport::Options batchOnly;
    batchOnly.start = batchOnly.end = false;
    batchOnly.serija = true;

    RecordingReport::Options growers;
    growers.stranka = true;
    growers.strankaKind = 2;
    growers.strankaLabel = "porocilo_trgatevporocilo_naziv";

    // Types not listed here have no maker, which the tests for unknown types rely on.
    kinds = {{0, {}}, {2, growers}, {4, cellar}, {5, stock}, {7, all}, {8, all}, {11, batchOnly}};
    PorociloTypes::clear();
    for (auto& [type, options] : kinds)
    {
        const int t = type;
        options.type = t;
        // Looks the options up at each call, so later changes to kinds count for the next report.
        PorociloTypes::setMaker (t, [this, t] { return std::make_unique<RecordingReport> (kinds[t]); });
    }
}

void ReportWindowTest::TearDown()
{
    // The makers hold this fixture's address, so they must go before it does.
    PorociloTypes::clear();
    ReportTest::TearDown();
}

RecordingReport* ReportWindowTest::reportOf (Porocilo& window)
{
    return dynamic_cast<RecordingReport*> (window.getReport());
}

void ReportWindowTest::choose (Porocilo& window, int type)
{
    // A juce::Value tells its listeners asynchronously, hence the pump before the new report can
    // be expected.
    window.tipValue = type;
    pump();
}

void ReportWindowTest::prepare (Porocilo& window)
{
    window.buttonClicked (window.getPrepareButton());
}

void ReportWindowTest::setDate (CalendarButtonPropertyComponent* picker, const juce::String& text)
{
    setCalendarDate (*picker, text);
}
