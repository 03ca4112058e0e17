/*
 * Carries an analysis from the editor's form to its table row, driven by one table of measures
 * that gives column, label, unit mask and decimals. Form, parsing, remembered units and storing
 * all loop over that table by measure number, so they agree on order and precision. The texts, the
 * grade and the decision date are handled one by one beside the loops. Typed values pass through
 * saveFromValues into a record and are written only if something was entered; units go to the
 * settings store as well.
 */
#include "analiza.h"

#include "StoredRow.h"

#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "records/ValUnitPropertyComponent.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    // What sets one measure apart from the others; a unit mask of 0 removes the unit choice, the
    // unit column and the settings key together.
    struct MeasureSpec
    {
        const char* column;
        const char* labelKey;
        int unitMask; // 0: no unit
        // Used three times: as the limit of the form row, when parsing the typed text and when
        // writing the column.
        int decimals;
    };

    // Indexed by the Measure numbers, so the entries must stand in the order of that enum. An
    // entry moved here alone would store a value under another measure's column.
    const MeasureSpec measures[analiza::numMeasures] = {
        {"gostota", NEEDS_TRANS ("analiza_gostota"), 4, 4},
        {"alkohol", NEEDS_TRANS ("analiza_alkohol"), 45, 2},
        {"salkohol", NEEDS_TRANS ("analiza_salkohol"), 45, 2},
        {"ekstrakt", NEEDS_TRANS ("analiza_ekstrakt"), 4, 1},
        {"rsladkor", NEEDS_TRANS ("analiza_rsladkor"), 269, 2},
        {"ekstraktbs", NEEDS_TRANS ("analiza_ekstraktbs"), 4, 2},
        {"skis", NEEDS_TRANS ("analiza_skis"), 4, 2},
        {"hkis", NEEDS_TRANS ("analiza_hkis"), 4, 2},
        {"nkis", NEEDS_TRANS ("analiza_nkis"), 4, 2},
        {"ph", NEEDS_TRANS ("analiza_ph"), 0, 2},
        {"prosto", NEEDS_TRANS ("analiza_prosto"), 4, 2},
        {"szveplo", NEEDS_TRANS ("analiza_szveplo"), 4, 2},
        {"pepel", NEEDS_TRANS ("analiza_pepel"), 4, 2},
    };

    constexpr int textChars = 200;
    constexpr float analizaUnitShare = 0.3f;
    constexpr int gradeDecimals = 2;
    // Shared by the log line of saveFromValues and the store, so both appear under one heading.
    constexpr const char* storeTag = "analiza::storeToDB";

    bool hasUnit (int measure)
    {
        return measures[measure].unitMask != 0;
    }

    /** What a measure's row takes: the decimals its column keeps, and what
        can be measured at all: no measure is negative, a pH lies within 0-14. */
    MostrelNumberPropertyComponent::Limits limitsOf (int measure)
    {
        MostrelNumberPropertyComponent::Limits limits;
        limits.decimals = measures[measure].decimals;
        limits.lowest = 0.0;
        // Found by column name: a pH of 7.2 fits, 15 lies above the limit. The other measures keep
        // the default upper limit.
        if (juce::String (measures[measure].column) == "ph")
            limits.highest = 14.0;
        return limits;
    }

    // Call it only for a measure with a unit; for `ph` the column part would be empty. For
    // `gostota` it is composed of "analiza" and "e_gostota".
    SettingKey unitKey (int measure)
    {
        return SettingKey::composed ("analiza", analiza::getUnitColumn (measure));
    }
} // namespace

// The measure indexes the table unchecked, here and in the getters below, so it must lie from 0 to
// numMeasures - 1.
const char* analiza::getColumn (int measure)
{
    return measures[measure].column;
}

juce::String analiza::getUnitColumn (int measure)
{
    return hasUnit (measure) ? "e_" + juce::String (measures[measure].column) : juce::String();
}

int analiza::getDecimals (int measure)
{
    return measures[measure].decimals;
}

int analiza::getUnitMask (int measure)
{
    return measures[measure].unitMask;
}

// Skips `ph`, whose unit value stays as it was.
void analiza::loadUnits (Values& values)
{
    auto& settings = SettingsStore::current();
    for (int m = 0; m < numMeasures; ++m)
        if (hasUnit (m))
            values.unit[(size_t) m] = settings.getIntValue (unitKey (m), 0);
}

void analiza::saveUnits (const Values& values)
{
    auto& settings = SettingsStore::current();
    for (int m = 0; m < numMeasures; ++m)
        if (hasUnit (m))
            settings.setValue (unitKey (m), (int) values.unit[(size_t) m].getValue());
}

