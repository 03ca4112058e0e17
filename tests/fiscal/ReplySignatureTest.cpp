#include "ConfirmationFixture.h"
#include "PremisesFixture.h"

#include "data/MyExceptions.h"
#include "data/SettingsStore.h"
#include "fiscal/BusinessPremise.h"

using ReplySignature = ConfirmationFixture;

// Only a reply whose signing certificate chains to the configured authority
// confirms a message; a key that the reply brings along proves nothing.
TEST_F (ReplySignature, onlyTheAuthoritysCertificateConfirmsAnInvoiceOrAPremises)
{
    struct Case
    {
        const char* scenario;
        bool confirms;
    };
    const Case cases[] = {
        {"success", true},  {"key-value", false},   {"key-value-foreign-cert", false},
        {"foreign", false}, {"no-key-info", false},
    };
    const juce::StringArray refusals{"Error: Cannot check signature!",
                                     "Error: Signature of reply from Furs server is INVALID!"};

    SettingsStore::current().setValue ("furs_software_supplier", softwareSupplier);
    const auto expectFilesKept = [] (const Furs& message)
    {
        for (const auto& path : {message.getFilledFile(), message.getSignedFile(), message.getReplyFile()})
            EXPECT_TRUE (juce::File::getCurrentWorkingDirectory().getChildFile (path).existsAsFile()) << path;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scenario);
        service->setScenario (c.scenario);

        const auto issued = issue (validRecord());
        ASSERT_NE (nullptr, issued.message) << issued.thrown;
        auto& invoice = issued.invoice();
        const auto thrown = send (invoice);
        if (c.confirms)
        {
            EXPECT_EQ ("", thrown);
            EXPECT_EQ ("OK", noteOf (invoice.getMessageID()));
            EXPECT_TRUE (eorOf (invoice.getRecordID()).has_value());
        }
        else
        {
            EXPECT_TRUE (refusals.contains (thrown)) << thrown;
            EXPECT_NE ("OK", noteOf (invoice.getMessageID()));
            EXPECT_FALSE (eorOf (invoice.getRecordID()).has_value());
            EXPECT_EQ ("NULL", invoice.getEOR());
            expectFilesKept (invoice);
        }

        BusinessPremise premises (immovable(), &data);
        juce::String premisesThrown;
        try
        {
            premises.sendMessage();
        }
        catch (const myexceptions::myException& e)
        {
            premisesThrown = juce::String::fromUTF8 (e.what());
        }
        if (c.confirms)
        {
            EXPECT_EQ ("", premisesThrown);
            EXPECT_EQ ("OK", noteOf (premises.getMessageID()));
        }
        else
        {
            EXPECT_TRUE (refusals.contains (premisesThrown)) << premisesThrown;
            EXPECT_NE ("OK", noteOf (premises.getMessageID()));
            expectFilesKept (premises);
        }
    }
}
