/*
 * Keeps bank window tests independent of stored settings and gives them the steps of a user: set
 * the period, press one of the window's buttons, read the labels listed. The keys are removed
 * before a test and again after it. A list is filled by the button, so a test calls setPeriod,
 * then press, then listed.
 */
#pragma once

#include "tests/bank/StatementFixture.h"

#include "bank/BankSettingKeys.h"
#include "bank/BankaManager.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

/**
    The bank window over the statement fixture, opened without stored
    choices; the period of a test is set on the pickers as the user sets it.
*/
class BankWindowTest : public StatementTest
{
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        /* Removed before the test as well, so that a value left by an interrupted run cannot
           decide how the window opens. */
        for (const auto& key : keys)
            SettingsStore::current().removeValue (key);
    }

    void TearDown() override
    {
        /* The store is cleaned while the base fixture is still up; its own tear-down comes last. */
        for (const auto& key : keys)
            SettingsStore::current().removeValue (key);
        StatementTest::TearDown();
    }

    static void setPeriod (BankaManager& window, const juce::String& first, const juce::String& last)
    {
        setCalendarDate (*window.getStartPicker(), first);
        setCalendarDate (*window.getEndPicker(), last);
    }

    /** Presses "PripraviBankaManager" (0) or "ImportBank" (1). */
    static void press (BankaManager& window, int button)
    {
        auto* b = window.getButton (button);
        /* A failed ASSERT leaves this helper only; the calling test goes on. */
        ASSERT_NE (b, nullptr);
        window.buttonClicked (b);
    }

    static juce::StringArray listed (BankaManager& window)
    {
        juce::StringArray labels;
        auto* report = window.getReport();
        /* A window without a report gives an empty list rather than a crash. */
        for (int i = 0; report != nullptr && i < report->getNumRows(); ++i)
            labels.add (report->getRow (i)->getStringAttribute ("oznaka"));
        return labels;
    }

    static inline const SettingKey keys[] = {BankSettingKeys::bankaManagerTip, BankSettingKeys::bankaManagerUsecalendar,
                                             BankSettingKeys::bankaManagerStartdate,
                                             BankSettingKeys::bankaManagerEnddate,
                                             SettingKey::composed ("chooser_folder", "bank_import")};
};
