/*
 * Builds the header elements of an e-invoice from database rows. The constructor reads the
 * invoice, follows the two ids in it to the premises and register rows, and throws if any of the
 * three is missing. Only then does it append elements, and the order of the push_back calls is the
 * order in which releaseElements hands them out.
 */
#include "Glava.h"

#include "EslogElements.h"
#include "records/CompanyRecord.h"
#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/session/MySQLtoXml.h"

namespace
{
    /** The first row of a query on a connection of its own; null without one. */
    std::unique_ptr<juce::XmlElement> fetchFirstRow (const juce::String& sql)
    {
        MySQLtoXml database;
        database.sqlQuery (sql);
        if (database.getNumRows() < 1)
            return nullptr;
        // The row is copied because the connection object ends with this function, while the
        // caller goes on reading the attributes.
        return std::make_unique<juce::XmlElement> (*database.getRow (0));
    }

    /** The row of a table by an id the invoice row holds; the id must read as a
        number before it goes into the query. */
    std::unique_ptr<juce::XmlElement> rowById (const char* table, const juce::String& stored)
    {
        // Blanks around the id are dropped, so " 12 " looks up 12. An empty text, "-1" or "NULL"
        // gives null without a query, the same result as a row that does not exist, so callers
        // need a single check.
        const auto id = stored.trim();
        if (id.isEmpty() || !id.containsOnly ("0123456789"))
            return nullptr;
        return fetchFirstRow ("SELECT * FROM " + juce::String (table)
                              + " WHERE id =" + juce::String (id.getLargeIntValue()));
    }

    std::unique_ptr<juce::XmlElement> datum (const juce::String& vrsta, const juce::String& stored)
    {
        auto element = std::make_unique<juce::XmlElement> ("DatumiRacuna");
        EslogElements::add (*element, "VrstaDatuma", vrsta);
        EslogElements::add (*element, "DatumRacuna", Glava::formatDate (stored));
        return element;
    }
} // namespace

juce::String Glava::formatDate (const juce::String& sqlText)
{
    // The text is checked before it is parsed, so an empty or malformed date does not stop the
    // invoice but takes the default DateTime.
    const DateTime value = DateTime::isValidSqlDateTime (sqlText) ? DateTime (sqlText) : DateTime();
    return value.time.formatted ("%Y-%m-%dT%H:%M:%S");
}

Glava::Glava (int racun)
{
    constexpr const char* tag = "Glava::Glava";
    MostrelLog::write (tag, "enter");
    using myexceptions::GlavaException;

    const auto invoice = fetchFirstRow ("SELECT * FROM racun WHERE id =" + juce::String (racun));
    if (invoice == nullptr)
        throw GlavaException ("cannot get racun for eracun");
    // A column that is absent reads as an empty text. For the two ids below that leads to a null
    // row and so to an exception.
    auto text = [&invoice] (const char* name) { return invoice->getStringAttribute (name); };

    const auto premises = rowById ("fubprem", text ("fubprem"));
    if (premises == nullptr)
        throw GlavaException ("cannot get bp for eracun");
    // The trailing underscore is needed because "register" is a reserved word in C++.
    const auto register_ = rowById ("blagajna", text ("blagajna"));
    if (register_ == nullptr)
        throw GlavaException ("cannot get blagajna for eracun");

    auto header = std::make_unique<juce::XmlElement> ("GlavaRacuna");
    EslogElements::add (*header, "VrstaRacuna", "380");
    // Premises mark, register mark and the invoice's own number are joined by hyphens: "P1", "B2"
    // and "15" give "P1-B2-15".
    EslogElements::add (*header, "StevilkaRacuna",
                        premises->getStringAttribute ("oznakapp") + "-" + register_->getStringAttribute ("oznaka") + "-"
                            + text ("zaporedna"));
    EslogElements::add (*header, "FunkcijaRacuna", "9");
    EslogElements::add (*header, "KodaNamena", "OTHR");
    elements.push_back (std::move (header));

    auto valuta = std::make_unique<juce::XmlElement> ("Valuta");
    EslogElements::add (*valuta, "VrstaValuteRacuna", "2");
    EslogElements::add (*valuta, "KodaValute", "EUR");
    elements.push_back (std::move (valuta));

    auto lokacije = std::make_unique<juce::XmlElement> ("Lokacije");
    EslogElements::add (*lokacije, "VrstaLokacije", "91");
    // The place comes from the company record, not from the invoice or its premises row.
    EslogElements::add (*lokacije, "NazivLokacije", CompanyRecord::getPodjetje().facts.naselje);
    elements.push_back (std::move (lokacije));

    elements.push_back (datum ("137", text ("datum")));
    elements.push_back (datum ("35", text ("datumopravila")));

    auto pogoji = std::make_unique<juce::XmlElement> ("PlacilniPogoji");
    // The two parts are siblings under PlacilniPogoji, and creating them in this order fixes their
    // order in the document.
    EslogElements::add (*pogoji->createNewChildElement ("PodatkiORokih"), "VrstaPogoja", "3");
    auto* roki = pogoji->createNewChildElement ("PlacilniRoki");
    EslogElements::add (*roki, "VrstaDatumaPlacilnegaRoka", "13");
    EslogElements::add (*roki, "Datum", formatDate (text ("datumvalute")));
    elements.push_back (std::move (pogoji));

    // The only optional element: with an order number the vector holds seven elements, without one
    // it holds six.
    if (text ("narocilnica").isNotEmpty())
    {
        auto reference = std::make_unique<juce::XmlElement> ("ReferencniDokumenti");
        reference->setAttribute ("VrstaDokumenta", "ON");
        EslogElements::add (*reference, "StevilkaDokumenta", text ("narocilnica"));
        EslogElements::add (*reference, "DatumDokumenta", formatDate (text ("datumprejeto")));
        elements.push_back (std::move (reference));
    }
    MostrelLog::write (tag, "exit");
}
