/*
 * Builds the lists that pair a caption with the integer code of a document type, payment method or
 * line kind. Each function fills a fresh list in a fixed order and returns it. Translated captions
 * are looked up during the call, so a list kept across a change of language has to be built again.
 */
#include "DocumentChoices.h"

namespace
{
    // Joins two captions that are translated separately, so the pair needs no translation key of
    // its own.
    juce::String invoiceAndOther()
    {
        return TRANS ("Invoice") + " & " + TRANS ("OtherInvoice");
    }
    juce::String invoice2AndOther()
    {
        return TRANS ("Invoice2") + " & " + TRANS ("OtherInvoice2");
    }
} // namespace

ChoiceList tipRacunaChoices()
{
    ChoiceList list;
    list.add (TRANS ("Invoice"), 0);
    list.add (TRANS ("Quotation"), 1);
    list.add (TRANS ("OtherInvoice"), 2);
    return list;
}

// These codes are those of "Invoice" and "OtherInvoice" plus 10; "Quotation" has no counterpart
// here.
ChoiceList tipPRacunaChoices()
{
    ChoiceList list;
    list.add (TRANS ("Invoice2"), 10);
    list.add (TRANS ("OtherInvoice2"), 12);
    return list;
}

// Codes 3 and 13 each cover two types by their captions, 0 with 2 and 10 with 12, and the lists
// without "Filter" in their name do not offer them.
ChoiceList tipRacunaFilterChoices()
{
    ChoiceList list;
    list.add (TRANS ("Invoice"), 0);
    list.add (TRANS ("Quotation"), 1);
    list.add (TRANS ("OtherInvoice"), 2);
    list.add (TRANS ("Prenosnica"), 6);
    list.add (TRANS ("Invoice2"), 10);
    list.add (TRANS ("OtherInvoice2"), 12);
    list.add (invoiceAndOther(), 3);
    list.add (invoice2AndOther(), 13);
    return list;
}

ChoiceList tipRacunaIzdaniFilterChoices()
{
    ChoiceList list;
    list.add (TRANS ("Invoice"), 0);
    list.add (TRANS ("Quotation"), 1);
    list.add (TRANS ("OtherInvoice"), 2);
    list.add (invoiceAndOther(), 3);
    return list;
}

ChoiceList tipRacunaPrejetiFilterChoices()
{
    ChoiceList list;
    list.add (TRANS ("Invoice2"), 10);
    list.add (TRANS ("OtherInvoice2"), 12);
    list.add (invoice2AndOther(), 13);
    return list;
}

// Numbers repeat between the lists: 2 is "NP_Gotovina" here but "OtherInvoice" among the document
// types, so a code has meaning only together with its list.
ChoiceList nacinPlacilaChoices()
{
    ChoiceList list;
    list.add (TRANS ("NP_Cek"), 1);
    list.add (TRANS ("NP_Gotovina"), 2);
    list.add (TRANS ("NP_Kartica"), 3);
    list.add (TRANS ("NP_Ziro"), 4);
    list.add (TRANS ("NP_TRR"), 5);
    list.add (TRANS ("NP_ERacun"), 6);
    list.add (TRANS ("NP_Kompenzacija"), 7);
    return list;
}

ChoiceList vrstePostavkChoices()
{
    // Not translated: the editors build "opis_" and "ident_" keys from the stems.
    static const std::pair<const char*, int> kinds[] = {
        {"DodajArtikel", 2},
        {"DodajVino", 4},
        {"DodajStoritev", 5},
        {"DodajDrugo", 3},
        {"DodajProsto", 6},
        {"Samoobdavcitev", 7},
        {"Stroski", 101},
        {"StroskiStoritev", 102},
        {"Potrosni", 103},
        {"Drobni", 104},
        {"Oprema", 107},
        {"StroskiG", 105},
        {"Zavarovanje", 106},
        {"PrispevkiSPIS", 108},
        {"PrispevkiZZ", 109},
        {"PlaceNeto", 110},
        {"AkontacijaDOH", 111},
        {"MaterialniStroski", 112},
        {"OprostitveBlago", 113},
        {"OprostitveStoritev", 114},
        {"Nepremicnine", 115},
        {"OprostitveNepremicnine", 116},
        {"StroskiReprezentance", 117},
        {"PSamoobdavcitev", 118},
    };

    // Entries follow the order of the table rows, not of the codes: 3 comes after 5, and 107
    // before 105.
    ChoiceList list;
    for (auto& [stem, value] : kinds)
        list.add (stem, value);
    return list;
}
