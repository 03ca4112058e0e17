#pragma once

#include <juce_core/juce_core.h>

/**
    One VAT rate of table `ddv`: document lines, vessels and articles store its
    id. The kind (`tip`) says how a document uses it: 1 to 3 domestic rates, 4
    a buyer registered for VAT in another EU country, 5 a buyer outside the EU,
    6 a company not registered for VAT; 0 is no kind. A plain value.
*/
class ddv
{
public:
    /** The empty record: id -1, rate 0, empty text, kind 0, inactive. */
    ddv() = default;

    /** The record of a result row (attributes "id", "opis", "tip", "stopnja",
        "active"; missing numbers read as 0); without a row the empty record. */
    static ddv fromXml (const juce::XmlElement* row);

    /** The highest kind a rate may have. */
    static constexpr int maxTip = 6;

    /** The translated caption of a kind: the translation of "ddv_tip_" + kind
        (the key itself when the translation files have none). Any thread. */
    static juce::String getTipText (int tip);

    int id = -1;
    double stopnja = 0.0;
    juce::String opis;
    int tip = 0;
    bool active = false;
};
