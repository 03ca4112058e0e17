#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class SQLtoXml;
class TableLocks;

/**
    The analysis of a wine that an operation records, a row of table `analiza`
    hung on the operation's journal row: twelve measured values each with its
    unit, the pH, a comment, a grade, a decision and the date of the decision.
    Unlike a treatment it is written only when something was entered.

    An owning editor makes its Values, calls loadUnits and createProperties at
    construction, saveFromValues with its journal row on save and saveUnits
    when its window closes. A plain value; the measures are addressed by the
    Measure numbers. Message thread only.
*/
class analiza
{
public:
    /** The measures in the order of the record, the table and the form. */
    enum Measure
    {
        gostota,
        alkohol,
        salkohol,
        ekstrakt,
        rsladkor,
        ekstraktbs,
        skis,
        hkis,
        nkis,
        ph,
        prosto,
        szveplo,
        pepel,
        numMeasures
    };

    /** What the rows edit, owned by the editor for its lifetime: each
        measure's typed value and unit id (`ph` has no unit), the comment, the
        grade, the decision and the decision date (empty until one is picked,
        then "%Y-%m-%d %H:%M:%S"). */
    struct Values
    {
        std::array<juce::Value, numMeasures> value, unit;
        juce::Value drugo, ocena, odlocba, datumodlocba;
    };

    /** The empty analysis: id 0, every number 0, texts empty, active. */
    analiza() = default;

    /** The measure's column ("gostota" ...), its unit's column ("e_gostota";
        empty for `ph`), the decimals kept and the unit mask of its choice. */
    static const char* getColumn (int measure);
    static juce::String getUnitColumn (int measure);
    static int getDecimals (int measure);
    static int getUnitMask (int measure);

    /** Puts the remembered unit of each measure (0 when none) into its unit value. */
    static void loadUnits (Values& values);

    /** Remembers every unit value for the next editor. */
    static void saveUnits (const Values& values);

    /** The rows: a value with its unit choice per measure (`ph` a text),
        comment, grade, decision and the decision date's calendar, which opens
        inside owner (not owned). The caller owns the rows. */
    static juce::Array<juce::PropertyComponent*> createProperties (Values& values, juce::Component* owner);

    /** Builds the analysis of the journal row from the values and stores it
        when anything but a unit was entered. Returns it with the new row's id,
        0 when nothing was to be stored, -2 when the store failed. Without a
        picked decision date none is stored. connection as for a treatment
        (TreatmentKind::saveFromValues): a posting's locked data object whose
        lock list holds `analiza`, or none for a connection of its own. */
    static analiza saveFromValues (Values& values, int glavna, SQLtoXml* connection = nullptr);

    /** Adds `analiza` to the data object's write-lock list. */
    static void addLockTables (TableLocks& tables);

    /** Writes the row: inserts when id is below 1 or names no row (id becomes
        the new key), else updates it. True when it was written. */
    bool storeToDB (SQLtoXml* connection = nullptr);

    /** 0 when not stored, -2 after a failed store. */
    int id = 0;
    int glavna = 0;
    std::array<double, numMeasures> value{};
    /** The unit ids (table `enota`); 0 for none, and for `ph`. */
    std::array<double, numMeasures> unit{};
    juce::String drugo;
    double ocena = 0.0;
    juce::String odlocba;
    /** Empty when no decision date was picked. */
    juce::String datumodlocba;
    bool active = true;
};
