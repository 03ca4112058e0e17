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

    /** Key of the message's `fuinvoice` row; 0 until it is written. */
    int getRecordID() const noexcept { return recordID; }

protected:
    /** Runs checkErrors on the verified reply, then setEOR: returns when the
        reply reports no error and its identifier is stored, and throws
        myexceptions::FursException otherwise. */
    void processReply() override;

    /** Reads the unique invoice identifier from the reply and stores it in the
        message's `fuinvoice` row; EOR takes it only once the row holds it.
        Throws myexceptions::FursException "error getting xml from file: ..."
        for an unreadable reply, "Cannot find EOR code in reply from server!"
        when the reply holds none or one that is no UUID, and "Cannot store EOR
        in database!" when the row does not take it, each after journalling the
        text as the note. */
    void setEOR();

    /** The unique invoice identifier; "NULL" until a reply gave one. */
    juce::String EOR{"NULL"};
    /** Key of the `fuinvoice` row of the message; 0 until it is written. */
    int recordID = 0;
    const juce::String tableName{"fuinvoice"};
};
