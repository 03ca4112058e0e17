/*
 * Puts the quick payment browser behind a typed password. The masked field and the value typed are
 * kept equal in both directions: the field writes to it as the user types, and refresh copies it
 * back. A button press compares that text with the stored digest, clears it, and only then opens
 * the browser or raises its window. The window's change messages return to changeListenerCallback,
 * which drops the window after Close so that the next press opens a new one.
 */
#include "QuickEditRacunProperty.h"

#include "ui/windows/WindowCommand.h"

#include "QuickEditRacun.h"

#include "ui/windows/Dialogs.h"
#include "data/system/PasswordDigest.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/MostrelWindow.h"

QuickEditRacunProperty::QuickEditRacunProperty (const juce::Value& value, const juce::String& caption)
    : ValButtonPropertyComponent (value, caption, 200, false, 0.3f, false)
{
    typed.referTo (value);

    // The field shows bullets; the base's clear-text label stays hidden.
    label->setVisible (false);
    passwordField.setPasswordCharacter ((juce::juce_wchar) 0x2022);
    passwordField.setInputRestrictions (200);
    passwordField.setMultiLine (false);
    passwordField.onTextChange = [this]
    {
        if (passwordField.getText() != typed.toString())
            typed = passwordField.getText();
    };
    addAndMakeVisible (passwordField);
    refresh();
}

QuickEditRacunProperty::~QuickEditRacunProperty() = default;

juce::String QuickEditRacunProperty::getButtonText() const
{
    return TRANS ("QuickEditRacun_Login");
}

void QuickEditRacunProperty::buttonClicked()
{
    const auto stored = SettingsStore::current().getValue (digestKey);
    // An empty stored digest fails before any comparison. The result is kept in a local because
    // typed is cleared before it is used.
    const bool accepted = stored.isNotEmpty() && PasswordDigest::matches (typed.toString(), stored);

    // What was typed is of no use after the check.
    typed = juce::String();
    passwordField.clear();

    if (!accepted)
        showMessage (2, TRANS ("QuickEditRacun_Main"), TRANS ("geslo ni pravo"), this);
    else if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
        window->toFront (true);
    else
        open();

    refresh();
}

void QuickEditRacunProperty::openQuickEdit()
{
    // The row can open several windows in turn, so the button list starts anew each time instead
    // of growing by three.
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close);
    addButton (TRANS ("Print"), WindowCommand::print);
    addButton (TRANS ("Delete"), WindowCommand::remove);
    childWindow =
        MostrelWindow::launchNormal (TRANS ("QuickEditRacun_Main"), std::make_unique<QuickEditRacun>(), this, this);
}

void QuickEditRacunProperty::open()
{
    openQuickEdit();
}

void QuickEditRacunProperty::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* window = childWindow.get();
    // Other exit values, such as those of Print and Delete, leave childWindow as it is.
    if (window != nullptr && source == window && window->getExitValue() == WindowCommand::close)
        childWindow = nullptr;
}

void QuickEditRacunProperty::resized()
{
    auto r = getLookAndFeel().getPropertyComponentContentPosition (*this);
    // removeFromLeft also shrinks r, so the field gets exactly the rest: a width of 200 and a
    // fraction of 0.3 give 60 and 140.
    button.setBounds (r.removeFromLeft ((int) ((float) r.getWidth() * buttonFraction)));
    passwordField.setBounds (r);
    label->setBounds (r);
}

void QuickEditRacunProperty::refresh()
{
    button.setButtonText (getButtonText());
    // The false suppresses the change callback, so this copy does not run onTextChange and write
    // to typed again.
    if (passwordField.getText() != typed.toString())
        passwordField.setText (typed.toString(), false);
}
