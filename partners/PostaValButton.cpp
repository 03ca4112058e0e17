/*
 * Fills a post code and a post-office name together from one picked table row. The button opens
 * the list through the picker base, and deliverPick() writes both columns into values shared with
 * the form. Which column is shown decides the list's sorting and its search column.
 */
#include "PostaValButton.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    const char* const listQuery = "SELECT id,stevilka,ime FROM posta";
    // Column ids count from 1 in the order of listQuery: id 1, stevilka 2, ime 3. Reordering the
    // query means changing these too.
    constexpr int stevilkaColumn = 2;
    constexpr int postaImeColumn = 3;
} // namespace

PostaValButton::PostaValButton (const juce::String& column, const juce::Value& value, const juce::String& caption,
                                juce::Component* form, const juce::String& otherColumn, const juce::Value& otherValue,
                                int maxChars)
    : ValButtonPropertyComponent (value, caption, maxChars, false, 0.1f, true),
      PickerRow ("PostaValButton::changeListenerCallback"), textColumn (column), secondColumn (otherColumn),
      textValue (value), secondValue (otherValue), owner (form)
{
    refresh();
}

PostaValButton::~PostaValButton() = default;

const ColumnSpec& PostaValButton::getLayout()
{
    static const ColumnSpec layout ("posta_", {"id"}, {"stevilka", "ime"}, {2, 6}, {10, 20});
    return layout;
}

juce::String PostaValButton::getButtonText() const
{
    return "...";
}

void PostaValButton::buttonClicked()
{
    showPicker();
    refresh();
}

void PostaValButton::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    // Assigning to a juce::Value writes to its shared source, so the form's fields change as well.
    textValue = row.getStringAttribute (textColumn);
    secondValue = row.getStringAttribute (secondColumn);
    refresh();
}

void PostaValButton::openList (bool editing)
{
    auto list = std::make_unique<PregledBaze> (listQuery, editing ? 1 : 0, getLayout());
    // Sorting and search are set before the launch, because the list is moved into the window
    // there.
    list->getTable().getHeader().setSortColumnId (textColumn == "ime" ? postaImeColumn : stevilkaColumn, true);
    list->searchColumn = textColumn;
    childWindow = MostrelWindow::launchNormal ("posta", std::move (list), owner.getComponent(), this);
}
