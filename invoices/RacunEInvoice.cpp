/*
 * Gathers an invoice's head, VAT rows and notes into an ERacunPodatki and has the fiscal service
 * write the e-invoice from it. finishIssue calls it after the booking is committed, so a failure
 * comes back as a Result with a translated message and undoes nothing.
 */
#include "FiscalService.h"
#include "Racun.h"

#include "records/CompanyRecord.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

juce::Result Racun::pripraviERacun()
{
    constexpr const char* tag = "Racun::pripraviERacun";
    MostrelLog::write (tag, "inside");

    ERacunPodatki podatki;
    podatki.racun = head.id;
    podatki.izdajatelj = CompanyRecord::getPodjetje().id;
    podatki.prejemnik = head.kupecracun;
    podatki.narocnik = head.kupecdostava;
    // bookIssue fills these three rows from the stored lines, so it has to run first.
    podatki.finalVat = {ddvVrstica1, ddvVrstica2, ddvVrstica3};
    podatki.opombe = besedilo.toString();
    podatki.predplacilo = 0.0;
    podatki.oznaka = head.oznaka;

    MostrelLog::write (tag, "racun=" + juce::String (podatki.racun) + " izdajatelj=" + juce::String (podatki.izdajatelj)
                                + " prejemnik=" + juce::String (podatki.prejemnik)
                                + " narocnik=" + juce::String (podatki.narocnik) + " noga=" + podatki.opombe
                                + " final_vat[0]=" + podatki.finalVat[0].znesek + " final_vat[1]="
                                + podatki.finalVat[1].znesek + " final_vat[2]=" + podatki.finalVat[2].znesek);
    try
    {
        FiscalService::get().writeEInvoice (podatki);
    }
    catch (const myexceptions::myException& e)
    {
        // The exception's text is read as UTF-8 and translated once, so the log and the caller get
        // the same message.
        const auto message = myexceptions::myException::translateMessage (juce::String::fromUTF8 (e.what()));
        MostrelLog::write (tag, message);
        return juce::Result::fail (message);
    }

    MostrelLog::write (tag, "exit");
    return juce::Result::ok();
}
