/*
 * Builds a document head from one row of the document query, copying each attribute into the field
 * of the same name through three small readers for whole numbers, exact decimals and texts.
 */
#include "RacunRecord.h"

racun racun::fromXml (const juce::XmlElement& row)
{
    // A missing attribute gives an empty text, which getIntValue turns into 0, so no column needs
    // a check of its own.
    auto integer = [&row] (const char* name) { return row.getStringAttribute (name).getIntValue(); };
    auto decimal = [&row] (const char* name) { return Decimal::fromText (row.getStringAttribute (name)); };
    auto text = [&row] (const char* name) { return row.getStringAttribute (name); };

    racun head;
    // A row without an id leaves 0 here, not the default -1; writeHead treats both as a new
    // document.
    head.id = integer ("id");
    head.glavna = integer ("glavna");
    head.leto = integer ("leto");
    head.zaporedna = integer ("zaporedna");
    head.tip = integer ("tip");
    head.blagajnaid = integer ("blagajnaid");
    head.blagajna = text ("blagajna");
    head.oznaka = text ("oznaka");
    head.dobavnica = text ("dobavnica");
    head.narocilnica = text ("narocilnica");
    head.datum = text ("datum");
    head.datumopravila = text ("datumopravila");
    head.datumvalute = text ("datumvalute");
    head.datumprejeto = text ("datumprejeto");
    head.avtor = integer ("avtor");
    head.kupecracun = integer ("kupecracun");
    // makeHeadRow writes this flag as "1" or "0", which reads back unchanged. A column added here
    // needs its counterpart there, or a save would lose it.
    head.nacinplacilafurs = row.getBoolAttribute ("nacinplacilafurs", false);
    head.nacinplacila = integer ("nacinplacila");
    head.kupecdostava = integer ("kupecdostava");
    head.nacindostave = integer ("nacindostave");
    head.popust = decimal ("popust");
    head.besedilo = text ("besedilo");
    head.status = integer ("status");
    head.placanavrednost = decimal ("placanavrednost");
    head.datumplacila = text ("datumplacila");
    head.seznamplacil = text ("seznamplacil");
    head.opombaplacila = text ("opombaplacila");
    head.skupaj = decimal ("skupaj");
    head.fubprem = integer ("fubprem");
    head.oznakapp = text ("oznakapp");
    head.sklic = text ("sklic");
    head.metoda = integer ("metoda");
    head.kopija = integer ("kopija");
    return head;
}
