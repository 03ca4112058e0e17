#pragma once

#include "RecordingReport.h"
#include "ReportFixture.h"

#include "reports/Porocilo.h"

#include <map>

/**
    The report window over the shared report database, with recording
    reports entered for a few types; each test may change what a type's next
    report declares in `kinds` before the report is made.
*/
class ReportWindowTest : public ReportTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The hosted report as the test report, or null. */
    static RecordingReport* reportOf (Porocilo& window);

    /** Chooses the type in the type row, as the user does, and lets the change through. */
    static void choose (Porocilo& window, int type);

    /** The "PripraviPorocilo" button. */
    static void prepare (Porocilo& window);

    static void setDate (CalendarButtonPropertyComponent* picker, const juce::String& text);

    std::map<int, RecordingReport::Options> kinds;
};
