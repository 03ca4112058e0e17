#pragma once

#include "tests/fiscal/FiscalTestKit.h"
#include "ui/windows/WindowCommand.h"
#include "tests/support/LocalFiscalService.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"

#include "cellar/plan/Posoda.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "ui/windows/Gumbi.h"
#include "ui/windows/MWindow.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <memory>
#include <string>
#include <vector>

/*
    A small winery's year, step by step on one database, every figure worked
    out by hand: a step that goes wrong stops the year there and names itself,
    since every later figure stands on the earlier ones.
*/
namespace year
{
    // The figures of the year.
    inline constexpr const char* companyName = "Vinska klet Breg d.o.o.";
    inline constexpr const char* companyTax = "SI 55667788";
    inline constexpr const char* userTax = "10203044";
    inline constexpr const char* grapesKg = "1000";
    inline constexpr double juiceLitres = 700.0;
    inline constexpr double transferredLitres = 690.0;
    inline constexpr double lossLitres = 10.0;
    inline constexpr int bottles = 600;
    inline constexpr const char* companyAccount = "SI56 0310 0100 0012 385";
    inline constexpr const char* gostilnaAccount = "SI56 0400 0000 0000 011";
    inline constexpr const char* trgovinaAccount = "SI56 0400 0000 0000 022";
    inline constexpr const char* bankBic = "TESTSI2X";

    /** A folder of one step's own files, removed however the step ends. */
    struct TempFolder
    {
        explicit TempFolder (const char* prefix) : folder (juce::File::createTempFile (prefix))
        {
            folder.createDirectory();
        }
        ~TempFolder() { folder.deleteRecursively(); }
        TempFolder (const TempFolder&) = delete;
        TempFolder& operator= (const TempFolder&) = delete;

        const juce::File folder;
    };

    /** The buttons of a window whose captions are cut: those of its bar and
        the screen's own row or column of buttons. */
    inline juce::StringArray cutCaptions (MostrelWindow& window)
    {
        juce::StringArray cut;
        auto check = [&cut] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->isVisible())
                    if (button->getWidth() < button->getBestWidthForHeight (button->getHeight()))
                        cut.add (button->getButtonText() + " " + juce::String (button->getWidth()) + "<"
                                 + juce::String (button->getBestWidthForHeight (button->getHeight())));
        };
        if (auto* bar = window.getButtonBar())
        {
            check (*bar);
            if (auto* screen = window.getWindowAction() != nullptr ? window.getWindowAction()->getComponent() : nullptr)
                check (*screen);
        }
        return cut;
    }

    /** Where windows may stand: the work area the screen session gave the
        window manager (the screen less its panel), else the whole display. */
    inline juce::Rectangle<int> displayArea()
    {
        juce::StringArray sides;
        sides.addTokens (juce::SystemStats::getEnvironmentVariable ("MOSTREL_TEST_WORK_AREA", {}), false);
        sides.removeEmptyStrings();
        if (sides.size() == 4)
            return {sides[0].getIntValue(), sides[1].getIntValue(), sides[2].getIntValue(), sides[3].getIntValue()};
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    /** A window as the user meets it: whole on the display, its captions whole. */
    inline void expectWhole (MostrelWindow* window)
    {
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE (displayArea().contains (window->getBounds()))
            << window->getName() << " " << window->getBounds().toString();
        EXPECT_EQ (cutCaptions (*window).joinIntoString (", "), "") << window->getName();
    }

    inline void clickCommand (MostrelWindow& window, int command)
    {
        auto* bar = window.getButtonBar();
        for (int i = 0; i < bar->getNumButtons(); ++i)
            if (auto* button = bar->getButton (i); button != nullptr && button->getCommandID() == command)
                return bar->buttonClicked (button);
        ADD_FAILURE() << "no button of command " << command;
    }

    inline void clickOk (MostrelWindow& window)
    {
        clickCommand (window, 1);
    }

    /** The opener of an editor window, as the main window is. */
    class Opener : public juce::Component, public MostrelWindowSetup
    {
    public:
        Opener()
        {
            addButton (juce::translate ("Cancel"), WindowCommand::close);
            addButton (juce::translate ("OK"), WindowCommand::ok);
        }

        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            if (auto* w = dynamic_cast<MWindow*> (source))
                exits.push_back (w->getExitValue());
        }

        std::vector<int> exits;
    };
} // namespace year

