#include "tests/fiscal/FiscalTestKit.h"
#include "tests/print/GhostscriptPeer.h"
#include "tests/print/ZbarReader.h"
#include "tests/support/LocalFiscalService.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"

#include "app/CompanyRecord.h"
#include "app/MostrelApplication.h"
#include "app/StartUp.h"
#include "app/pages/SettingsPages.h"
#include "bank/BankScreens.h"
#include "cellar/CellarScreens.h"
#include "cellar/operations/OperationsScreens.h"
#include "cellar/operations/Pretok.h"
#include "cellar/operations/Trgatev.h"
#include "cellar/operations/VinskoOpravilo.h"
#include "cellar/plan/KletScreens.h"
#include "cellar/plan/Posoda.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "cellar/treatments/Steklenice.h"
#include "cellar/treatments/TreatmentsScreens.h"
#include "cellar/treatments/sredstvo.h"
#include "data/MostrelLanguage.h"
#include "ui/MostrelPrintSettings.h"
#include "data/SQLtoXml.h"
#include "data/SettingsStore.h"
#include "fiscal/AddBlagajna.h"
#include "fiscal/AddProstor.h"
#include "fiscal/FiscalServices.h"
#include "fiscal/PregledBazeProstor.h"
#include "invoices/PagedPrint.h"
#include "invoices/Racun.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "invoices/documents/DocumentsScreens.h"
#include "partners/DDV.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/PartnersScreens.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "reports/ReportsScreens.h"
#include "ui/CalendarButtonPropertyComponent.h"
#include "ui/Gumbi.h"
#include "ui/MWindow.h"
#include "ui/MostrelWindow.h"
#include "ui/MostrelWindowSetup.h"
#include "warehouse/WarehouseScreens.h"

#include <functional>
#include <memory>

/*
    A small winery's year, step by step on one database, every figure worked
    out by hand: a step that goes wrong stops the year there and names itself,
    since every later figure stands on the earlier ones.
*/
namespace
{
    // The figures of the year.
    constexpr const char* companyName = "Vinska klet Breg d.o.o.";
    constexpr const char* companyTax = "SI 55667788";
    constexpr const char* userTax = "10203040";
    constexpr const char* grapesKg = "1000";
    constexpr double juiceLitres = 700.0;
    constexpr double transferredLitres = 690.0;
    constexpr double lossLitres = 10.0;
    constexpr int bottles = 600;

    // The winemaker works in Slovenian, with its decimal comma.
    class SlovenianTranslations : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("slovensko.txt");
            juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (file.loadFileAsString()).release());
        }

        void TearDown() override { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };

    ::testing::Environment* const translations = ::testing::AddGlobalTestEnvironment (new SlovenianTranslations());

    template <typename Row> juce::Array<Row*> rowsOf (juce::Component& c)
    {
        juce::Array<Row*> rows;
        for (auto* child : c.getChildren())
        {
            if (auto* row = dynamic_cast<Row*> (child))
                rows.add (row);
            rows.addArray (rowsOf<Row> (*child));
        }
        return rows;
    }

    template <typename Row> Row* rowCaptioned (juce::Component& c, const char* key)
    {
        for (auto* row : rowsOf<Row> (c))
            if (row->getName() == juce::translate (key))
                return row;
        return nullptr;
    }

    /** Types into a text row as the user does; returns what the row shows. */
    juce::String typeInto (juce::Component* row, const juce::String& typed)
    {
        auto labels = row != nullptr ? rowsOf<juce::Label> (*row) : juce::Array<juce::Label*>();
        if (labels.isEmpty())
            return {};
        auto* label = labels.getFirst();
        label->showEditor();
        auto* editor = label->getCurrentTextEditor();
        if (editor == nullptr)
            return {};
        editor->selectAll();
        editor->insertTextAtCaret (typed);
        label->hideEditor (false);
        return label->getText();
    }

    void clickOk (MostrelWindow& window)
    {
        auto* bar = window.getButtonBar();
        for (int i = 0; i < bar->getNumButtons(); ++i)
            if (auto* button = bar->getButton (i); button != nullptr && button->getCommandID() == 1)
                return bar->buttonClicked (button);
        ADD_FAILURE() << "no OK button";
    }

    // The registrations in the order the program makes them at its start.
    void registerProgramScreens()
    {
        registerPartnersScreens();
        registerCellarScreens();
        registerKletScreens();
        registerOperationsScreens();
        registerSettingsPages();
        registerBankScreens();
        registerFiscalServices();
        registerTreatmentsScreens();
        registerWarehouseScreens();
        registerReportsScreens();
        registerDocumentsScreens();
    }

    /** The opener of an editor window, as the main window is. */
    class Opener : public juce::Component, public MostrelWindowSetup
    {
    public:
        Opener()
        {
            addButton (juce::translate ("Cancel"), 0);
            addButton (juce::translate ("OK"), 1);
        }

        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            if (auto* w = dynamic_cast<MWindow*> (source))
                exits.push_back (w->getExitValue());
        }

        std::vector<int> exits;
    };
} // namespace

