#pragma once

#include <juce_core/juce_core.h>

class SQLtoXml;
class TreatmentKind;

/**
    One treatment of a wine, a row of the table of its kind (`sladkanje`,
    `ciscenje` ... `maceracija`) hung on the journal row of the operation:
    which agent, how much of it in which unit, an optional note and the volume
    of wine treated. Kinds without a quantity (`filtracija`) leave `kolicina`
    and `e_kolicina` out of their table, kinds without a note leave `opis`.
    A plain value, copied into and out of the operation editors.
*/
class Treatment
{
public:
    /** An unstored treatment of the kind (which outlives it: the kinds are static). */
    explicit Treatment (const TreatmentKind& kind);

    /** Writes the row: inserts a record whose id is below 1 or names no row
        (and sets id to the new key), else updates its row. On the caller's
        data object when one is given (see TreatmentKind::saveFromValues),
        otherwise on one of its own. True when the row was written. */
    bool storeToDB (SQLtoXml* connection = nullptr);

    const TreatmentKind& getKind() const noexcept { return *kind; }

    /** 0 before the first store, -2 after a failed one. */
    int id = 0;
    int glavna = 0;
    int sredstvo = 0;
    double kolicina = 0.0;
    /** The unit's id (table `enota`), 0 when none was chosen. */
    double e_kolicina = 0.0;
    juce::String opis;
    double volumen = 0.0;
    bool active = true;

private:
    const TreatmentKind* kind;
};
