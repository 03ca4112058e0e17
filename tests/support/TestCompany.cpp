/*
 * Collects a company's facts in a record for the application to hold, and names a stored partner
 * row as the company. install() passes the record to CompanyRecord, store() inserts a row and
 * writes a setting; neither calls the other, so a test that needs both places filled must call
 * both.
 */
#include "TestCompany.h"

#include "data/upgrades/UpgradeSettingKeys.h"
#include "records/CompanyRecord.h"
#include "data/settings/SettingsStore.h"

TestCompany::TestCompany()
{
    record.id = 1;
}

TestCompany& TestCompany::id (int partner)
{
    record.id = partner;
    return *this;
}

TestCompany& TestCompany::tipdavka (int kind)
{
    record.facts.tipdavka = kind;
    return *this;
}

TestCompany& TestCompany::ime (const juce::String& text)
{
    record.facts.ime = text;
    return *this;
}

TestCompany& TestCompany::dolgoime (const juce::String& text)
{
    record.facts.dolgoime = text;
    return *this;
}

TestCompany& TestCompany::naslov (const juce::String& text)
{
    record.facts.naslov = text;
    return *this;
}

TestCompany& TestCompany::posta (const juce::String& text)
{
    record.facts.posta = text;
    return *this;
}

TestCompany& TestCompany::drzavaDolgo (const juce::String& text)
{
    record.facts.drzavaDolgo = text;
    return *this;
}

TestCompany& TestCompany::naselje (const juce::String& text)
{
    record.facts.naselje = text;
    return *this;
}

TestCompany& TestCompany::email (const juce::String& text)
{
    record.facts.email = text;
    return *this;
}

TestCompany& TestCompany::davcna (const juce::String& text)
{
    record.facts.davcna = text;
    return *this;
}

TestCompany& TestCompany::maticna (const juce::String& text)
{
    record.facts.maticna = text;
    return *this;
}

void TestCompany::install() const
{
    CompanyRecord::setPodjetje (record);
}

void TestCompany::forget()
{
    // Replaces what install() set, so that one test's company does not carry over into the next.
    CompanyRecord::setPodjetje ({});
}

int TestCompany::store (const TestPartner& row)
{
    // The row goes in first because the setting needs its id. The setting lands in whichever store
    // is current now, so a test's own store must be installed before this call.
    const int id = row.insert();
    SettingsStore::current().setValue (UpgradeSettingKeys::bPodjetje, id);
    return id;
}
