/*
 * Builds new document lines from a stored lot, a wine vessel or plain text and puts them in the
 * grid. The listener callbacks keep the current lot and vessel, which the article and wine inserts
 * read, so a selection must arrive before those are called. Each insert starts from newLine, fills
 * in its own attributes and ends in appendNewLine, which adds the row and opens an editor on it.
 * The attributes written here, above all "link", "atip", "rtip" and "zaloga", are what the stock
 * methods later work from.
 */
#include "PregledBazePostavka.h"

#include "Racun.h"

#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "partners/DDV.h"

namespace
{
    /** A new line with the key of a line not stored yet and the attributes
        every family fills the same way. */
    std::unique_ptr<juce::XmlElement> newLine (int racunId, const racun& head)
    {
        // The document type is copied onto the line as "rtip" because the stock check and the
        // postings read it there, for instance to decide whether a quantity changes sign.
        auto line = SQLtoXml::createRow();
        line->setAttribute ("id", "auto");
        line->setAttribute ("racun", racunId);
        line->setAttribute ("R", "0");
        line->setAttribute ("Vrednost", "0");
        line->setAttribute ("rtip", head.tip);
        return line;
    }

    juce::String codeOf (const artikel& article)
    {
        // Article 42 named "Merlot" gives "42-Mer"; a name shorter than three characters is used
        // whole.
        return juce::String (article.id) + "-" + article.ime.substring (0, 3);
    }
} // namespace

void PregledBazePostavka::setIDN (const Hramba& lot, int which)
{
    // The base class takes the lot first; getHramba() is read back only afterwards, so the copy
    // kept here follows the new selection.
    Hramba::Listener::setIDN (lot, which);
    currentHramba = getHramba();
    MostrelLog::writeFormatted ("PregledBazePostavka::setIDN", "hramba ime:%s  konsig id:%d",
                                currentHramba.skladisce.ime.toRawUTF8(), currentHramba.skladisce.konsig.id);
}

void PregledBazePostavka::setPosodaIDN (posoda vessel, int which)
{
    PosodaListener::setPosodaIDN (vessel, which);
    // Reads slot 1 whatever value "which" has.
    currentPosoda = getPosoda (1);
}

void PregledBazePostavka::insertArtikel (const racun& head)
{
    const auto& lot = currentHramba;
    const auto& article = lot.artikel;
    const int kind = article.tip.id;

    auto line = newLine (owner != nullptr ? getRacunId() : 0, head);
    line->setAttribute ("artikel", article.id);
    // A lot id of 0 is allowed here: prepareForSaving later finds or creates the lot of an article
    // line from skladisce, artikel and kosovnica, and writes its id into "link".
    line->setAttribute ("link", lot.id);
    line->setAttribute ("skladisce", lot.skladisce.id);
    line->setAttribute ("kosovnica", lot.kosovnica);
    // preveriZaloge compares the needed quantity with this count, summed over the live lines that
    // share article and link.
    line->setAttribute ("zaloga", lot.stevilo);
    line->setAttribute ("atip", kind);

    auto ident = codeOf (article);
    auto naziv = article.ime;
    // Kind 2 adds its batch to both texts: article 7 "Rebula" with batch mark "L12" gets the Ident
    // "7-Reb-L12", and its name gains volume, unit and letnik.
    if (kind == 2)
    {
        const auto& batch = lot.serija;
        ident << "-" << batch.oznaka;
        naziv << ", " << formatNumber2 (batch.model.volumen) << batch.model.enota.oznaka << ", " << batch.letnik;
    }
    line->setAttribute ("Ident", ident);
    line->setAttribute ("Naziv", naziv);

    // Document types 0, 1, 6 (the transfer note) and 12 start with quantity 1, all others with 0.
    const bool startsWithOne = head.tip == 0 || head.tip == 1 || head.tip == 6 || head.tip == 12;
    line->setAttribute ("Kolicina", startsWithOne ? "1" : "0");
    line->setAttribute ("EM", article.enota.oznaka);
    line->setAttribute ("Cena", Decimal::fromDouble (article.cena).toSqlText());
    line->setAttribute ("DDV", Decimal::fromDouble (article.ddv.stopnja).toSqlText());
    line->setAttribute ("ddvid", article.ddv.id);

    appendNewLine (std::move (line), "Kolicina");
}

