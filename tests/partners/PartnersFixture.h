#pragma once

#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"
#include "ui/windows/MostrelWindow.h"
#include "tests/support/SlovenianTranslations.h"

#include <gtest/gtest.h>

/** A new database on the private server, the program's look, scripted boxes
    and a log capture; the VAT table is loaded afresh from this database. */
class PartnersTest : public UiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Loads the VAT table again, as a new start of the program would. */
    static void restartVatTable();

    /** Clicks the button of that command in a window's bar. */
    static void click (MWindow* window, int command);

    /** Whether a window's bar has a visible button of that command. */
    static bool hasVisibleButton (MWindow* window, int command);

    /** The screen shown in a window, as the type asked for (null otherwise). */
    template <typename Screen> static Screen* screenOf (MWindow* window)
    {
        return window != nullptr ? dynamic_cast<Screen*> (window->getWindowAction()) : nullptr;
    }

    /** The number of ordinary windows the window manager keeps open. */
    static int openWindows();

    /** Lets a browser's asynchronous sort through. */
    static void settle() { pump (40); }

    static juce::String u8 (const char* s) { return juce::String::fromUTF8 (s); }

    TestDatabase db;
};

/** The text row with the translated caption of a key, or null. */
inline juce::TextPropertyComponent* text (juce::Component& form, const char* captionKey)
{
    return rowCaptioned<juce::TextPropertyComponent> (form, captionKey);
}
