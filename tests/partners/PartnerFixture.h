#pragma once

#include "PartnersFixture.h"

#include "records/AjpesLookup.h"
#include "ui/browser/PregledBaze.h"

#include <map>
#include <string>

/** Partner screens over a new database: a parent component for the forms and
    windows, and neither a company, a current user nor a register lookup left
    behind by another test. */
class PartnerTest : public PartnersTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Inserts an active partner; more columns as name -> SQL literal. */
    int addPartner (const std::string& ime, int kinds, const std::map<std::string, std::string>& more = {});

    /** Inserts an account (and, for a SWIFT, its bank); returns the account id. */
    int addAccount (int holder, const std::string& iban, int active = 1);

    /** A click on a row as the table reports it: selected first, then the click. */
    static void clickRow (PregledBaze& browser, int row, int clicks = 1);

    /** The position of the row with that id, -1 when absent. */
    static int rowWithId (PregledBaze& browser, int id);

    /** The texts of one column, in table order. */
    static juce::StringArray column (PregledBaze& browser, const char* name);

    /** Picks the item with that text in a choice row; false when it has none. */
    static bool choose (juce::PropertyComponent* choiceRow, const juce::String& itemText);

    /** The text a choice row shows. */
    static juce::String chosenText (juce::PropertyComponent* choiceRow);

    juce::Component parent;
};

/** The business register of a test: hands out the hits and the details it is
    given, or throws, and remembers what it was asked. */
class FakeRegister : public AjpesLookup
{
public:
    struct Hit
    {
        juce::String ime, kratkoIme, ajpesId;
    };

    std::unique_ptr<juce::XmlElement> findCompanies (const PrsSearchQuery& query) override;
    PrsDataDetails getCompany (const juce::String& ajpesId) override;

    std::vector<Hit> hits;
    std::map<juce::String, PrsDataDetails> companies;
    juce::String searchFailure, fetchFailure;

    PrsSearchQuery lastQuery;
    int searches = 0;
};

/** Installs a new FakeRegister and returns it (the program owns it). */
FakeRegister& installFakeRegister();
