#pragma once

#include "Furs.h"

#include "invoices/FiscalMessage.h"

/**
    The base of the invoice messages: the message base with the unique invoice
    identifier the reply gives and the `fuinvoice` row that receives it. It is
    what the invoice editor holds of a message (FiscalMessage).
*/
class Invoice_base : public Furs, public FiscalMessage
{
public:
    /** The message base on the caller's data object (not owned). Throws as
        Furs::Furs does. */
    explicit Invoice_base (SQLtoXml* data);

    ~Invoice_base() override;

protected:
    /** Runs checkErrors on the verified reply: returns when the reply reports
        no error and throws myexceptions::FursException otherwise. */
    void processReply() override;

    /** The unique invoice identifier; "NULL" until a reply gave one. */
    juce::String EOR{"NULL"};
    /** Key of the `fuinvoice` row of the message; 0 until it is written. */
    int recordID = 0;
    const juce::String tableName{"fuinvoice"};
};
