/*
 * Assembles an e-invoice as one XML tree from the parts that other classes build. buildDocument
 * makes the root and its `Racun` element, and buildRacun fills that element part by part, moving
 * each finished piece into the tree. The order of the append calls is the order of the elements in
 * the document. A failure in a part leaves as one general e-invoice exception, with its detail
 * kept in the log.
 */
#include "ESlog.h"

#include "Besedila.h"
#include "EracunBesedilo.h"
#include "Glava.h"
#include "Izdajatelj.h"
#include "Postavke.h"
#include "Povzetek.h"
#include "Zneski.h"
#include "cellar/CellarSettingKeys.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"

namespace
{
    // Passes ownership to the tree, which deletes its children itself. A null element is skipped,
    // so a part may be absent without a test at the call.
    void append (juce::XmlElement& racun, std::unique_ptr<juce::XmlElement> element)
    {
        if (element != nullptr)
            racun.addChildElement (element.release());
    }

    void append (juce::XmlElement& racun, std::vector<std::unique_ptr<juce::XmlElement>> elements)
    {
        for (auto& element : elements)
            append (racun, std::move (element));
    }

    void buildRacun (juce::XmlElement& racun, const ERacunPodatki& podatki)
    {
        auto& settings = SettingsStore::current();
        append (racun, Glava (podatki.racun).releaseElements());

        if (podatki.opombe.isNotEmpty())
            append (racun, EracunBesedilo::create ("TXD", "DAVCNI_TEKST", podatki.opombe));
        const auto fiksna = settings.getValue (InvoiceSettingKeys::bFiksnaOpomba);
        if (fiksna.isNotEmpty())
            append (racun, EracunBesedilo::create ("AAI", "DODATNI_TEKST", fiksna));
        append (racun,
                EracunBesedilo::createWhole ("AAI", "FAKTURIST", settings.getValue (CellarSettingKeys::uporabnik)));

        // Either block may be null when its text is empty; append then adds nothing.
        Besedila besedila;
        append (racun, std::move (besedila.glava));
        append (racun, std::move (besedila.noga));

        append (racun, Izdajatelj (podatki.izdajatelj, "II").releaseXml());
        append (racun, Izdajatelj (podatki.prejemnik, "IV").releaseXml());
        append (racun, Izdajatelj (podatki.narocnik, "BY").releaseXml());

        // Kept in a variable because the summary and the amounts below are both built from the
        // sums of these same lines.
        Postavke postavke (podatki.racun, podatki.predplacilo);
        append (racun, postavke.releaseElements());
        append (racun, Povzetek (postavke.getZneski()).releaseElements());
        append (racun, Zneski (postavke.getZneski()).releaseElements());
    }
} // namespace

std::unique_ptr<juce::XmlElement> ESlog::buildDocument (const ERacunPodatki& podatki)
{
    auto document = std::make_unique<juce::XmlElement> ("IzdaniRacunEnostavni");
    document->setAttribute ("xmlns:xsi", schemaInstanceNamespace);
    document->setAttribute ("xsi:noNamespaceSchemaLocation", schemaLocation);
    auto* racun = document->createNewChildElement ("Racun");
    racun->setAttribute ("Id", "data");
    try
    {
        // On a throw the half-filled tree is freed with `document`, so no partial invoice reaches
        // the caller.
        buildRacun (*racun, podatki);
    }
    catch (const myexceptions::ESlogException& e)
    {
        MostrelLog::write ("ESlog::buildDocument",
                           "ERROR:" + myexceptions::myException::translateMessage (juce::String::fromUTF8 (e.what())));
        // Only ESlogException is replaced by the general message; an exception of an unrelated
        // type passes through unchanged.
        throw myexceptions::ERacunException ("Cannot create ESlog!");
    }
    return document;
}
