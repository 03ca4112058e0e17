#pragma once

#include "Treatment.h"
#include "data/settings/SettingKey.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

class SQLtoXml;
class TableLocks;

/**
    One of the nine kinds of treatment an operation records on its wine:
    `sladkanje`, `ciscenje`, `kvasovke`, `encimi`, `zascita`, `filtracija`,
    `korekcija`, `stabilizacija` and `maceracija`. All follow one pattern: an
    agent chosen from the agents with the kind's bit, a quantity with its
    remembered unit (not `filtracija`), a note (`filtracija`, `maceracija`),
    and the row in the kind's table of the same name.

    An operation editor is a SredstvoListener with nine slots and, for each
    kind: makes its Values, calls loadUnit and createProperties at
    construction, saveFromValues with the agent of the kind's slot on save and
    saveUnit when its window closes. The kinds are static and live for the
    whole program. Message thread only.
*/
class TreatmentKind
{
public:
    /** What the rows of one kind edit, owned by the editor for its lifetime. */
    struct Values
    {
        juce::Value kolicina;   // the typed quantity
        juce::Value e_kolicina; // the unit id
        juce::Value opis;       // the note
    };

    /** The nine kinds in the order of their agent bits and listener slots. */
    static const std::vector<const TreatmentKind*>& all();

    /** The nine kinds in the order the editors place their rows. */
    static const std::vector<const TreatmentKind*>& panelOrder();

    /** The kind of that name (its table), or null. */
    static const TreatmentKind* find (const juce::String& name);

    bool hasQuantity() const noexcept { return quantityKey != nullptr; }
    bool hasNote() const noexcept { return noteKey != nullptr; }

    /** The settings key of the remembered unit ("<name>:e_kolicina"); none
        for a kind without a quantity. */
    std::optional<SettingKey> getUnitKey() const;

    /** Puts the remembered unit (0 when none) into the unit value. */
    void loadUnit (Values& values) const;

    /** Remembers the unit value for the next editor. */
    void saveUnit (const Values& values) const;

    /** The kind's rows: its agent picker (storing into the owner's slot of
        this kind), its quantity with the unit choice, its note. owner is the
        editor, a SredstvoListener (not owned); the caller owns the rows. */
    juce::Array<juce::PropertyComponent*> createProperties (Values& values, juce::Component* owner) const;

    /** Builds the treatment of the agent from the values and stores it. An
        agent id below 1 stores nothing and returns the treatment with id 0.
        Otherwise the returned id is the new row's, or -2 when the store failed.
        With connection (borrowed) the row is written there: a posting passes
        its locked data object, whose lock list holds this kind's table (see
        addLockTables), so the treatment is part of its transaction; nothing
        here locks or unlocks it. Without one the row goes out on a
        connection of its own. */
    Treatment saveFromValues (Values& values, int agent, double volumen, int glavna,
                              SQLtoXml* connection = nullptr) const;

    /** Adds the table this kind writes to the data object's write-lock list. */
    void addLockTables (TableLocks& tables) const;

    /** The kind's table and record name. */
    const char* name;
    /** The agents' type bit that offers an agent for this kind. */
    int bit;
    /** The kind's slot (from 1) in the owner's SredstvoListener. */
    int slot;
    /** Translation keys of the rows' labels; null for a row the kind lacks. */
    const char* agentKey;
    const char* quantityKey;
    const char* noteKey;
    /** How many characters the note takes. */
    int noteChars;
    /** Translation key of the text an editor shows when the store failed. */
    const char* errorKey;
};
