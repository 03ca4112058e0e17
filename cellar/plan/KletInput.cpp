/*
 * Turns the outcome of a form's save into its error text, its close flag and, on success, a notice
 * to the listener.
 */
#include "KletInput.h"

KletInput::KletInput() : panel (std::make_unique<MostrelPropertyPanel>())
{
    addAndMakeVisible (*panel);
}

KletInput::~KletInput()
{
    panel = nullptr;
}

bool KletInput::okAction()
{
    const bool saved = showResult (save());
    setCloseWindow (saved);
    if (saved)
        notifyMWindowListener();
    return saved;
}

void KletInput::resized()
{
    panel->setBounds (getLocalBounds());
}
