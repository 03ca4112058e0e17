#pragma once

#include "invoices/ERacunPodatki.h"

#include <memory>

/**
    The e-invoice of one issued invoice in the eSLOG 1.6 simple-invoice
    format. Runs on the thread that issues the invoice.
*/
class ESlog
{
public:
    /** The namespace of XML Schema instances and the published schema the
        document names. */
    static constexpr const char* schemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
    static constexpr const char* schemaLocation = "http://www.gzs.si/e-poslovanje/sheme/eSLOG_1-6_EnostavniRacun.xsd";

    /** The unsigned document `IzdaniRacunEnostavni` with its `Racun` "data":
        the header, the text blocks, the three parties, the lines and the tax
        and amount summaries, in document order. The caller owns it. When a
        block cannot be built the cause is logged and
        myexceptions::ERacunException "Cannot create ESlog!" is thrown; nothing
        is returned then. */
    static std::unique_ptr<juce::XmlElement> buildDocument (const ERacunPodatki& podatki);
};
