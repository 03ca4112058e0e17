/*
 * Turns a result row into a plain ddv value and a kind number into its translated caption.
 */
#include "DDVRecord.h"

namespace
{
    // Listed as literals so that the translation check sees every caption.
    const char* const tipKeys[] = {NEEDS_TRANS ("ddv_tip_0"), NEEDS_TRANS ("ddv_tip_1"), NEEDS_TRANS ("ddv_tip_2"),
                                   NEEDS_TRANS ("ddv_tip_3"), NEEDS_TRANS ("ddv_tip_4"), NEEDS_TRANS ("ddv_tip_5"),
                                   NEEDS_TRANS ("ddv_tip_6")};
    // Raising maxTip without adding a caption stops the build: maxTip 6 needs seven keys, 0 to 6.
    static_assert (std::size (tipKeys) == ddv::maxTip + 1);
} // namespace

ddv ddv::fromXml (const juce::XmlElement* row)
{
    ddv record;
    if (row == nullptr)
        return record;

    // A row without an id gives 0, whereas no row at all leaves the default -1.
    record.id = row->getIntAttribute ("id", 0);
    record.opis = row->getStringAttribute ("opis");
    record.tip = row->getIntAttribute ("tip", 0);
    record.stopnja = row->getDoubleAttribute ("stopnja", 0.0);
    record.active = row->getBoolAttribute ("active", false);
    return record;
}

juce::String ddv::getTipText (int tip)
{
    // The check guards the array index. Kind 9, for instance, falls through and looks up the key
    // "ddv_tip_9".
    if (tip >= 0 && tip <= maxTip)
        return juce::translate (tipKeys[tip]);
    return juce::translate ("ddv_tip_" + juce::String (tip));
}
