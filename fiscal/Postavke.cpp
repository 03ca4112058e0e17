/*
 * Turns the stored lines of one invoice into e-invoice elements and document totals. The
 * constructor does all the work in one pass: each database row becomes a DocumentAmounts::Line,
 * amountsOf() rounds its figures and lineElement() writes them as XML. The collected lines then go
 * to DocumentAmounts, which works out net, VAT and the shares per rate by the invoice's VAT
 * method. Line figures and document figures are thus rounded separately, and the document's net
 * and VAT are not summed from the elements.
 */
#include "Postavke.h"

#include "EslogElements.h"
#include "EslogFormat.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/session/MySQLtoXml.h"
#include "invoices/DocumentAmounts.h"

namespace
{
    /** The lines with what the document's totals need beside them; R is the
        combined discount the line element names. A line stored without a
        discount has none, so a document discount alone still has its
        percentage (NULL would make the whole sum NULL). */
    juce::String linesQuery (int racun)
    {
        // R joins the two discounts as successive ones, not as a sum: 10 % and 20 % give 10 + 20 -
        // 200/100 = 28 %. The left joins keep a line whose VAT rate isn't found, and the order by
        // id fixes the line numbers in the file.
        return "SELECT p.ident AS Ident,p.opis AS Naziv,p.enota AS EM, p.kolicina AS Kolicina,p.cena AS "
               "Cena,rac.sklic AS Sklic,COALESCE(p.popust,0) + COALESCE(rac.popust,0) - (COALESCE(p.popust,0) * "
               "COALESCE(rac.popust,0))/100.0 AS R, d.stopnja as "
               "DDV,p.popust AS PopustPostavke,rac.popust AS PopustRacuna,p.ddv AS DDVID,rac.metoda AS Metoda,p.id "
               "AS id FROM postavka AS p LEFT JOIN ddv AS d ON p.ddv=d.id LEFT JOIN racun AS rac ON p.racun = "
               "rac.id WHERE p.racun ="
               + juce::String (racun) + " ORDER BY p.id";
    }

    /** One line's amounts, each already by the money rule. */
    struct Amounts
    {
        Decimal vrednost, popust, osnova, ddv;
    };

    // The discount is the difference of two rounded figures, so value less discount equals the net
    // to the cent. VAT is taken from the net before rounding: 0.49 x 0.05 without discount is
    // 0.0245, so value and net are 0.02, while 22 % VAT is 0.00539 and becomes 0.01; from the
    // rounded net it would be 0.00.
    Amounts amountsOf (const DocumentAmounts::Line& line, Decimal popustRacuna)
    {
        const auto net = DocumentAmounts::getNet (line, popustRacuna);
        Amounts amounts;
        amounts.vrednost = Decimal::Product (line.kolicina).times (line.cena).roundedToCents();
        amounts.osnova = net.roundedToCents();
        amounts.popust = amounts.vrednost - amounts.osnova;
        amounts.ddv = Decimal::Product (net).timesPercent (line.stopnja).roundedToCents();
        return amounts;
    }

