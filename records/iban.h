#pragma once

#include "banka.h"

#include <memory>

/**
    One bank account of table `iban`: an IBAN at a bank, held by a partner.
    The IBAN text is kept in clean form (upper-case letters and digits only)
    once stored. Row 1 is the inactive placeholder that stands for "no account".
    A plain value, copied into and out of screens.
*/
class iban
{
public:
    /** The empty account: id -1, holder and bank id -1, empty texts, inactive. */
    iban() = default;

    /** The account of a row of the account browser: "id", "iban", "nosilecid",
        "nosilecime", "bankaid", "swift" and "active". */
    explicit iban (const juce::XmlElement& row);

    /** A new browser row of this account: "id" ("auto" for an account not
        stored yet, id below 1), "iban", "nosilecid", "nosilecime", "bankaid",
        "swift", "active" (0 or 1). Owned by the caller. */
    std::unique_ptr<juce::XmlElement> createItem() const;

    int id = -1;
    stranka holder;
    banka bank;
    juce::String IBAN;
    bool active = false;
};
