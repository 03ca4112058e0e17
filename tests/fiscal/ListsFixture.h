#pragma once

#include "PremisesFixture.h"

#include "tests/support/SettingsSandbox.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/browser/PregledBaze.h"

#include <memory>

/**
    The premises and register lists in real windows, over a new database with
    the fixture rows, the local fiscal service and the test PKI. The company's
    tax number is SI12345678; the workstation issues from premises 10 (PP1).

    Premises: PP1 in two versions (1 old, 10 current, unregistered), ZED (2),
    REG registered (12, kind B), STARO deleted (5), GONE whose newest row (4)
    is deleted while an older one (3) is still active. Registers: B1 of 10,
    B2 of 12, OLD of 10 deleted.
*/
class FiscalListsTest : public UiTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /** A new database with the fixture, the service answering "success". */
    void freshDatabase();

    /** Clicks the window's button of that command, as the user does; false without one. */
    static bool press (MostrelWindow* window, int command);

    static PregledBaze* listOf (MWindow* window);

    /** Selects the list's row whose attribute has that value, alone; false when none has. */
    static bool selectWhere (PregledBaze& list, const char* attribute, const juce::String& value);

    /** The list's row index of that value, -1 when none has it. */
    static int indexWhere (PregledBaze& list, const char* attribute, const juce::String& value);

    /** The values of one attribute over the list's rows, in the order shown. */
    static juce::StringArray column (PregledBaze& list, const char* attribute);

    /** The text row captioned with the translation of that key inside c, or null. */
    static juce::TextPropertyComponent* textRow (juce::Component& c, const char* key);

    /** Whether a box or question of the script showed the translation of that key. */
    static bool shown (const ScriptedDialogs& script, const char* key);

    /** Finishes every window still open, as the test's end does. */
    static void closeWindows();

    /** The fiscal service's records since that many. */
    std::vector<juce::var> requestsSince (size_t before) const;

    static std::unique_ptr<LocalFiscalService> service;
    static std::unique_ptr<SlovenianTexts> texts;
    SettingsSandbox sandbox;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<FiscalSettings> fiscal;
};