class WineryYear : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        registerProgramScreens();
        // The VAT table is read once per program; this one starts on an empty database.
        delete DDV::getInstance();
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->closeMW();
        UiTest::TearDown();
        delete DDV::getInstance();
    }

    //==============================================================================
    /** The day of the run less that many days, at noon. */
    static juce::Time day (int before)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::Time (now.getYear(), now.getMonth(), now.getDayOfMonth(), 12, 0)
               - juce::RelativeTime::days (before);
    }

    static std::string sqlDate (int before) { return day (before).formatted ("%Y-%m-%d").toStdString(); }

    std::string text (const std::string& sql)
    {
        std::string joined;
        for (auto& row : db->rows (sql))
        {
            if (!joined.empty())
                joined += " ";
            for (size_t i = 0; i < row.size(); ++i)
                joined += (i > 0 ? ":" : "") + row[i].value_or ("NULL");
        }
        return joined;
    }

    int lastId() { return std::stoi (db->value ("SELECT LAST_INSERT_ID()")); }

    static posoda vessel (int id)
    {
        posoda record;
        record.id = id;
        EXPECT_TRUE (Posoda::reloadPosoda (record, nullptr)) << "vessel " << id;
        return record;
    }

    std::string stockOf (int vesselId)
    {
        return text ("SELECT vino, volumen FROM zaloga WHERE posoda=" + std::to_string (vesselId) + " ORDER BY id");
    }

    std::string lastJournal() { return db->value ("SELECT MAX(id) FROM glavna"); }

    template <typename Editor> Editor* open()
    {
        window = MostrelWindow::launchNormal ("editor", Editor::launch(), nullptr, &opener);
        pump();
        return dynamic_cast<Editor*> (window != nullptr ? window->getWindowAction() : nullptr);
    }

    /** Clicks OK in the editor's bar; true when the posting closed the window. */
    bool pressOk()
    {
        if (window == nullptr)
            return false;
        window->getWindowAction()->setErrorMessage ({});
        auto* bar = window->getButtonBar();
        for (int i = 0; i < bar->getNumButtons(); ++i)
            if (auto* button = bar->getButton (i); button != nullptr && button->getCommandID() == 1)
            {
                bar->buttonClicked (button);
                break;
            }
        errorSeen = window != nullptr ? window->getWindowAction()->getErrorMessage() : juce::String();
        pump();
        return window == nullptr;
    }

