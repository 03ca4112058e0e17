/*
 * Joins a fixed, ordered menu of report types with a table of maker functions indexed by type
 * number, and from the two works out which choices can be offered. The menu stays constant, while
 * the table starts with empty makers and changes through setMaker and clear, so getOffered answers
 * according to what has been entered so far. Both live in function-local statics built on first
 * use, so makers can be entered during start-up without regard to the order in which source files
 * are initialised.
 */
#include "PorociloTypes.h"

#include "ui/browser/PregledBaze.h"

const std::vector<PorociloTypes::Entry>& PorociloTypes::getList()
{
    // List order is display order; the numbers are identities and need not ascend.
    static const std::vector<Entry> list{
        {NEEDS_TRANS ("porocilo_trgatevporocilo_menu_porocila"), 2},
        {NEEDS_TRANS ("porocilo_prijavazalogvina_menu_porocila"), 3},
        {NEEDS_TRANS ("porocilozalogvina_naslov_porocila"), 4},
        {NEEDS_TRANS ("porocilozalogartiklov_naslov_porocila"), 5},
        {NEEDS_TRANS ("porocilo_prodajavina_potrgih"), 6},
        {NEEDS_TRANS ("porocilo_dnevnikserija"), 11},
        {"", separator},
        {NEEDS_TRANS ("porociloprodajeartiklov_menu_porocila"), 7},
        {NEEDS_TRANS ("porocilodobaveartiklov_menu_porocila"), 8},
        {NEEDS_TRANS ("porociloprodajepokupcu_menu_porocila"), 9},
        {NEEDS_TRANS ("porociloprodajepodobavitelju_menu_porocila"), 10},
        {"", separator},
        {NEEDS_TRANS ("obrazec_porociloglavna_menu"), 14},
        {NEEDS_TRANS ("obrazec_porociloodbitek_ddv_menu"), 1},
        {NEEDS_TRANS ("obrazec_porociloobracun_ddv_menu"), 0},
        {"", separator},
        {NEEDS_TRANS ("obrazec_ddv_1"), 15},
        {NEEDS_TRANS ("obrazec_rekapit"), 16},
        {"", separator},
        {NEEDS_TRANS ("porocilo_davcnaporocilo"), 12},
        {NEEDS_TRANS ("porocilo_davcnaporocilo2"), 13},
        {"", separator},
        {NEEDS_TRANS ("porocilofadndenar_menu_porocila"), 17},
        {NEEDS_TRANS ("porocilofadnvino_menu_porocila"), 18},
    };
    return list;
}

juce::String PorociloTypes::getCaptionKey (int type)
{
    if (!isType (type))
        return {};
    for (auto& entry : getList())
        if (entry.type == type)
            return entry.captionKey;
    return {};
}

std::vector<PorociloTypes::Maker>& PorociloTypes::makers()
{
    // One slot per type, 0 to 18, makes 19 slots. The separator value 19 lies just past the end,
    // so callers check isType before they index.
    static std::vector<Maker> table ((size_t) (lastType + 1));
    return table;
}

void PorociloTypes::setMaker (int type, Maker maker)
{
    if (isType (type))
        makers()[(size_t) type] = std::move (maker);
}

PorociloTypes::Maker PorociloTypes::getMaker (int type)
{
    if (!isType (type))
        return {};
    return makers()[(size_t) type];
}

void PorociloTypes::clear()
{
    // Empties the slots but keeps them, because indexing relies on the table's size.
    for (auto& maker : makers())
        maker = nullptr;
}

void PorociloTypes::getOffered (juce::StringArray& captions, juce::Array<juce::var>& values)
{
    captions.clear();
    values.clear();
    bool separatorDue = false;
    for (auto& entry : getList())
    {
        if (entry.type == separator)
        {
            // Only between two offered groups: types not built yet would leave
            // empty groups and doubled lines otherwise.
            separatorDue = !captions.isEmpty();
            continue;
        }
        if (getMaker (entry.type) == nullptr)
            continue;
        // A separator is held back until an offered type follows it, so none can end the list.
        // With makers for 7 and 14 only, the values are 7, 19, 14.
        if (separatorDue)
        {
            captions.add (juce::String());
            values.add (separator);
            separatorDue = false;
        }
        captions.add (juce::translate (entry.captionKey));
        values.add (entry.type);
    }
}