void PregledBazePostavka::insertVino (const racun& head, double kolicina)
{
    // The article still comes from the current lot, while stock and link come from the vessel, so
    // both selections must be up to date.
    const auto& article = currentHramba.artikel;
    const auto& vessel = currentPosoda;

    // The form's quantity has two decimals; the lot's count is a whole number
    // and would drop the litres after the point.
    const auto quantity = Decimal::fromDouble (kolicina).rounded (2);
    const auto price = Decimal::fromDouble (article.cena);

    auto line = newLine (owner != nullptr ? getRacunId() : 0, head);
    line->setAttribute ("artikel", article.id);
    // On a wine line "link" is a vessel id, not a lot id; the postings tell the two apart by
    // "atip".
    line->setAttribute ("link", vessel.id);
    line->setAttribute ("skladisce", 0);
    line->setAttribute ("kosovnica", 0);
    // moveWineByShares refuses a line whose "zaloga" is not above 0, since it then has no
    // proportion to share the wine by.
    line->setAttribute ("zaloga", Decimal::fromDouble (vessel.zaloga).toSqlText());
    line->setAttribute ("atip", article.tip.id);
    line->setAttribute ("Ident", codeOf (article) + "-" + vessel.oznaka);
    line->setAttribute ("Naziv", article.ime + ", " + TRANS ("OdprtoPostavkaOpis"));
    line->setAttribute ("Kolicina", quantity.toSqlText());
    line->setAttribute ("EM", article.enota.oznaka);
    line->setAttribute ("Cena", price.toSqlText());
    line->setAttribute ("DDV", Decimal::fromDouble (article.ddv.stopnja).toSqlText());
    line->setAttribute ("ddvid", article.ddv.id);
    // Price times quantity is enough because newLine set R to 0: 2.35 at 3.20 gives 7.52.
    line->setAttribute ("Vrednost", Decimal::Product (quantity).times (price).roundedToCents().toSqlText());

    appendNewLine (std::move (line), "Kolicina");
}

bool PregledBazePostavka::insertAction (int kind, const juce::String& ident, const juce::String& opis)
{
    if (getData() == nullptr)
    {
        setErrorMessage (TRANS ("Tabela ni podatkov"));
        return false;
    }

    auto* rates = DDV::getInstance();
    // The configured rate id wins; without one the id found for 1 is used, or 0 when there is no
    // rate table.
    const int ddvid = SettingsStore::current().getIntValue (InvoiceSettingKeys::prostoAddArtikelDdvizdelka,
                                                            rates != nullptr ? rates->findID (1) : 0);
    // The rate of the id the line gets, so that the totals use the rate the
    // line is stored and reported at.
    const double stopnja = rates != nullptr ? rates->findStopnja (ddvid) : 0.0;

    auto line = newLine (owner != nullptr ? getRacunId() : 0, getRacun());
    line->setAttribute ("artikel", 1);
    // With link 0 preveriZaloge skips its comparison of quantity and stock.
    line->setAttribute ("link", 0);
    line->setAttribute ("skladisce", 0);
    line->setAttribute ("kosovnica", 0);
    line->setAttribute ("zaloga", "1e30");
    line->setAttribute ("atip", kind);
    line->setAttribute ("Ident", ident);
    line->setAttribute ("Naziv", opis);
    line->setAttribute ("Kolicina", "1");
    line->setAttribute ("EM", juce::String());
    line->setAttribute ("Cena", "0");
    line->setAttribute ("DDV", Decimal::fromDouble (stopnja).toSqlText());
    line->setAttribute ("ddvid", ddvid);

    appendNewLine (std::move (line), "Ident");
    return true;
}

void PregledBazePostavka::appendNewLine (std::unique_ptr<juce::XmlElement> line, const char* editorColumn)
{
    // Without data the line is dropped here, and its unique_ptr frees it. insertAction checks
    // earlier so that it can report an error.
    if (getData() == nullptr)
        return;

    // The grid's data takes over the line, so from here on only the returned row pointer may be
    // used.
    auto* row = appendRow (std::move (line));
    setInserted (row);
    updateTableContent();
    repaint();
    MostrelLog::write ("PregledBazePostavka::appendNewLine", "done");
    // Comes after updateTableContent so that the table already knows the new row when its editor
    // opens.
    showEditor (row, editorColumn);
}
