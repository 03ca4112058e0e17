#pragma once

#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

/**
    The notes row of a document ("Opombe"): a multi-line text of up to 2000
    characters (a typed text the database cannot store is refused with a box
    naming the row, see TypedTextCheck), one VAT clause or free note per line, with a "..." button that
    opens the clause list (table `ddv_klavzule`) for choosing. A chosen clause
    is added as a line of its own; Editing opens the list for editing, whose
    Save brings back the choosing list. At most one clause window at a time.

    The document puts the clauses of its buyer's VAT status in with
    nastaviKlavzulo and the note of a VAT correction with dodajKlavzuloPopravek;
    the clause texts are read from the table at the time of the call. Message
    thread only.
*/
class IzjavaValButton : public ValButtonPropertyComponent, public PickerRow
{
public:
    /** notes: the document's notes value (shared, not copied). owner: the
        document over whose window the clause windows open (not owned). */
    IzjavaValButton (const juce::Value& notes, const juce::String& label, juce::Component* owner);
    ~IzjavaValButton() override;

    /** Clause ids with a fixed role: a sale to a registered buyer in another EU
        country, a sale outside the EU, the note of a VAT correction. */
    enum
    {
        klavzulaEU = 1,
        klavzulaIzvoz = 2,
        klavzulaPopravek = 4
    };

    /** Takes clauses 1 and 2 out of the notes (wherever they stand, ignoring
        case, each with the newline before it); then, for which 1 or 2, adds
        that clause as the last line. A clause without a row (or with an empty
        text) takes nothing out. */
    void nastaviKlavzulo (int which);

    /** Adds clause 4 as the last line of the notes, also when it is there already. */
    void dodajKlavzuloPopravek();

    /** Brings an open clause window to the front, else opens the choosing list. */
    void buttonClicked() override;

    /** "...". */
    juce::String getButtonText() const override;

    /** Opens the clause list for editing (Cancel, Save, Edit, Delete, Insert). */
    void launchEdit() override;

private:
    void openList (bool editing) override;

    /** Adds the chosen clause to the notes. */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    static juce::String getKlavzula (int id);
    void appendLine (const juce::String& line);

    juce::Value notes;
    juce::Component::SafePointer<juce::Component> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IzjavaValButton)
};
