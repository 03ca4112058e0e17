/*
 * Converts an account from a browser row and back, using the same seven attribute names both ways.
 */
#include "iban.h"

iban::iban (const juce::XmlElement& row)
{
    id = row.getIntAttribute ("id", -1);
    IBAN = row.getStringAttribute ("iban");
    holder.id = row.getIntAttribute ("nosilecid", -1);
    holder.ime = row.getStringAttribute ("nosilecime");
    bank.id = row.getIntAttribute ("bankaid", -1);
    bank.swift = row.getStringAttribute ("swift");
    active = row.getBoolAttribute ("active", false);
}

std::unique_ptr<juce::XmlElement> iban::createItem() const
{
    auto item = std::make_unique<juce::XmlElement> ("ITEM");
    // An id of -1 is written as "auto"; read back, that text gives id 0, still below 1 and so
    // written as "auto" again.
    item->setAttribute ("id", id < 1 ? juce::String ("auto") : juce::String (id));
    item->setAttribute ("iban", IBAN);
    item->setAttribute ("nosilecid", holder.id);
    item->setAttribute ("nosilecime", holder.ime);
    item->setAttribute ("bankaid", bank.id);
    item->setAttribute ("swift", bank.swift);
    item->setAttribute ("active", active ? 1 : 0);
    return item;
}
