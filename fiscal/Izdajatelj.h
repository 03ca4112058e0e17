#pragma once

#include "IzdajateljPodatki.h"

#include <memory>

/**
    One party block of an e-invoice (`PodatkiPodjetja`): the issuer, the
    invoicee or the buyer, read from the partner table with the partner's
    account, bank and country. Every party must have a name, a street, a place,
    a postal number, a country and an account with IBAN and BIC; a missing one
    throws myexceptions::IzdajateljException.
*/
class Izdajatelj
{
public:
    /** Reads the partner and builds its block under the qualifier "II", "IV" or "BY". */
    Izdajatelj (int partnerId, const juce::String& vrstaPartnerja);

    /** The block written from a record; null when it cannot be made. */
    static std::unique_ptr<juce::XmlElement> setXml (IzdajateljPodatki podatki);

    /** The built block, handed to the document. */
    std::unique_ptr<juce::XmlElement> releaseXml() { return std::move (xml); }

    /** The BIC as the block writes it: upper case, letters and digits only,
        filled up to 11 with "X". */
    static juce::String fillBic (const juce::String& swift);

private:
    std::unique_ptr<juce::XmlElement> xml;
};
