/*
 * Holds the fixed table of treatment kinds and the code they share, so that one kind differs from
 * another only by its entry. A null quantityKey or noteKey switches off the form row, the reading
 * of the value and the column that belong to it. The editor's Values carry quantity, unit and note
 * from the rows of createProperties to saveFromValues; the agent travels outside them, through the
 * owner's slot. The remembered unit goes through the settings store, apart from the treatment's
 * row.
 */
#include "TreatmentKind.h"

#include "SredstvoValButton.h"

#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "records/ValUnitPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    // The units a treatment's quantity is measured in: mass, volume,
    // concentration and share.
    constexpr int quantityUnitMask = 15;
    constexpr float kindUnitShare = 0.3f;
    // The treatment row keeps its quantity to the hundredth.
    constexpr int quantityDecimals = 2;

    // The keys are looked up by the kind's name at run time; they are listed
    // here so that every translation file is checked for them.
    const TreatmentKind kinds[] = {
        {"sladkanje", 1, 1, NEEDS_TRANS ("sladkanje_sredstvo"), NEEDS_TRANS ("sladkanje_kolicina"), nullptr, 0,
         NEEDS_TRANS ("sladkanje_napakainsert")},
        {"ciscenje", 2, 2, NEEDS_TRANS ("ciscenje_sredstvo"), NEEDS_TRANS ("ciscenje_kolicina"), nullptr, 0,
         NEEDS_TRANS ("ciscenje_napakainsert")},
        {"kvasovke", 4, 3, NEEDS_TRANS ("kvasovke_sredstvo"), NEEDS_TRANS ("kvasovke_kolicina"), nullptr, 0,
         NEEDS_TRANS ("kvasovke_napakainsert")},
        {"encimi", 8, 4, NEEDS_TRANS ("encimi_sredstvo"), NEEDS_TRANS ("encimi_kolicina"), nullptr, 0,
         NEEDS_TRANS ("encimi_napakainsert")},
        {"zascita", 16, 5, NEEDS_TRANS ("zascita_sredstvo"), NEEDS_TRANS ("zascita_kolicina"), nullptr, 0,
         NEEDS_TRANS ("zascita_napakainsert")},
        {"filtracija", 32, 6, NEEDS_TRANS ("filtracija_sredstvo"), nullptr, NEEDS_TRANS ("filtracija_opis"), 200,
         NEEDS_TRANS ("filtracija_napakainsert")},
        {"korekcija", 64, 7, NEEDS_TRANS ("korekcija_sredstvo"), NEEDS_TRANS ("korekcija_kolicina"), nullptr, 0,
         NEEDS_TRANS ("korekcija_napakainsert")},
        {"stabilizacija", 128, 8, NEEDS_TRANS ("stabilizacija_sredstvo"), NEEDS_TRANS ("stabilizacija_kolicina"),
         nullptr, 0, NEEDS_TRANS ("stabilizacija_napakainsert")},
        {"maceracija", 256, 9, NEEDS_TRANS ("maceracija_sredstvo"), NEEDS_TRANS ("maceracija_kolicina"),
         NEEDS_TRANS ("maceracija_opis"), 2000, NEEDS_TRANS ("maceracija_napakainsert")},
    };
} // namespace

// Pointers into the static table, collected once on the first call, so they can be kept and
// compared by address. The order is that of the table: index 0 holds slot 1 with bit 1, index 8
// holds slot 9 with bit 256.
const std::vector<const TreatmentKind*>& TreatmentKind::all()
{
    static const std::vector<const TreatmentKind*> list = []
    {
        std::vector<const TreatmentKind*> result;
        for (auto& kind : kinds)
            result.push_back (&kind);
        return result;
    }();
    return list;
}

const std::vector<const TreatmentKind*>& TreatmentKind::panelOrder()
{
    static const std::vector<const TreatmentKind*> list = []
    {
        std::vector<const TreatmentKind*> result;
        // Each name must be spelled as in the table: find gives null for an unknown one, and that
        // null would land in the list.
        for (auto* name : {"sladkanje", "zascita", "ciscenje", "kvasovke", "encimi", "filtracija", "korekcija",
                           "stabilizacija", "maceracija"})
            result.push_back (find (name));
        return result;
    }();
    return list;
}

// Compares the whole name, case included.
const TreatmentKind* TreatmentKind::find (const juce::String& kindName)
{
    for (auto& kind : kinds)
        if (kindName == kind.name)
            return &kind;
    return nullptr;
}

std::optional<SettingKey> TreatmentKind::getUnitKey() const
{
    if (!hasQuantity())
        return std::nullopt;
    return SettingKey::composed (name, "e_kolicina");
}

// A kind without a quantity has no key, so its unit value is left untouched.
void TreatmentKind::loadUnit (Values& values) const
{
    if (const auto key = getUnitKey())
        values.e_kolicina = SettingsStore::current().getIntValue (*key, 0);
}

// The unit is remembered as a whole number, as loadUnit reads it back; a value that was never set
// is remembered as 0.
void TreatmentKind::saveUnit (const Values& values) const
{
    if (const auto key = getUnitKey())
        SettingsStore::current().setValue (*key, (int) values.e_kolicina.getValue());
}

// Builds the rows in the order agent, quantity, note. Labels are translated here, so they follow
// the language in force when the editor opens.
juce::Array<juce::PropertyComponent*> TreatmentKind::createProperties (Values& values, juce::Component* owner) const
{
    juce::Array<juce::PropertyComponent*> rows;
    juce::Value agentText;
    // The bit selects which agents are offered, the slot tells the owner which kind the chosen
    // agent belongs to.
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<SredstvoValButton> (bit, agentText, juce::translate (agentKey), owner, slot));
    if (hasQuantity())
        MostrelPropertyPanel::addRow (rows, ValUnitPropertyComponent::loadAndCreate (
                                                values.kolicina, values.e_kolicina, juce::translate (quantityKey),
                                                quantityUnitMask, kindUnitShare, {quantityDecimals, 0.0, {}}));
    if (hasNote())
        MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelTextPropertyComponent> (
                                                values.opis, juce::translate (noteKey), noteChars, true));
    return rows;
}

// Fills the treatment before deciding whether to store it, so the caller gets the entered values
// back in every case. The new treatment starts with id 0, which makes the store insert, never
// update.
Treatment TreatmentKind::saveFromValues (Values& values, int agent, double volumen, int glavna,
                                         SQLtoXml* connection) const
{
    Treatment treatment (*this);
    treatment.glavna = glavna;
    treatment.sredstvo = agent;
    treatment.volumen = volumen;
    if (hasQuantity())
    {
        treatment.kolicina = parseNumber2 (values.kolicina.toString());
        treatment.e_kolicina = (double) values.e_kolicina.getValue();
    }
    if (hasNote())
        treatment.opis = values.opis.toString();

    // No agent, no treatment: whatever was typed beside it records nothing.
    if (agent < 1)
        return treatment;

    // Marks the failure with -2, so that the caller can tell it from the 0 of a treatment without
    // an agent. Both are below 1, so a later store of the same object would insert.
    if (!treatment.storeToDB (connection))
        treatment.id = -2;
    return treatment;
}

// Only extends the list; it has to run before the caller takes its locks, or the table is not
// among them.
void TreatmentKind::addLockTables (TableLocks& tables) const
{
    tables.addWriteLock (name);
}
