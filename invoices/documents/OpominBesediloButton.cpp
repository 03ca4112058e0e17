/*
 * Builds up a reminder's text from stored clauses. A click opens a clause list or raises the
 * window already open. That window reports back through changeListenerCallback(), which reads its
 * exit value and appends the chosen clause, swaps the list for an editing window, or returns to
 * the list after a save. childWindow ties the steps together: it marks the window whose messages
 * count.
 */
#include "Opomin.h"

#include "ui/windows/WindowCommand.h"
#include "data/system/MostrelLog.h"
#include "partners/PregledBazeKlavzule.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    /** Exit values of the clause windows. */
    enum
    {
        // These numbers go to addButton() and are compared with getExitValue(), so a button and
        // its case must use the same constant.
        closed = 0,
        editing = 3,
        saved = 4,
        selected = 7
    };
} // namespace

// Copying a juce::Value shares its source, so assigning text later changes the caller's value too.
Opomin::BesediloButton::BesediloButton (const juce::Value& value, const juce::String& caption, juce::Component* window)
    : ValButtonPropertyComponent (value, caption, 2000, true, 0.1f, true), text (value), owner (window)
{
    refresh();
}

Opomin::BesediloButton::~BesediloButton() = default;

juce::String Opomin::BesediloButton::getButtonText() const
{
    return "...";
}

void Opomin::BesediloButton::buttonClicked()
{
    if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
        window->toFront (true);
    else
        launchSelect();
    refresh();
}

void Opomin::BesediloButton::launchSelect()
{
    // Both launchers fill the same button set; without clearing it, the previous window's buttons
    // would still be there.
    clearButtons();
    addButton (TRANS ("Close"), closed, true, false);
    addButton (TRANS ("Editing"), editing, true, false);
    addButton (TRANS ("Select"), selected, false, true);
    childWindow = MostrelWindow::launchNormal (TRANS ("DDV klavzule"), std::make_unique<PregledBazeKlavzule> (0),
                                               owner.getComponent(), this);
}

void Opomin::BesediloButton::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Cancel"), closed, true, false);
    addButton (TRANS ("Save"), saved, true, false);
    addButton (TRANS ("Edit"), editing, true, false);
    addButton (TRANS ("Delete"), WindowCommand::remove, true, false);
    addButton (TRANS ("Insert"), WindowCommand::insert, true, false);
    childWindow = MostrelWindow::launchNormal (TRANS ("DDV klavzule"), std::make_unique<PregledBazeKlavzule> (1),
                                               owner.getComponent(), this);
}

void Opomin::BesediloButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "Opomin::BesediloButton::changeListenerCallback";
    auto* picker = childWindow.get();
    // A message from a window that has since been replaced no longer matches childWindow and is
    // dropped here.
    if (picker == nullptr || source != static_cast<juce::ChangeBroadcaster*> (picker))
        return;

    switch (picker->getExitValue())
    {
        case selected:
        {
            auto* list = dynamic_cast<PregledBazeKlavzule*> (picker->getWindowAction());
            auto* row = list != nullptr ? list->getSelectedRow() : nullptr;
            if (row == nullptr)
            {
                MostrelLog::write (tag, "WARNING: row pointer is empty");
                childWindow = nullptr;
                return;
            }

            const auto current = text.toString();
            // The new clause goes on its own line: "A" plus "B" gives "A\nB", while an empty text
            // becomes just "B" without a leading line break.
            text = current + (current.isNotEmpty() ? "\n" : "") + row->getStringAttribute ("besedilo");
            // Cleared before closing, so a message that arrives while the window closes stops at
            // the check above; picker still holds the pointer needed for closeMW().
            childWindow = nullptr;
            picker->closeMW();
            refresh();
            break;
        }
        case editing:
            MostrelLog::write (tag, "edit action");
            MostrelLog::write (tag, "closing window to open new one");
            childWindow = nullptr;
            picker->closeMW();
            launchEdit();
            break;
        case saved:
            MostrelLog::write (tag, "save action");
            childWindow = nullptr;
            picker->closeMW();
            launchSelect();
            break;
        case closed:
            // With the pointer gone, the next click launches a new list.
            childWindow = nullptr;
            break;
        default:
            break;
    }
}
