#include "PostaValButton.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    const char* const listQuery = "SELECT id,stevilka,ime FROM posta";
    constexpr int stevilkaColumn = 2;
    constexpr int postaImeColumn = 3;
} // namespace

PostaValButton::PostaValButton (const juce::String& column, const juce::Value& value, const juce::String& caption,
                                juce::Component* form, const juce::String& otherColumn, const juce::Value& otherValue,
                                int maxChars)
    : ValButtonPropertyComponent (value, caption, maxChars, false, 0.1f, true), textColumn (column),
      secondColumn (otherColumn), textValue (value), secondValue (otherValue), owner (form)
{
    refresh();
}

PostaValButton::~PostaValButton() = default;

const ColumnSpec& PostaValButton::getLayout()
{
    static const char* const hidden[] = {"id", ""};
    static const char* const shown[] = {"stevilka", "ime", ""};
    static const int codes[] = {2, 6, 0};
    static const int widths[] = {10, 20, 0};
    static const ColumnSpec layout ("posta_", hidden, shown, codes, widths);
    return layout;
}

juce::String PostaValButton::getButtonText() const
{
    return "...";
}

void PostaValButton::buttonClicked()
{
    if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
        window->toFront (true);
    else
        launchSelect();
    refresh();
}

void PostaValButton::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    openList (false);
}

void PostaValButton::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Save"), 4, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    openList (true);
}

void PostaValButton::openList (bool editing)
{
    auto list = std::make_unique<PregledBaze> (listQuery, editing ? 1 : 0, getLayout());
    list->getTable().getHeader().setSortColumnId (textColumn == "ime" ? postaImeColumn : stevilkaColumn, true);
    list->searchColumn = textColumn;
    childWindow = MostrelWindow::launchNormal ("posta", std::move (list), owner.getComponent(), this);
}

void PostaValButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    MostrelLog::write ("PostaValButton::changeListenerCallback", "doing action");

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case 7:
        {
            MostrelLog::write ("PostaValButton::changeListenerCallback", "select action");
            auto* list = dynamic_cast<PregledBaze*> (child->getWindowAction());
            auto* row = list != nullptr ? list->getSelectedRow() : nullptr;
            if (row == nullptr)
            {
                MostrelLog::write ("PostaValButton::changeListenerCallback", "WARNING: row pointer is empty");
                return;
            }

            textValue = row->getStringAttribute (textColumn);
            secondValue = row->getStringAttribute (secondColumn);
            refresh();

            MostrelLog::write ("PostaValButton::changeListenerCallback", "closing window");
            childWindow = nullptr;
            child->closeMW();
            break;
        }
        case 3:
            MostrelLog::write ("PostaValButton::changeListenerCallback", "edit action");
            MostrelLog::write ("PostaValButton::changeListenerCallback", "closing window to open new one");
            childWindow = nullptr;
            child->closeMW();
            launchEdit();
            break;
        case 4:
            MostrelLog::write ("PostaValButton::changeListenerCallback", "save action");
            childWindow = nullptr;
            child->closeMW();
            launchSelect();
            break;
        case 0:
            childWindow = nullptr;
            break;
        default:
            break;
    }
}
