#pragma once

#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/LookAndFeel_Mostrel.h"

#include <gtest/gtest.h>

/** Every screen test runs with the program's look at 96 DPI, a scripted
    dialog seam and a log capture; windows still open at the end are closed and
    the message loop run until the window manager has deleted them. */
class UiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Lets asynchronous messages (value changes, window finishing) through. */
    static void pump (int milliseconds = 30);

    /** A fresh look, made the default (after settings such as fontsize_mm changed). */
    void reinstallLook();

    ScriptedDialogs dialogs;
    LogCapture log;
    std::unique_ptr<LookAndFeel_Mostrel> look;
};

/** A mouse event at a point of a component, with the given buttons held. */
juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<int> at, juce::ModifierKeys mods = {}, int clicks = 1);
