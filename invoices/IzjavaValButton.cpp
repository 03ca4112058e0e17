/*
 * Edits the notes text of a document, held in a juce::Value that shares its source with the
 * document's own. Typed text reaches it through the TypedTextCheck wrapper, fixed clauses through
 * nastaviKlavzulo and dodajKlavzuloPopravek, and a picked one through deliverPick. These three add
 * text with appendLine and then call refresh, so that the row shows it.
 */
#include "IzjavaValButton.h"

#include "ui/windows/WindowCommand.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "partners/PregledBazeKlavzule.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/forms/TypedTextCheck.h"

namespace
{
    const char* const clauseQuery = "SELECT besedilo FROM ddv_klavzule WHERE id = ";
} // namespace

IzjavaValButton::IzjavaValButton (const juce::Value& value, const juce::String& label, juce::Component* document)
    : ValButtonPropertyComponent (value, label, 2000, true, 0.1f, true),
      PickerRow ("IzjavaValButton::changeListenerCallback"), notes (value), owner (document)
{
    // Typed notes meet the rule of every other text row; a clause the program
    // adds goes into the notes directly.
    getLabel().getTextValue().referTo (TypedTextCheck::storableInto (value, this));
    refresh();
}

IzjavaValButton::~IzjavaValButton() = default;

juce::String IzjavaValButton::getKlavzula (int id)
{
    SQLtoXml temporary;
    return temporary.sqlQueryOneString (clauseQuery + juce::String (id));
}

void IzjavaValButton::appendLine (const juce::String& line)
{
    const auto text = notes.toString();
    notes = text.isEmpty() ? line : text + "\n" + line;
}

void IzjavaValButton::nastaviKlavzulo (int which)
{
    // Both texts are fetched whatever which is: with both taken out first, a change from 1 to 2
    // replaces the clause, and a repeated call leaves it there once.
    const auto eu = getKlavzula (klavzulaEU);
    const auto izvoz = getKlavzula (klavzulaIzvoz);

    // An empty clause would match between any two characters: taking "newline
    // + nothing" out would join every line of the notes.
    auto text = notes.toString();
    // The form with its newline goes first: "A\nclause\nB" becomes "A\nB", where the bare form
    // alone would leave a blank line. The bare form then catches a clause at the very start.
    for (const auto& clause : {eu, izvoz})
        if (clause.isNotEmpty())
            text = text.replace ("\n" + clause, {}, true).replace (clause, {}, true);
    notes = text;

    if (which == klavzulaEU || which == klavzulaIzvoz)
        appendLine (which == klavzulaEU ? eu : izvoz);
    refresh();
}

void IzjavaValButton::dodajKlavzuloPopravek()
{
    appendLine (getKlavzula (klavzulaPopravek));
    refresh();
}

juce::String IzjavaValButton::getButtonText() const
{
    return "...";
}

void IzjavaValButton::buttonClicked()
{
    showPicker();
    refresh();
}

void IzjavaValButton::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Cancel"), exitClosed, true, false);
    addButton (TRANS ("Save"), exitSaved, true, false);
    addButton (TRANS ("Edit"), exitEdit, true, false);
    addButton (TRANS ("Delete"), WindowCommand::remove, true, false);
    addButton (TRANS ("Insert"), WindowCommand::insert, true, false);
    openList (true);
}

void IzjavaValButton::openList (bool editing)
{
    childWindow = MostrelWindow::launchNormal (
        TRANS ("DDV klavzule"), std::make_unique<PregledBazeKlavzule> (editing ? 1 : 0), owner.getComponent(), this);
}

void IzjavaValButton::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    // The same column that getKlavzula reads, so nastaviKlavzulo can find a picked clause 1 or 2
    // later.
    appendLine (row.getStringAttribute ("besedilo"));
    refresh();
}
