/*
 * Gives the register tests a QRacun whose inner state they can read, and a fixture that starts
 * every test from the same settings. Register only adds accessors and makes inherited members
 * public, so its behaviour is that of QRacun. The register reads its buttons, buyer and recipient
 * from the settings when it opens, so a test stores what it needs first and calls openRegister
 * afterwards. Preview files go to a folder made for the test, and the opener set here records them
 * instead of showing them.
 */
#pragma once

#include "tests/invoices/IssueFixture.h"

#include "data/settings/MostrelLanguage.h"
#include "invoices/InvoiceSettingKeys.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "invoices/documents/QRacun.h"
#include "print/DesktopViewer.h"
#include "print/PrintSettingKeys.h"
#include "print/myPOS.h"
#include "ui/UiSettingKeys.h"

/** The cash register with its state in reach of the tests. */
class Register : public QRacun
{
public:
    PregledBazePostavka& grid() const { return *tableitems; }
    racun& record() { return head; }
    /* The element is dereferenced at once, so i must lie between 0 and buttonCount() - 1. */
    QButton& button (int i) const { return *qbuttons[i]; }
    int buttonCount() const { return qbuttons.size(); }
    juce::Component& holder() const { return *qaviewport->getViewedComponent(); }
    juce::Viewport& viewport() const { return *qaviewport; }
    juce::Component& headRows() const { return *headPanel; }

    /** The toolbox's command slot of a command. */
    int slotOf (int command) const { return toolboxCommands.indexOf (command); }
    /* Puts a window of the test's own where a command's window would be, without running the
       command. */
    void putInSlot (int slot, MWindow* child) { setCommandWindow (slot, child); }

    using QRacun::besedilo;
    using QRacun::finalText;
    using QRacun::kupec;
    using QRacun::kupecValue;
    using QRacun::nacindostaveValue;
    using QRacun::nacinplacilaValue;
    using QRacun::popustValue;
    using QRacun::prejemnik;
    using QRacun::vsotaDDVText;
    using QRacun::vsotaText;
};

/** The issuing fixture with the "QRacun:" keys cleared, the Slovenian
    texts, and a preview folder of the test's own that nothing opens. */
class QuickRegisterTest : public Issuing
{
protected:
    void SetUp() override
    {
        Issuing::SetUp();
        auto& settings = SettingsStore::current();
        /* A closing register writes its type, methods, buyer, recipient and number back, so
           without this one test's sale would set the start of the next. */
        for (const auto& key :
             {DocumentSettingKeys::nqbuttons, DocumentSettingKeys::qRacunKupec, DocumentSettingKeys::qRacunDostava,
              DocumentSettingKeys::qRacunTip, DocumentSettingKeys::qRacunNacinplacila,
              DocumentSettingKeys::qRacunNacindostave, DocumentSettingKeys::qRacunZaporedna,
              InvoiceSettingKeys::metodaObracuna, UiSettingKeys::uporabnikdolgoime, InvoiceSettingKeys::bOpombaDomaci,
              InvoiceSettingKeys::bOpombaTuji, InvoiceSettingKeys::bFiksnaOpomba,
              InvoiceSettingKeys::bOpombaDomaciPodpis, InvoiceSettingKeys::bOpombaTujiPodpis})
            settings.removeValue (key);
        /* Clears QButton:0 to QButton:24, which is more than the 20 buttons the tests in
           QuickRegisterTest.cpp ask for. */
        for (int i = 0; i < 25; ++i)
            settings.removeValue (SettingKey::composed ("QRacun", "QButton:" + juce::String (i)));

        /* createTempFile only picks an unused name, so the folder still has to be created. */
        folder = juce::File::createTempFile ("mostrel-receipt");
        folder.createDirectory();
        settings.setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
        /* The opener captures this and must not outlive the fixture, which is why TearDown
           replaces it with an empty one. */
        DesktopViewer::setOpener (
            [this] (const juce::File& file)
            {
                opened.add (file);
                return juce::Result::ok();
            });
        /* The language object is shared by the whole program: it is installed once, but the
           language is chosen anew for each test. */
        if (MostrelLanguage::getInstance() == nullptr)
            MostrelLanguage::install (std::make_unique<MostrelLanguage>());
        MostrelLanguage::getInstance()->setLanguage (2);
    }

    void TearDown() override
    {
        DesktopViewer::setOpener ({});
        folder.deleteRecursively();
        Issuing::TearDown();
    }

    static std::unique_ptr<Register> openRegister()
    {
        /* pump() delivers what the constructor posted, so tests see a settled screen. */
        auto screen = std::make_unique<Register>();
        pump();
        return screen;
    }

    /** A "DATA" element of free lines (kind 5, article 1), each given as
        name, quantity, price and VAT rate id. */
    static juce::String lines (std::initializer_list<std::tuple<const char*, const char*, const char*, int>> rows)
    {
        juce::XmlElement data ("DATA");
        for (auto [name, kolicina, cena, ddv] : rows)
        {
            auto* row = data.createNewChildElement ("ITEM");
            row->setAttribute ("artikel", 1);
            row->setAttribute ("atip", 5);
            row->setAttribute ("Ident", "x");
            row->setAttribute ("Naziv", name);
            row->setAttribute ("Kolicina", kolicina);
            row->setAttribute ("Cena", cena);
            row->setAttribute ("R", "0");
            row->setAttribute ("ddvid", ddv);
            /* Rate id 7 is written as 22 percent and any other id as 9.5. */
            row->setAttribute ("DDV", ddv == 7 ? "22" : "9.5");
        }
        /* Without the header the text starts at the DATA element. */
        return data.toString (juce::XmlElement::TextFormat().withoutHeader());
    }

    static std::string fileBytes (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        /* The length is passed along, so a zero byte does not end the string early. */
        return std::string ((const char*) bytes.getData(), bytes.getSize());
    }

    /** The preview file's text read back from Windows-1250. */
    static juce::String fileText (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        juce::String text;
        for (size_t i = 0; i < bytes.getSize(); ++i)
        {
            /* The six bytes below are c, s and z with caron, small and capital, whose Windows-1250
               codes differ from Unicode. Any other byte is taken as the code point of the same
               number, as holds for ASCII. */
            const auto b = (juce::uint8) bytes[i];
            if (b == 0xe8)
                text << juce::String::charToString (0x10d);
            else if (b == 0x9a)
                text << juce::String::charToString (0x161);
            else if (b == 0x9e)
                text << juce::String::charToString (0x17e);
            else if (b == 0xc8)
                text << juce::String::charToString (0x10c);
            else if (b == 0x8a)
                text << juce::String::charToString (0x160);
            else if (b == 0x8e)
                text << juce::String::charToString (0x17d);
            else
                text << juce::String::charToString ((juce::juce_wchar) b);
        }
        return text;
    }

    juce::File folder;
    /* The files passed to the viewer, in the order they came. */
    juce::Array<juce::File> opened;
};
