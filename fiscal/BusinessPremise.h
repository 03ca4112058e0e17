#pragma once

#include "BusinessPremiseData.h"
#include "Furs.h"

/**
    The business-premises message: registers a premises with the tax
    administration, or reports it closed. The constructor checks the record,
    builds the request, journals it in `fumessage` (tip2 4, "NI ok"), writes
    the filled request and signs it; the caller then calls sendMessage once.
    The reply carries nothing that the program keeps.

    Every failure of the constructor throws: the record's own faults and the
    journal and file steps as myexceptions::BusinessPremiseException (nothing
    is journalled before the journal row; the row stays when a later step
    fails), and whatever the message base and its signing throw. Message
    thread (or any one thread).
*/
class BusinessPremise : public Furs
{
public:
    /** Builds, checks, journals, writes and signs the request of the record.
        The data object (not owned) takes the journal statements. Every text
        goes out in the form and length the service's schema gives it, the
        setting `furs_software_supplier` (a tax number) among them; one that
        does not fit is refused, naming the field, before anything is
        journalled. */
    BusinessPremise (const BusinessPremiseData& record, SQLtoXml* data);

    ~BusinessPremise() override;

    /** Today in local time as "%Y-%m-%d": the validity date of a message built now. */
    static juce::String getDateStr();

protected:
    /** Only checkErrors: it stores the reply's time and throws when the reply
        reports an error. */
    void processReply() override;

private:
    std::unique_ptr<juce::XmlElement> buildRequest (const BusinessPremiseData& record);
    void journal();
    void writeFilledFile (const juce::XmlElement& envelope);
};
