/*
 * Issues an e-invoice through the invoice editor and checks the files left on disk. IssuingEditor
 * opens a stored document and receives its VAT rows directly, pripraviERacun does the work, and
 * the test then compares its result with the contents of the two output directories. The same
 * steps run once with the certificate setting and once without it.
 */
#include "EslogSigningFixture.h"

#include "FiscalTestKit.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalServices.h"
#include "fiscal/FiscalSettingKeys.h"
#include "invoices/FiscalService.h"
#include "invoices/Racun.h"
#include "tests/support/ScriptedDialogs.h"

namespace
{
    /** The editor on a stored document, with the VAT breakdown its issue made. */
    class IssuingEditor : public Racun
    {
    public:
        IssuingEditor (int id, const std::array<DDVVrstica, 3>& vat) : Racun (id, 14)
        {
            // Assigned after the Racun constructor has run, so these rows replace whatever it left
            // in its fields.
            ddvVrstica1 = vat[0];
            ddvVrstica2 = vat[1];
            ddvVrstica3 = vat[2];
        }
    };

    class EslogEditorTest : public EslogSigningTest
    {
    protected:
        void SetUp() override
        {
            // The base comes first here and last in TearDown, so the services are registered and
            // removed while its set-up still stands.
            EslogSigningTest::SetUp();
            registerFiscalServices();
        }

        void TearDown() override
        {
            // The service is installed through a static call and would otherwise remain for tests
            // that run later in the same process.
            FiscalService::install (nullptr);
            EslogSigningTest::TearDown();
        }

        ERacunPodatki issuedByEInvoice() { return invoice(); }
    };

    TEST_F (EslogEditorTest, anEInvoiceIssuedThroughTheEditorWritesBothFilesOrSaysItIsNotReady)
    {
        struct Case
        {
            const char* what;
            bool certificateSet, ready;
        };
        for (const auto& c : {Case{"with the certificate", true, true}, Case{"without it", false, false}})
        {
            SCOPED_TRACE (c.what);
            for (auto* dir : {&eslogDir, &signedDir})
            {
                // Emptied in each round, or the files of the first would be found in the second,
                // which expects none.
                dir->deleteRecursively();
                dir->createDirectory();
            }
            // Both rounds get the full set-up first; the second then loses just this one setting,
            // so nothing else can explain its refusal.
            useCertificate (TestPki::Company::standard);
            if (!c.certificateSet)
                SettingsStore::current().removeValue (FiscalSettingKeys::eracunCert);

            const auto podatki = issuedByEInvoice();
            db->exec ("UPDATE racun SET nacinplacila=6 WHERE id=" + std::to_string (podatki.racun));
            // Declared before the editor and therefore destroyed after it.
            ScriptedDialogs dialogs;
            IssuingEditor editor (podatki.racun, podatki.finalVat);
            const auto made = editor.pripraviERacun();
            EXPECT_EQ (c.ready, made.wasOk());

            const auto signedName = "PP1-B1-17" + TRANS ("_signed") + ".xml";
            // The whole listing is compared: one file in each directory, or none. Without the
            // certificate even the unsigned file must not appear.
            EXPECT_EQ (c.ready ? "PP1-B1-17.xml" : "", fileNames (eslogDir));
            EXPECT_EQ (c.ready ? signedName : "", fileNames (signedDir));
            if (c.ready)
            {
                EXPECT_TRUE (ToolChecks::verifiesSignature (signedDir.getChildFile (signedName), fiscalPki().rootCa()));
                // Parsed back from disk, so the check covers the file as written.
                const auto written = juce::parseXML (eslogDir.getChildFile ("PP1-B1-17.xml"));
                ASSERT_NE (written, nullptr);
                EXPECT_TRUE (matchesSchema (*written)) << "the file written is one the schema takes";
            }
            else
                EXPECT_TRUE (made.getErrorMessage().contains (TRANS ("p12_file not set"))) << made.getErrorMessage();
        }
    }
} // namespace
