/*
 * Finds the fields of a form that a user can type into and judges what the typing stored.
 * typedRowsOf() gives property rows a kind, by class or by the caller's captions, and textsOf()
 * turns the kind into strings to be refused or taken. fieldsOnScreen() instead walks the component
 * tree and pairs each field with its caption. storesTyped() compares a stored value with the typed
 * text by the same kinds.
 */
#include "tests/support/FormRows.h"

#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "records/ValUnitPropertyComponent.h"
#include "tests/ui/UiFixture.h"
#include "ui/browser/EditableText.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"

void FormRows::textsOf (TypedRow& row)
{
    using Kind = FormRows::Kind;
    // Decimals are typed with a comma. The refused dates include a day that February lacks, a year
    // of two digits and an hour without minutes. Free text sets no refused strings.
    switch (row.kind)
    {
        case Kind::number:
            row.refused = {"3a0", "-5", "0,001"};
            row.taken = {"12,40"};
            break;
        case Kind::whole:
            row.refused = {"3a0", "-5", "0,001"};
            row.taken = {"2024"};
            break;
        case Kind::date:
            row.refused = {"3a0", "31.02.2026", "1.6.24", "1.6.2024 14"};
            row.taken = {"2024-06-01", "1.6.2024 14:30"};
            break;
        case Kind::text:
            row.taken = {"Opomba 3a0 -5"};
            break;
    }
}

namespace
{
    /** A number as digits without a sign's plus, noughts after the last
        decimal and the decimal mark's kind. */
    std::string plainNumber (juce::String text)
    {
        text = text.trim().replaceCharacter (',', '.');
        // Only decimals lose their noughts: 12,40 becomes 12.4 and 5,00 becomes 5, while 100 has
        // no point and stays 100.
        if (text.containsChar ('.'))
            text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        return text.toStdString();
    }
} // namespace

std::vector<FormRows::TypedRow> FormRows::typedRowsOf (juce::Component& form,
                                                       const std::vector<std::pair<juce::String, Kind>>& kinds)
{
    // Rows in a closed section are not showing and would be skipped below, so the sections are
    // opened first.
    for (auto* panel : rowsOf<MostrelPropertyPanel> (form))
        for (int s = 0; s < panel->getSectionNames().size(); ++s)
            panel->setSectionOpen (s, true);

    std::vector<TypedRow> rows;
    const auto usable = [] (juce::Component* c) { return c->isShowing() && c->isEnabled(); };
    for (auto* row : rowsOf<juce::PropertyComponent> (form))
    {
        if (!usable (row))
            continue;
        // Number is the starting kind; number rows and sliders that take fractions keep it unless
        // a caption below says otherwise.
        TypedRow typed{row, row, {}, Kind::number, {}};
        if (auto* date = dynamic_cast<CalendarButtonPropertyComponent*> (row))
        {
            typed.kind = Kind::date;
            // A date row is typed into through its first button; without one the row is left out.
            typed.keys = rowsOf<juce::Button> (*date).getFirst();
            if (typed.keys == nullptr)
                continue;
        }
        else if (auto* slider = dynamic_cast<VolumeSliderPropertyComponent*> (row))
        {
            if (!usable (&slider->getSlider()))
                continue;
            typed.slider = true;
            if (slider->getQuantitySlider().takesWholeNumbersOnly())
                typed.kind = Kind::whole;
        }
        else if (dynamic_cast<MostrelNumberPropertyComponent*> (row) == nullptr
                 && dynamic_cast<ValUnitPropertyComponent*> (row) == nullptr)
        {
            auto* text = dynamic_cast<juce::TextPropertyComponent*> (row);
            if (text == nullptr || rowsOf<juce::Label> (*text).isEmpty()
                || !rowsOf<juce::Label> (*text).getFirst()->isEditable())
                continue;
            typed.kind = Kind::text;
        }
        // Runs before textsOf(), which chooses the strings by kind. The caller's kind beats the
        // one found by class, so a text row listed as whole is tried with 2024.
        for (const auto& [caption, kind] : kinds)
            if (row->getName() == caption)
                typed.kind = kind;
        textsOf (typed);
        rows.push_back (typed);
    }
    return rows;
}