    // Takes texts such as the name, unit and rate from the row as stored, but the money from the
    // amounts already rounded, so nothing is calculated twice.
    std::unique_ptr<juce::XmlElement> lineElement (int number, const juce::XmlElement& row,
                                                   const DocumentAmounts::Line& line, const Amounts& amounts)
    {
        auto text = [&row] (const char* name) { return row.getStringAttribute (name); };
        auto element = std::make_unique<juce::XmlElement> ("PostavkeRacuna");
        EslogElements::add (EslogElements::addEmpty (*element, "Postavka"), "StevilkaVrstice", juce::String (number));

        auto& identification = EslogElements::addEmpty (*element, "DodatnaIdentifikacijaArtikla");
        EslogElements::add (identification, "VrstaPodatkaArtikla", "5");
        EslogElements::add (identification, "StevilkaArtiklaDodatna", text ("Ident"));

        auto& descriptions = EslogElements::addEmpty (*element, "OpisiArtiklov");
        EslogElements::add (descriptions, "KodaOpisaArtikla", "F");
        auto& description = EslogElements::addEmpty (descriptions, "OpisArtikla");
        const auto naziv = text ("Naziv");
        // A name is split at 35 characters and ends at 70: one of 80 characters fills both parts
        // and loses its last 10. A name of 35 or fewer gets no second part.
        EslogElements::add (description, "OpisArtikla1", naziv.substring (0, 35));
        if (naziv.length() > 35)
            EslogElements::add (description, "OpisArtikla2", naziv.substring (35, 70));

        auto& quantity = EslogElements::addEmpty (*element, "KolicinaArtikla");
        EslogElements::add (quantity, "VrstaKolicine", "47");
        EslogElements::add (quantity, "Kolicina", text ("Kolicina"));
        EslogElements::add (quantity, "EnotaMere", enotaMereKoda (text ("EM")));

        auto& net = EslogElements::addEmpty (*element, "ZneskiPostavke");
        EslogElements::add (net, "VrstaZneskaPostavke", "203");
        EslogElements::add (net, "ZnesekPostavke", EslogFormat::znesek (amounts.osnova));
        // The gross is the sum of the rounded net and the rounded VAT, so it agrees with the two
        // figures written under DavkiPostavke.
        auto& gross = EslogElements::addEmpty (*element, "ZneskiPostavke");
        EslogElements::add (gross, "VrstaZneskaPostavke", "38");
        EslogElements::add (gross, "ZnesekPostavke", EslogFormat::znesek (amounts.osnova + amounts.ddv));

        // This is the unit price before discounts; they show only in the net and in the discount
        // block below.
        EslogElements::add (EslogElements::addEmpty (*element, "CenaPostavke"), "Cena",
                            EslogFormat::znesek (line.cena));

        auto& taxes = EslogElements::addEmpty (*element, "DavkiPostavke");
        auto& tax = EslogElements::addEmpty (taxes, "DavkiNaPostavki");
        EslogElements::add (tax, "VrstaDavkaPostavke", "VAT");
        EslogElements::add (tax, "OdstotekDavkaPostavke", text ("DDV"));
        auto& base = EslogElements::addEmpty (taxes, "ZneskiDavkovPostavke");
        EslogElements::add (base, "VrstaZneskaDavkaPostavke", "125");
        EslogElements::add (base, "Znesek", EslogFormat::znesek (amounts.osnova));
        auto& vat = EslogElements::addEmpty (taxes, "ZneskiDavkovPostavke");
        EslogElements::add (vat, "VrstaZneskaDavkaPostavke", "124");
        EslogElements::add (vat, "Znesek", EslogFormat::znesek (amounts.ddv));

        // A credit line's discount is negative and is no allowance.
        if (amounts.popust > Decimal())
        {
            auto& discount = EslogElements::addEmpty (*element, "OdstotkiPostavk");
            EslogElements::add (discount, "Identifikator", "A");
            EslogElements::add (discount, "VrstaOdstotkaPostavke", "1");
            // The percentage is the combined R of the query, matching an amount that also covers
            // both discounts.
            EslogElements::add (discount, "OdstotekPostavke", text ("R"));
            EslogElements::add (discount, "VrstaZneskaOdstotka", "204");
            EslogElements::add (discount, "ZnesekOdstotka", EslogFormat::znesek (amounts.popust));
        }
        return element;
    }
} // namespace

Postavke::Postavke (int racun, double predplacilo)
{
    MySQLtoXml database;
    database.sqlQuery (linesQuery (racun));
    // This check must stay ahead of getRow (0), whose result is dereferenced at once.
    if (database.getNumRows() < 1)
        throw myexceptions::GlavaException ("cannot get postavke for eracun");

    // The document discount and the method come from the joined invoice row and are the same in
    // every line, so the first row is enough.
    const auto& first = *database.getRow (0);
    const auto popustRacuna = Decimal::fromText (first.getStringAttribute ("PopustRacuna"));
    // Any method other than 1 and 2 counts as 0, as in the document list.
    const auto stored = first.getIntAttribute ("Metoda");
    const int metoda = DocumentAmounts::isKnownMetoda (stored) ? stored : 0;

    std::vector<DocumentAmounts::Line> lines;
    for (const auto* row : database.getRows())
    {
        DocumentAmounts::Line line;
        line.kolicina = Decimal::fromText (row->getStringAttribute ("Kolicina"));
        line.cena = Decimal::fromText (row->getStringAttribute ("Cena"));
        line.popust = Decimal::fromText (row->getStringAttribute ("PopustPostavke"));
        line.stopnja = Decimal::fromText (row->getStringAttribute ("DDV"));
        line.ddvid = row->getIntAttribute ("DDVID");
        line.racun = juce::String (racun);
        line.id = row->getStringAttribute ("id");

        const auto amounts = amountsOf (line, popustRacuna);
        // Value and discount add up the rounded line figures; net and VAT wait for the method's
        // calculation after the loop.
        zneski.vrednost += amounts.vrednost;
        zneski.popust += amounts.popust;
        zneski.sklic = row->getStringAttribute ("Sklic");
        // The number is taken before the element is stored, so the first line gets 1.
        elements.push_back (lineElement ((int) elements.size() + 1, *row, line, amounts));
        lines.push_back (line);
    }

    // Needs the complete set of lines. The shares per rate below get the same method, lines and
    // discount, as Povzetek builds its summaries from them.
    const auto totals = DocumentAmounts::calculate (metoda, lines, popustRacuna);
    zneski.osnova = totals.vsotaPopust;
    zneski.ddv = totals.vsotaPopustDDV;
    zneski.skupaj = totals.getSkupaj();
    zneski.poStopnjah = DocumentAmounts::calculatePerRate (metoda, lines, popustRacuna);
    // The prepaid amount is only carried along here; skupaj is not reduced by it.
    zneski.predplacilo = Decimal::fromDouble (predplacilo);
    MostrelLog::write ("Postavke::Postavke", "postavk:" + juce::String ((int) elements.size()) + " metoda:"
                                                 + juce::String (metoda) + " skupaj:" + zneski.skupaj.toString2());
}