public:
    // The steps, in the order of the year.
    void newDatabase()
    {
        db = std::make_unique<TestDatabase> (TestDatabase::Contents::empty);
        dialogs.thenAnswer (1);
        CompanyRecord company;
        ASSERT_TRUE (StartUp::checkDatabase (company));
        EXPECT_EQ (db->value ("SELECT val_i FROM settings WHERE ime='dbversion'"), "37");
        // The seed rows every later step relies on: the placeholder user, the
        // country of the partners and the VAT rates.
        EXPECT_EQ (db->value ("SELECT COUNT(*) FROM stranka WHERE id=1"), "1");
        EXPECT_EQ (db->value ("SELECT COUNT(*) FROM drzava WHERE id=185"), "1");
        EXPECT_NE (db->value ("SELECT COUNT(*) FROM ddv"), "0");
        EXPECT_EQ (dialogs.getUnexpected(), 0);
    }

    void companyAndUser()
    {
        db->exec (std::string ("INSERT INTO stranka (ime, dolgoime, drzava, davcna, tipdavka, tipstranke, active) "
                               "VALUES ('")
                  + companyName + "', '" + companyName + "', 185, '" + companyTax + "', 1, 1, 1)");
        companyId = lastId();
        db->exec (std::string ("INSERT INTO stranka (ime, drzava, davcna, tipdavka, tipstranke, active) "
                               "VALUES ('Ana Vinar', 185, '")
                  + userTax + "', 0, 1, 1)");
        userId = lastId();
        auto& settings = SettingsStore::current();
        settings.setValue ("b_podjetje", companyId);
        settings.setValue ("uporabnik:id", userId);
        settings.setValue ("uporabnik:tax", userTax);

        // The start-up looks the company up again, as on the next start.
        CompanyRecord company;
        ASSERT_TRUE (StartUp::checkDatabase (company));
        EXPECT_EQ (company.id, companyId);
        EXPECT_EQ (company.facts.davcna, juce::String (companyTax));
        EXPECT_EQ (company.facts.tipdavka, 1);
        MostrelApplication::setPodjetje (company);

        // The company certificate for the tax administration and for e-invoices.
        service = std::make_unique<LocalFiscalService> (fiscalPki());
        ASSERT_TRUE (service->isRunning()) << service->getProblem();
        service->setScenario ("success");
        fiscal = std::make_unique<FiscalSettings> (service->getUrl(), TestPki::Company::winery);
        settings.setValue ("eracun_cert", settings.getValue ("p12_file"));
        settings.setValue ("furs_software_supplier", "11112222");

        registerPremises();
    }

    void registerPremises()
    {
        const auto before = service->getPeer().getRecords().size();
        juce::Component::SafePointer<MostrelWindow> premises (
            MostrelWindow::launchNormal ("Prostor", std::make_unique<AddProstor> (nullptr, true), nullptr, nullptr));
        auto* form = premises != nullptr ? dynamic_cast<AddProstor*> (premises->getWindowAction()) : nullptr;
        ASSERT_NE (form, nullptr);
        const std::vector<std::pair<const char*, juce::String>> typed = {
            {"prostor_oznakapp", "VK"},    {"prostor_kataster", "1234"}, {"prostor_stavba", "56"},
            {"prostor_delstavbe", "1"},    {"prostor_ulica", "Vinska cesta"}, {"prostor_hisna", "5"},
            {"prostor_obcina", "Ljutomer"}, {"prostor_mesto", "Ljutomer"},    {"prostor_postna", "9240"}};
        for (auto& [key, text] : typed)
            EXPECT_EQ (typeInto (rowCaptioned<juce::TextPropertyComponent> (*form, key), text), text) << key;
        auto* registering = rowCaptioned<juce::BooleanPropertyComponent> (*form, "registerFurs1");
        ASSERT_NE (registering, nullptr);
        if (!registering->getState())
            rowsOf<juce::ToggleButton> (*registering).getFirst()->triggerClick();
        pump();
        ASSERT_TRUE (registering->getState());
        clickOk (*premises);
        pump();
        ASSERT_EQ (premises.getComponent(), nullptr) << form->getErrorMessage();

        const auto& records = service->getPeer().getRecords();
        ASSERT_EQ (records.size(), before + 1);
        for (auto* check : {"signature", "issuer_serial", "schema"})
            EXPECT_EQ (records.back()["checks"][check].toString(), "ok") << check;
        EXPECT_EQ (text ("SELECT oznakapp, tip, status, taxnumber FROM fubprem WHERE active=1"), "VK:N:1:55667788");
        premisesId = std::stoi (db->value ("SELECT id FROM fubprem WHERE active=1"));
        auto& settings = SettingsStore::current();
        settings.setValue ("oznakapp", "VK");
        settings.setValue ("oznakapp.id", premisesId);

        // A new register starts with the workstation's premises.
        juce::Component::SafePointer<MostrelWindow> cashRegister (MostrelWindow::launchNormal (
            "Blagajna", std::make_unique<AddBlagajna> (nullptr, nullptr, true), nullptr, nullptr));
        auto* registerForm = cashRegister != nullptr ? dynamic_cast<AddBlagajna*> (cashRegister->getWindowAction())
                                                     : nullptr;
        ASSERT_NE (registerForm, nullptr);
        EXPECT_EQ (registerForm->getProstor (1).id, premisesId);
        EXPECT_EQ (typeInto (rowCaptioned<juce::TextPropertyComponent> (*registerForm, "blagajna_oznaka"), "K1"), "K1");
        clickOk (*cashRegister);
        pump();
        ASSERT_EQ (cashRegister.getComponent(), nullptr) << registerForm->getErrorMessage();
        EXPECT_EQ (text ("SELECT oznaka, prostor FROM blagajna WHERE active=1"), "K1:" + std::to_string (premisesId));
        settings.setValue ("blagajna", "K1");
        settings.setValue ("blagajnaid", std::stoi (db->value ("SELECT id FROM blagajna WHERE active=1")));

        // The next start finds the workstation's premises and register in place.
        const auto shownBefore = dialogs.getShown().size();
        CompanyRecord company;
        ASSERT_TRUE (StartUp::checkDatabase (company));
        EXPECT_EQ (dialogs.getShown().size(), shownBefore) << dialogs.getShown().back().text;
    }

    void cellarAndVineyard()
    {
        db->exec ("INSERT INTO sorta (sorta, okrajsano, barva, tip, active) VALUES ('Sauvignon', 'Sau', -256, 1, 1)");
        varietyId = lastId();
        db->exec ("INSERT INTO parcela (ime, vinogradnik, drzava, active) VALUES ('Breg 1', "
                  + std::to_string (companyId) + ", 185, 1)");
        plotId = lastId();
        db->exec ("INSERT INTO klet (ime, active) VALUES ('Klet', 1)");
        const int cellar = lastId();
        for (auto* label : {"T1", "T2"})
            db->exec ("INSERT INTO posoda (klet, volumen, pozx, pozy, pozz, oznaka, tipizacija, cena, tip, active) "
                      "VALUES ("
                      + std::to_string (cellar) + ", 1000, 0, 0, 0, '" + label + "', 1, 0, 1, 1)");
        t2 = lastId();
        t1 = t2 - 1;
        EXPECT_EQ (text ("SELECT oznaka, volumen FROM posoda ORDER BY id"), "T1:1000 T2:1000");
    }

    void partners()
    {
        struct Partner
        {
            const char *name, *tax;
            int registered;
            int* id;
        };
        const Partner partners[] = {{"Gostilna Pod Brajdo d.o.o.", "SI21436587", 1, &gostilnaId},
                                    {"Trgovina Grozd d.o.o.", "SI31425364", 1, &trgovinaId},
                                    {"Koncni kupec", "", 0, &buyerId}};
        for (auto& p : partners)
        {
            db->exec (std::string ("INSERT INTO stranka (ime, dolgoime, drzava, davcna, tipdavka, tipstranke, "
                                   "rokplacila, popust, active) VALUES ('")
                      + p.name + "', '" + p.name + "', 185, '" + p.tax + "', " + std::to_string (p.registered)
                      + ", 8, 0, 0, 1)");
            *p.id = lastId();
        }
        EXPECT_EQ (db->value ("SELECT COUNT(*) FROM stranka WHERE active=1 AND tipstranke=8"), "3");
    }

    void harvest()
    {
        auto* editor = open<Trgatev>();
        ASSERT_NE (editor, nullptr);
        editor->getDatePicker()->setDateTime (day (5));
        editor->setPosodaIDN (vessel (t1), 1);
        sorta variety;
        variety.id = varietyId;
        editor->getVarietyPicker()->setIDN (variety);
        parcela plot;
        plot.id = plotId;
        plot.ime = "Breg 1";
        editor->getPlotPicker()->setIDN (plot);
        editor->letnikValue = day (5).getYear();
        pump();
        editor->grozdje = grapesKg;
        editor->most = juiceLitres;
        editor->ddv = 3;
        ASSERT_TRUE (pressOk()) << errorSeen;

        const auto journal = lastJournal();
        EXPECT_EQ (text ("SELECT opravilo, DATE(datum) FROM glavna WHERE id=" + journal), "1:" + sqlDate (5));
        wineId = db->value ("SELECT vino FROM zaloga WHERE posoda=" + std::to_string (t1));
        EXPECT_EQ (stockOf (t1), wineId + ":700");
        EXPECT_EQ (text ("SELECT parcela, sorta FROM vino WHERE id=" + wineId),
                   std::to_string (plotId) + ":" + std::to_string (varietyId));
        EXPECT_EQ (text ("SELECT vino, volumen FROM trgatev WHERE glavna=" + journal), wineId + ":" + grapesKg);
    }

    void transfer()
    {
        auto* editor = open<Pretok>();
        ASSERT_NE (editor, nullptr);
        editor->getDatePicker()->setDateTime (day (4));
        editor->setPosodaIDN (vessel (t1), 1);
        editor->setPosodaIDN (vessel (t2), 2);
        pump();
        editor->kalo = lossLitres;
        editor->kolicina = transferredLitres;
        editor->ddv = 3;
        ASSERT_TRUE (pressOk()) << errorSeen;

        const auto journal = lastJournal();
        EXPECT_EQ (db->value ("SELECT DATE(datum) FROM glavna WHERE id=" + journal), sqlDate (4));
        EXPECT_EQ (db->value ("SELECT COALESCE(SUM(volumen), 0) FROM zaloga WHERE posoda=" + std::to_string (t1)), "0");
        EXPECT_EQ (stockOf (t2), wineId + ":690");
        EXPECT_EQ (text ("SELECT vino, volumen FROM kalo WHERE glavna=" + journal), wineId + ":10");
    }

    void cellarWork()
    {
        db->exec ("INSERT INTO sredstvo (oznaka, opis, tip, active) VALUES ('SO2', '', 16, 1)");
        const auto agentId = lastId();
        const auto grams = db->value ("SELECT MIN(id) FROM enota WHERE oznaka='g'");
        ASSERT_FALSE (grams.empty());

        // Sulphuring on one day: slot 5 is the protection kind.
        auto* editor = open<VinskoOpravilo>();
        ASSERT_NE (editor, nullptr);
        editor->getDatePicker()->setDateTime (day (3));
        editor->setPosodaIDN (vessel (t2), 1);
        pump();
        editor->ddv = 3;
        sredstvo agent;
        agent.id = agentId;
        editor->setSredstvoIDN (agent, 5);
        editor->getTreatment (5).kolicina = "20";
        editor->getTreatment (5).e_kolicina = std::stoi (grams);
        ASSERT_TRUE (pressOk()) << errorSeen;
        const auto sulphuring = lastJournal();
        EXPECT_EQ (text ("SELECT opravilo, DATE(datum) FROM glavna WHERE id=" + sulphuring), "30:" + sqlDate (3));
        EXPECT_EQ (text ("SELECT sredstvo, kolicina, e_kolicina, volumen FROM zascita WHERE glavna=" + sulphuring),
                   std::to_string (agentId) + ":20:" + grams + ":690");

        // The analysis on the next.
        editor = open<VinskoOpravilo>();
        ASSERT_NE (editor, nullptr);
        editor->getDatePicker()->setDateTime (day (2));
        editor->setPosodaIDN (vessel (t2), 1);
        pump();
        editor->ddv = 3;
        editor->analysis.value[analiza::alkohol] = "12,50";
        editor->analysis.value[analiza::skis] = "6,00";
        ASSERT_TRUE (pressOk()) << errorSeen;
        const auto analysis = lastJournal();
        EXPECT_EQ (db->value ("SELECT DATE(datum) FROM glavna WHERE id=" + analysis), sqlDate (2));
        EXPECT_EQ (text ("SELECT alkohol, skis FROM analiza"), "12.5:6");
        EXPECT_EQ (db->value ("SELECT glavna FROM analiza"), analysis);
        EXPECT_EQ (db->value ("SELECT COUNT(*) FROM zascita"), "1");
        EXPECT_EQ (stockOf (t2), wineId + ":690");
    }

    void bottling()
    {
        db->exec ("INSERT INTO model (oznaka, volumen, enota, active) VALUES ('0,75', 0.75, 7, 1)");
        const auto model = std::to_string (lastId());
        db->exec ("INSERT INTO serija (oznaka, letnik, stevilo, sorta, model, kvaliteta, datum, active) VALUES ('SB-1', "
                  + std::to_string (day (5).getYear()) + ", 0, " + std::to_string (varietyId) + ", " + model + ", 1, '"
                  + sqlDate (1) + "', 1)");
        serija batch;
        batch.id = lastId();
        ASSERT_TRUE (PregledBazeSerija::reloadSerija (batch, nullptr));
        db->exec ("INSERT INTO skladisce (ime, konsig, active) VALUES ('Skladisce 1', 1, 1)");
        skladisce warehouse;
        warehouse.id = lastId();
        warehouse.ime = "Skladisce 1";
        warehouse.konsig.id = 1;

        Steklenice form;
        form.getDateRow()->setDateTime (day (1));
        form.setPosodaIDN (vessel (t2), 1);
        pump();
        form.setSerijaIDN (batch, 1);
        pump();
        form.setSkladisceIDN (warehouse, 1);
        form.getBottleCountValue() = bottles;
        pump();
        form.getPriceValue() = "8";
        form.getVatValue() = 3;
        ASSERT_TRUE (form.saveSteklenice()) << form.getErrorMessage();

        EXPECT_EQ (db->value ("SELECT DATE(datum) FROM glavna WHERE id=" + lastJournal()), sqlDate (1));
        EXPECT_EQ (stockOf (t2), wineId + ":240");
        EXPECT_EQ (text ("SELECT skladisce, stevilo FROM hramba"), std::to_string (warehouse.id) + ":600");
        lotId = db->value ("SELECT id FROM hramba");
    }

    void invoiceA()
    {
        const auto lot = db->value ("SELECT id FROM hramba");
        const auto article = db->value ("SELECT artikel FROM hramba");
        const auto vat22 = db->value ("SELECT MIN(id) FROM ddv WHERE active=1 AND tip=1 AND stopnja=22");
        ASSERT_FALSE (vat22.empty());
        const auto today = sqlDate (0);
        const auto year = std::to_string (day (0).getYear());
        db->exec ("INSERT INTO racun (tip, status, leto, fubprem, blagajna, kupecracun, kupecdostava, nacinplacila, "
                  "datum, datumopravila, datumprejeto) VALUES (0, 10, "
                  + year + ", " + std::to_string (premisesId) + ", " + SettingsStore::current().getValue ("blagajnaid").toStdString()
                  + ", " + std::to_string (gostilnaId) + ", " + std::to_string (gostilnaId) + ", 3, '" + today + "', '"
                  + today + "', '" + today + "')");
        const auto id = lastId();
        db->exec ("INSERT INTO postavka (racun, tip, artikel, link, ident, opis, kolicina, cena, popust, ddv) VALUES ("
                  + std::to_string (id) + ", 2, " + article + ", " + lot + ", 'SB-1', 'Sauvignon', 60, 8, 0, " + vat22
                  + ")");

        auto editor = std::make_unique<Racun> (id, 14);
        pump();
        dialogs.thenAnswer (2).thenAnswer (1); // not paid; issue it
        ASSERT_TRUE (editor->okAction()) << editor->getErrorMessage();
        for (int i = 0; i < 300 && db->value ("SELECT status FROM racun WHERE id=" + std::to_string (id)) != "40"; ++i)
            pump (100);

        const auto key = std::to_string (id);
        EXPECT_EQ (text ("SELECT zaporedna, oznaka, sklic, status FROM racun WHERE id=" + key),
                   "1:VK-K1-1:SI00" + year + "1:40");
        EXPECT_EQ (text ("SELECT i.skupniznesek, s.vattaxableamounth, s.vattaxamounth FROM fuinvoice AS i "
                         "JOIN fuseller AS s ON s.id=i.seller WHERE i.racunid="
                         + key),
                   "585.60:480.00:105.60");
        EXPECT_EQ (db->value ("SELECT LENGTH(EOR) FROM fuinvoice WHERE racunid=" + key), "36");
        EXPECT_EQ (db->value ("SELECT stevilo FROM hramba WHERE id=" + lot), "540");
        invoiceAId = id;
        printInvoiceA();
    }

    /** The issued invoice printed to a preview file: its totals, its fiscal
        codes and a QR symbol that reads as its fiscal row's data. */
    void printInvoiceA()
    {
        ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
        const auto folder = juce::File::createTempFile ("mostrel-year-print");
        folder.createDirectory();
        auto& settings = SettingsStore::current();
        settings.setValue ("tempfolder", folder.getFullPathName());
        settings.setValue ("resourcespath", juce::File (MOSTREL_RESOURCES_DIR).getFullPathName() + "/");
        DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
        if (MostrelLanguage::getInstance() == nullptr)
            MostrelLanguage::install (std::make_unique<MostrelLanguage>());
        MostrelLanguage::getInstance()->setLanguage (2);
        std::vector<PagedPrint::Placed> placed;
        PagedPrint::setTraceSink ([&placed] (const PagedPrint::Placed& p) { if (p.drawn) placed.push_back (p); });

        MostrelPrintSettings options;
        options.setDefaults ("PrintDialogRacun:tip0");
        options.setValue ("preview", true);
        options.setValue ("printname", "racun");
        options.setValue ("ncopies", 1);
        options.setValue ("dobavnica", 0);
        auto editor = std::make_unique<Racun> (invoiceAId, Racun::storedDocumentMode);
        pump();
        const bool printed = editor->printAction (options);
        PagedPrint::setTraceSink ({});
        DesktopViewer::setOpener ({});
        ASSERT_TRUE (printed) << editor->getErrorMessage();

        // The blocks as the layout numbers them.
        constexpr int totals = 5, fiscalCodes = 8, qrSymbol = 9;
        auto blockOf = [&placed] (int checkpoint) -> const PagedPrint::Placed*
        {
            for (const auto& b : placed)
                if (b.checkpoint == checkpoint)
                    return &b;
            return nullptr;
        };
        const auto key = std::to_string (invoiceAId);
        const auto fiscalRow = db->rows ("SELECT ZOI, EOR, QR FROM fuinvoice WHERE racunid=" + key + " ORDER BY id DESC");
        ASSERT_FALSE (fiscalRow.empty());
        const auto zoi = juce::String (fiscalRow[0][0].value_or ("")), eor = juce::String (fiscalRow[0][1].value_or (""));
        const auto qr = fiscalRow[0][2].value_or ("");
        EXPECT_EQ (qr.size(), 60u);

        const auto* sum = blockOf (totals);
        ASSERT_NE (sum, nullptr);
        for (auto* amount : {"480,00", "105,60", "585,60"})
            EXPECT_TRUE (sum->texts.contains (amount)) << amount << " in " << sum->texts.joinIntoString ("|");
        const auto* codes = blockOf (fiscalCodes);
        ASSERT_NE (codes, nullptr);
        EXPECT_EQ (codes->texts, juce::StringArray (TRANS ("Print_Racun_ZOI") + zoi, TRANS ("Print_Racun_EOR") + eor));

        const auto* symbol = blockOf (qrSymbol);
        ASSERT_NE (symbol, nullptr);
        constexpr int dpi = 288, scale = dpi / 72;
        const auto rendering = GhostscriptPeer::render (myPS::getPreviewFile ("racun"), dpi);
        ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
        ASSERT_GT (rendering.pages.size(), symbol->page);
        const auto box =
            (symbol->area.expanded (8) * scale).getIntersection (rendering.pages[symbol->page].getBounds());
        EXPECT_EQ (ZbarReader::read (rendering.pages[symbol->page].getClippedImage (box)), qr);
        folder.deleteRecursively();
    }