namespace
{
    /** What the screen names a field by: the caption of its row, the header
        of its table's column, the text of a label attached to it, its name. */
    juce::String captionOf (juce::Component& field)
    {
        // The first source that applies wins, so a cell in a table gets its column header even
        // inside a property row.
        if (auto* cell = dynamic_cast<PregledBaze::EditableText*> (&field))
            if (auto* table = field.findParentComponentOfClass<juce::TableListBox>())
                return table->getHeader().getColumnName (cell->getColumn());
        if (auto* row = field.findParentComponentOfClass<juce::PropertyComponent>())
            return row->getName();
        if (auto* parent = field.getParentComponent())
            for (auto* sibling : parent->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (sibling);
                    label != nullptr && label->getAttachedComponent() == &field)
                    return label->getText();
        return field.getName();
    }

    void fieldsIn (juce::Component& c, std::vector<FormRows::ScreenField>& fields)
    {
        for (auto* child : c.getChildren())
        {
            // A hidden or disabled component takes its whole subtree out of the search.
            if (!child->isShowing() || !child->isEnabled())
                continue;
            if (auto* date = dynamic_cast<CalendarButtonPropertyComponent*> (child))
            {
                if (auto* button = rowsOf<juce::Button> (*date).getFirst())
                    fields.push_back ({button, date->getName()});
                // The row counts as one field at most, so its inner parts are not searched.
                continue;
            }
            const auto* label = dynamic_cast<juce::Label*> (child);
            const auto* editor = dynamic_cast<juce::TextEditor*> (child);
            // A label's own editor is the label being typed into.
            if ((label != nullptr && label->isEditable())
                || (editor != nullptr && !editor->isReadOnly()
                    && dynamic_cast<juce::Label*> (child->getParentComponent()) == nullptr))
                fields.push_back ({child, captionOf (*child)});
            fieldsIn (*child, fields);
        }
    }
} // namespace

std::vector<FormRows::ScreenField> FormRows::fieldsOnScreen (juce::Component& window)
{
    std::vector<ScreenField> fields;
    fieldsIn (window, fields);
    return fields;
}

bool FormRows::storesTyped (const std::optional<std::string>& stored, const juce::String& typed, Kind kind)
{
    if (!stored)
        return false;
    const auto& field = *stored;
    switch (kind)
    {
        case Kind::number:
        case Kind::whole:
            return plainNumber (field) == plainNumber (typed);
        case Kind::date:
        {
            // A typed 1.6.2024 14:30 splits into a day, turned into 2024-06-01, and a time. A day
            // typed as 2024-06-01 is used as it is.
            juce::StringArray parts;
            parts.addTokens (typed.trim(), " ", {});
            const auto day = parts[0];
            juce::String iso = day;
            if (day.containsChar ('.'))
            {
                juce::StringArray dmy;
                dmy.addTokens (day, ".", {});
                iso = dmy[2] + "-" + dmy[1].paddedLeft ('0', 2) + "-" + dmy[0].paddedLeft ('0', 2);
            }
            const juce::String stored (field);
            if (!stored.startsWith (iso))
                return false;
            // The day alone decides when no time was typed or when the stored value is a bare date
            // of 10 characters.
            if (parts.size() < 2 || stored.length() <= 10)
                return true;
            // The time starts at index 11 in 2024-06-01 14:30:00. Padding makes a typed 9:05 into
            // 09:05, and startsWith() leaves the stored seconds out of the comparison.
            return stored.substring (11).startsWith (parts[1].paddedLeft ('0', 5));
        }
        case Kind::text:
            return field == typed.toStdString();
    }
    return false;
}
