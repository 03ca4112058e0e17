#pragma once

#include "ChoiceList.h"

/**
    The fixed code lists of documents: document types, payment methods and the
    kinds of document lines. Each call builds a new list; translated captions
    follow the translation table that is current at the call.
*/

/** "Invoice" 0, "Quotation" 1, "OtherInvoice" 2 (translated). */
ChoiceList tipRacunaChoices();

/** "Invoice2" 10, "OtherInvoice2" 12 (translated). */
ChoiceList tipPRacunaChoices();

/** Every document type and the two combined filter codes, in the order 0, 1, 2,
    6, 10, 12, 3, 13; code 3 reads "Invoice & OtherInvoice" and 13
    "Invoice2 & OtherInvoice2", each word translated. */
ChoiceList tipRacunaFilterChoices();

/** The issued-document types 0, 1, 2 and the combined code 3. */
ChoiceList tipRacunaIzdaniFilterChoices();

/** The received-document types 10, 12 and the combined code 13. */
ChoiceList tipRacunaPrejetiFilterChoices();

/** The payment methods 1 to 7 ("NP_Cek" ... "NP_Kompenzacija", translated). */
ChoiceList nacinPlacilaChoices();

/** The 24 kinds of document lines the editors offer, captions being key stems
    (not translated) from which "opis_" and "ident_" keys are built. */
ChoiceList vrstePostavkChoices();
