/*
 * Writes a treatment as one row of its kind's table, naming only the columns that the kind has; an
 * insert puts the new key into id.
 */
#include "Treatment.h"

#include "StoredRow.h"
#include "TreatmentKind.h"

Treatment::Treatment (const TreatmentKind& k) : kind (&k) {}

bool Treatment::storeToDB (SQLtoXml* connection)
{
    StoredRow row (kind->name);
    row.setInteger ("glavna", glavna);
    row.setInteger ("sredstvo", sredstvo);
    if (kind->hasQuantity())
    {
        row.setFixed ("kolicina", kolicina, 2);
        row.setNumber ("e_kolicina", e_kolicina);
    }
    if (kind->hasNote())
        row.setText ("opis", opis);
    row.setNumber ("volumen", volumen);
    row.setInteger ("active", active ? 1 : 0);

    // Held in a variable because toRawUTF8 points into this string, which must live until the
    // store returns.
    const auto tag = juce::String (kind->name) + "::storeToDB";
    return row.store (id, connection, tag.toRawUTF8());
}
