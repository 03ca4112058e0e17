/*
 * Extends the warehouse editor with two ways to choose a lot: the one selected on the plan, or one
 * newly recorded in a child form. Both copy the lot into chosen before the opener is notified,
 * since the opener reads it from there. Other commands go on to the base editor.
 */
#include "SkladiscePrejeti.h"

#include "ui/windows/WindowCommand.h"
#include "SkladisceAddArtikelPrejeti.h"

#include "ui/windows/MostrelWindow.h"

bool SkladiscePrejeti::buttonAction (int command)
{
    // The base class answers for an open child window and for a missing plan, so the cases below
    // can use plan without a test.
    if (childWindow != nullptr || plan == nullptr)
        return SkladisceEditor::buttonAction (command);

    switch (command)
    {
        case WindowCommand::insert:
        {
            savePositions();
            clearButtons();
            addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
            addButton (TRANS ("Save"), WindowCommand::ok, true, false);
            auto form = std::make_unique<SkladisceAddArtikelPrejeti>();
            form->setSkladisce (getSkladisce());
            childWindow = MostrelWindow::launchNormal (TRANS ("Dodaj artikel"), std::move (form), this, this);
            childKind = 5;
            closeWindow = false;
            return true;
        }
        case WindowCommand::select:
            closeWindow = false;
            if (plan->selected == nullptr)
            {
                setErrorMessage (TRANS ("Artikel ni izbran"));
                return false;
            }
            chosen = plan->getSelectedHramba();
            notifyMWindowListener();
            return true;
        default:
            return SkladisceEditor::buttonAction (command);
    }
}

void SkladiscePrejeti::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    // Picks on the plan arrive here too and end at this test; a lot is taken only by the select
    // command or the form.
    if (source == nullptr || child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    if (handleDeliveryNoteReport (*child))
        return;

    switch (childKind)
    {
        case 1:
        case 2:
        case 4:
            // A warehouse added here does not become the shown one.
            childWindow = nullptr;
            refill();
            break;
        case 5:
            // This only forgets the window, which belongs to the window manager; child is still
            // read below for its exit value and its form.
            childWindow = nullptr;
            if (child->getExitValue() != WindowCommand::close)
                if (auto* form = dynamic_cast<SkladisceAddArtikelPrejeti*> (child->getWindowAction()))
                {
                    chosen = form->getHramba();
                    // Set before the notification, so the opener sees the same exit value as for a
                    // lot selected on the plan.
                    if (window != nullptr)
                        window->setExitValue (WindowCommand::select);
                    notifyMWindowListener();
                }
            break;
        default:
            break;
    }
}