class WineryYear : public UiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    //==============================================================================
    /** The day of the run less that many days, at noon: every day derives from
        the one reading of the clock the run starts with. */
    juce::Time day (int before) const;
    std::string sqlDate (int before) const { return day (before).formatted ("%Y-%m-%d").toStdString(); }

    const juce::Time started = juce::Time::getCurrentTime();

    /** The rows of a query, their fields joined by ':' and the rows by ' '. */
    std::string text (const std::string& sql);
    int lastId() { return std::stoi (db->value ("SELECT LAST_INSERT_ID()")); }
    static posoda vessel (int id);
    std::string stockOf (int vesselId);
    std::string lastJournal() { return db->value ("SELECT MAX(id) FROM glavna"); }

    template <typename Editor> Editor* open()
    {
        window = MostrelWindow::launchNormal ("editor", Editor::launch(), nullptr, &opener);
        pump();
        return dynamic_cast<Editor*> (window != nullptr ? window->getWindowAction() : nullptr);
    }

    /** Clicks OK in the editor's bar; true when the posting closed the window. */
    bool pressOk();

    /** Gives a partner its street, post office and home country, and its main
        account at the bank of that BIC (none when empty). */
    void giveAddress (int partner, const char* street, const char* house, const char* postCode, const char* postName);
    void giveAccount (int partner, const char* iban, const char* bic);

    /** The id of the general VAT rate of 22 %. */
    std::string vatRate22();

    /** A draft invoice of the day at the workstation's register to the buyer,
        paid by that method, of that many bottles of the lot at the price;
        answers its id. */
    int draftInvoice (int buyer, int paymentMethod, int bottleCount, const char* price);

    /** A document the program issued, with what the test expects of it from
        the date the program stored on it: a year numbers the register's
        documents from 1, so the date of a document issued across the turn of
        a year, not the run's day, says which number it gets. */
    struct Issued
    {
        int id = 0;
        std::string date; ///< as stored, "%Y-%m-%d"
        int year = 0;     ///< of that date
        int number = 0;   ///< one past the documents of its year issued before it

        std::string label() const { return "VK-K1-" + std::to_string (number); }
        std::string reference() const { return "SI00" + std::to_string (year) + std::to_string (number); }
        /** The date as the VAT book's columns give it. */
        std::string bookDate() const { return date.substr (8, 2) + date.substr (5, 2) + date.substr (0, 4); }
    };

    /** Takes the document as issued from its stored date; the later steps
        expect it as answered. */
    Issued issued (int id);
    const Issued& issuedOf (int id) const;

public:
    // The steps, in the order of the year.
    void newDatabase();
    void companyAndUser();
    void addCompanyInItsForm();
    void chooseCurrentUser();
    void registerPremises();
    void premisesRefusedWithoutTheSoftwareSupplier();
    void softwareSupplierOnTheSettingsPage();
    void partners();
    void cellarAndVineyard();
    void addPlotFromThePicker (ParcelaButtonPropertyComponent& picker);
    void harvest();
    void transfer();
    void cellarWork();
    void bottling();
    void invoiceA();
    void printInvoiceA();
    void receiptR();
    void eInvoiceE();
    void wineStock();
    void vatBook();
    void bankStatement();
    void backupAndRestore();

    // The report checks, again on any database that holds the year.
    void checkWineStock();
    void checkVatBook (bool withExport);

protected:
    std::unique_ptr<LocalFiscalService> service;
    std::unique_ptr<FiscalSettings> fiscal;
    std::unique_ptr<TestDatabase> db;
    year::Opener opener;
    juce::Component::SafePointer<MostrelWindow> window;
    juce::String errorSeen;
    int companyId = 0, userId = 0, premisesId = 0, gostilnaId = 0, trgovinaId = 0, buyerId = 0;
    int varietyId = 0, plotId = 0, t1 = 0, t2 = 0;
    int invoiceAId = 0, receiptRId = 0, invoiceEId = 0;
    std::vector<Issued> issuedDocuments; ///< in the order of their issue
    std::string wineId, lotId;
};