protected:
    std::unique_ptr<LocalFiscalService> service;
    std::unique_ptr<FiscalSettings> fiscal;
    std::unique_ptr<TestDatabase> db;
    Opener opener;
    juce::Component::SafePointer<MostrelWindow> window;
    juce::String errorSeen;
    int companyId = 0, userId = 0, premisesId = 0, gostilnaId = 0, trgovinaId = 0, buyerId = 0, invoiceAId = 0, varietyId = 0, plotId = 0, t1 = 0, t2 = 0;
    std::string wineId, lotId;
};

TEST_F (WineryYear, fromANewDatabaseThroughTheCellarToTheFirstInvoice)
{
    const std::vector<std::pair<const char*, void (WineryYear::*)()>> steps = {
        {"new database", &WineryYear::newDatabase},
        {"company and workstation", &WineryYear::companyAndUser},
        {"partners", &WineryYear::partners},
        {"vineyard and cellar", &WineryYear::cellarAndVineyard},
        {"harvest", &WineryYear::harvest},
        {"transfer", &WineryYear::transfer},
        {"cellar work", &WineryYear::cellarWork},
        {"bottling", &WineryYear::bottling},
        {"invoice A", &WineryYear::invoiceA},
    };

    for (auto& [name, run] : steps)
    {
        SCOPED_TRACE (name);
        (this->*run)();
        if (HasFailure())
            FAIL() << "the year stopped at step \"" << name << "\"";
    }
}
