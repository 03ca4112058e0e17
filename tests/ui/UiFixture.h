#pragma once

#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/look/LookAndFeel_Mostrel.h"

#include <gtest/gtest.h>

/** Every screen test runs with the program's look at 96 DPI, a scripted
    dialog seam and a log capture; windows still open at the end are closed and
    the message loop run until the window manager has deleted them. A modal
    window still open at the end fails the test. */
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

/** Every component of that type inside a component, depth first in child order. */
template <typename Row> juce::Array<Row*> rowsOf (juce::Component& c)
{
    juce::Array<Row*> rows;
    for (auto* child : c.getChildren())
    {
        if (auto* row = dynamic_cast<Row*> (child))
            rows.add (row);
        rows.addArray (rowsOf<Row> (*child));
    }
    return rows;
}

/** The property row of that type with the translated caption of a key, or null. */
template <typename Row> Row* rowCaptioned (juce::Component& c, const char* captionKey)
{
    for (auto* row : rowsOf<Row> (c))
        if (row->getName() == juce::translate (captionKey))
            return row;
    return nullptr;
}

/** Types into a text row as the user does: its label's editor opened, the
    whole text replaced and the editor closed. Returns what the row then shows
    (empty for a null row or one without a label). */
juce::String typeInto (juce::Component* row, const juce::String& typed);

/** Gives the keyboard focus to a component of a window on the screen, waiting
    until the window manager has handed its window the focus. */
bool focusOn (juce::Component& c);

/** Key events of c's window, one key press per character, as the keyboard
    sends them to the focused component. */
void pressKeys (juce::Component& c, const juce::String& text);

/** Types into a row with the keyboard, as a user who clicks into it does: a
    pointer click on its label (never a unit choice's) opens the editor (all selected), the text is
    typed key by key (an empty text: Backspace), the editor left open. False
    without an editor that took the focus. */
bool typeKeysInto (juce::Component& row, const juce::String& text);

/** A click of the left mouse button at the centre of c, through its window:
    the press and the release reach whatever stands there. */
void clickWithPointer (juce::Component& c);

class MostrelWindow;

/** The button of a command in a window's button bar, or null. */
juce::Button* barButton (MostrelWindow& window, int command);