// Adds the measures in enum order, then comment, grade, decision and date. The rows edit the
// editor's Values, so those must be the same ones later given to saveFromValues.
juce::Array<juce::PropertyComponent*> analiza::createProperties (Values& values, juce::Component* owner)
{
    juce::Array<juce::PropertyComponent*> rows;
    for (int m = 0; m < numMeasures; ++m)
    {
        const auto label = juce::translate (measures[m].labelKey);
        const auto limits = limitsOf (m);
        if (hasUnit (m))
            MostrelPropertyPanel::addRow (
                rows, ValUnitPropertyComponent::loadAndCreate (values.value[(size_t) m], values.unit[(size_t) m], label,
                                                               measures[m].unitMask, analizaUnitShare, limits));
        else
            MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelNumberPropertyComponent> (
                                                    values.value[(size_t) m], label, textChars,
                                                    MostrelNumberPropertyComponent::Kind::decimal, limits));
    }
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (values.drugo, TRANS ("analiza_drugo"), textChars, false));
    // The grade is stored as a number: a text that is none would be stored as nought.
    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelNumberPropertyComponent> (
                                            values.ocena, TRANS ("analiza_ocena"), textChars,
                                            MostrelNumberPropertyComponent::Kind::decimal,
                                            MostrelNumberPropertyComponent::Limits{gradeDecimals, 0.0, {}}));
    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelTextPropertyComponent> (
                                            values.odlocba, TRANS ("analiza_odlocba"), textChars, false));

    // The calendar shows today at first; only a picked date reaches the value.
    auto* calendar = MostrelPropertyPanel::addRow (
        rows, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("analiza_datumodlocba"), owner, 1));
    // Makes the calendar's date value share the editor's, so that a picked date arrives there
    // without a listener.
    calendar->getDateValue().referTo (values.datumodlocba);
    return rows;
}

// Fills the whole record first and decides on storing at the end, so the caller gets the entered
// values back even when no row is written.
analiza analiza::saveFromValues (Values& values, int glavna, SQLtoXml* connection)
{
    analiza record;
    record.glavna = glavna;

    bool anyValues = false;
    for (int m = 0; m < numMeasures; ++m)
    {
        const auto text = values.value[(size_t) m].toString();
        // Judged by the text, not the parsed number: a typed "0" counts as entered, though it
        // gives the same value as an empty field.
        anyValues = anyValues || text.isNotEmpty();
        record.value[(size_t) m] = parseNumber (text, measures[m].decimals);
        // Does not touch anyValues: units are filled in from the settings, so counting them would
        // store an analysis for an untouched form.
        if (hasUnit (m))
            record.unit[(size_t) m] = (double) values.unit[(size_t) m].getValue();
    }

    record.drugo = values.drugo.toString();
    record.odlocba = values.odlocba.toString();
    const auto grade = values.ocena.toString();
    record.ocena = parseNumber (grade, gradeDecimals);
    record.datumodlocba = values.datumodlocba.toString();
    // The grade too is judged by its text, so a grade of 0 is enough to store the analysis.
    anyValues = anyValues || record.drugo.isNotEmpty() || grade.isNotEmpty() || record.odlocba.isNotEmpty()
                || record.datumodlocba.isNotEmpty();

    // Logged before the decision, so a skipped analysis leaves a trace as well.
    MostrelLog::write (storeTag, juce::String ("optional:true anyvalues:") + (anyValues ? "true" : "false"));
    // With nothing entered the store is not tried and id stays 0; -2 therefore means a refused
    // write.
    if (anyValues && !record.storeToDB (connection))
        record.id = -2;
    return record;
}

void analiza::addLockTables (TableLocks& tables)
{
    tables.addWriteLock ("analiza");
}

// Writes every measure, also those left empty, which go out as 0.
bool analiza::storeToDB (SQLtoXml* connection)
{
    StoredRow row ("analiza");
    row.setInteger ("glavna", glavna);
    for (int m = 0; m < numMeasures; ++m)
    {
        // Rounds to the column's decimals: a `gostota` of 0.99517 is written as 0.9952, an
        // `alkohol` of 12.346 as 12.35.
        row.setFixed (measures[m].column, value[(size_t) m], measures[m].decimals);
        if (hasUnit (m))
            row.setNumber (getUnitColumn (m), unit[(size_t) m]);
    }
    row.setText ("drugo", drugo);
    row.setFixed ("ocena", ocena, gradeDecimals);
    row.setInteger ("active", active ? 1 : 0);
    row.setText ("odlocba", odlocba);
    // No date was given: the decision has none, not the moment of saving.
    if (datumodlocba.isEmpty())
        row.setNull ("datumodlocba");
    else
        row.setText ("datumodlocba", datumodlocba);
    return row.store (id, connection, storeTag);
}
