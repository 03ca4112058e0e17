#pragma once

#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Screen tests of the application shell: the program's look at 96 DPI,
    scripted boxes, a log capture, no registered screens; every window still
    open at the end is finished and the message loop run until it is gone. */
class AppUiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void pump (int milliseconds = 30);

    ScriptedDialogs dialogs;
    LogCapture log;
};
