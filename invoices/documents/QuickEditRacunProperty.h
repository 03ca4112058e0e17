#pragma once

#include "ui/windows/MostrelWindowSetup.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "ui/forms/ValButtonPropertyComponent.h"

/**
    The settings row that opens the quick payment browser: a masked password
    field and a button. The button checks the typed password against the
    digest in the setting "quickedit_password_digest" (empty: no password
    opens it) and opens the browser, or brings its open window forward. The
    typed text is cleared after every check and never logged or stored.
    Owned by the settings panel. Message thread only.
*/
class QuickEditRacunProperty : public ValButtonPropertyComponent, public MostrelWindowSetup
{
public:
    /** value receives what is typed into the field; caption names the row. */
    QuickEditRacunProperty (const juce::Value& value, const juce::String& caption);
    ~QuickEditRacunProperty() override;

    /** Checks the password, then opens or brings forward the browser; a wrong
        or empty one, or no digest set, gives "geslo ni pravo". */
    void buttonClicked() override;
    using ValButtonPropertyComponent::buttonClicked;

    /** The translated "QuickEditRacun_Login". */
    juce::String getButtonText() const override;

    /** Opens the quick payment browser titled "QuickEditRacun_Main" with
        Close, Print and Delete, this row its parent and listener. */
    virtual void openQuickEdit();

    /** The same as openQuickEdit. */
    virtual void open();

    /** Forgets the browser's window once it closed. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void resized() override;
    void refresh() override;

    /** The setting that holds the digest. */
    static inline const SettingKey& digestKey = DocumentSettingKeys::quickeditPasswordDigest;

    juce::TextEditor& getPasswordField() noexcept { return passwordField; }

private:
    juce::Value typed;
    juce::TextEditor passwordField;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickEditRacunProperty)
};
