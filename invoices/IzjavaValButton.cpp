#include "IzjavaValButton.h"

#include "data/MostrelLog.h"
#include "data/SQLtoXml.h"
#include "partners/PregledBazeKlavzule.h"
#include "ui/MostrelWindow.h"

namespace
{
    const char* const clauseQuery = "SELECT besedilo FROM ddv_klavzule WHERE id = ";

    /** Exit values of the clause windows. */
    enum
    {
        closed = 0,
        editing = 3,
        saved = 4,
        selected = 7
    };
} // namespace

IzjavaValButton::IzjavaValButton (const juce::Value& value, const juce::String& label, juce::Component* document)
    : ValButtonPropertyComponent (value, label, 2000, true, 0.1f, true), notes (value), owner (document)
{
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
    const auto eu = getKlavzula (klavzulaEU);
    const auto izvoz = getKlavzula (klavzulaIzvoz);

    // An empty clause would match between any two characters: taking "newline
    // + nothing" out would join every line of the notes.
    auto text = notes.toString();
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
    if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
        window->toFront (true);
    else
        launchSelect();
    refresh();
}

void IzjavaValButton::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), closed, true, false);
    addButton (TRANS ("Editing"), editing, true, false);
    addButton (TRANS ("Select"), selected, false, true);
    childWindow = MostrelWindow::launchNormal (TRANS ("DDV klavzule"), std::make_unique<PregledBazeKlavzule> (0),
                                               owner.getComponent(), this);
}

void IzjavaValButton::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Cancel"), closed, true, false);
    addButton (TRANS ("Save"), saved, true, false);
    addButton (TRANS ("Edit"), editing, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow = MostrelWindow::launchNormal (TRANS ("DDV klavzule"), std::make_unique<PregledBazeKlavzule> (1),
                                               owner.getComponent(), this);
}

void IzjavaValButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    static constexpr const char* tag = "IzjavaValButton::changeListenerCallback";
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case selected:
        {
            auto* list = dynamic_cast<PregledBazeKlavzule*> (child->getWindowAction());
            auto* row = list != nullptr ? list->getSelectedRow() : nullptr;
            if (row == nullptr)
            {
                MostrelLog::write (tag, "WARNING: row pointer is empty");
                return;
            }

            appendLine (row->getStringAttribute ("besedilo"));
            childWindow = nullptr;
            child->closeMW();
            refresh();
            break;
        }
        case editing:
            MostrelLog::write (tag, "edit action");
            MostrelLog::write (tag, "closing window to open new one");
            childWindow = nullptr;
            child->closeMW();
            launchEdit();
            break;
        case saved:
            MostrelLog::write (tag, "save action");
            childWindow = nullptr;
            child->closeMW();
            launchSelect();
            break;
        case closed:
            childWindow = nullptr;
            break;
        default:
            break;
    }
}
