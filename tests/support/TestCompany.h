#pragma once

#include "TestPartner.h"

#include "records/CompanyRecord.h"

/**
    The winery of a test, in its two places: the record the application holds
    for the run (install(), as the start-up does with the row it reads), and
    the partner row that the settings name the company (store()).

        TestCompany().tipdavka (1).davcna ("SI12345678").install();
        company = TestCompany::store (TestPartner (db, "Vinarstvo Mostrel").tipstranke (31));

    The record is partner 1 with no facts and not registered for VAT until
    told otherwise. Message thread only.
*/
class TestCompany
{
public:
    TestCompany();

    TestCompany& id (int partner);
    /** 1 registered for VAT, 0 not. */
    TestCompany& tipdavka (int kind);
    TestCompany& ime (const juce::String& text);
    TestCompany& dolgoime (const juce::String& text);
    TestCompany& naslov (const juce::String& text);
    TestCompany& posta (const juce::String& text);
    TestCompany& drzavaDolgo (const juce::String& text);
    TestCompany& naselje (const juce::String& text);
    TestCompany& email (const juce::String& text);
    TestCompany& davcna (const juce::String& text);
    TestCompany& maticna (const juce::String& text);

    const CompanyRecord& getRecord() const noexcept { return record; }

    /** Makes it the company the application holds, until another is installed
        or forget() is called. */
    void install() const;

    /** No company held, as before a start found one. */
    static void forget();

    /** Writes the partner row and names it the company in the settings
        (b_podjetje); returns its id. */
    static int store (const TestPartner& row);

private:
    CompanyRecord record;
};
