/*
 * Drives the company settings page through its own controls and checks what reaches SettingsStore,
 * the database-backed company record and the printed output. The tests share one pattern: put
 * known values in the store or database, open the page with showTab or build it directly, operate
 * a row, pump the message loop, then read the store back. Settings and the current company are
 * application-wide state, so each test sets or removes the keys it relies on before the page is
 * built. Several tests go on to reopen the settings or run a StartUp function, to show that a
 * later start arrives at the same values as the page did.
 */
#include "PagesFixture.h"

#include "app/MainContentComponent.h"
#include "app/StartUp.h"
#include "app/pages/PropertiesMostrel2.h"
#include "app/pages/UporabnikButtonPropertyComponent.h"
#include "bank/BankSettingKeys.h"
#include "cellar/CellarSettingKeys.h"
#include "data/system/MostrelPaths.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "data/settings/DataSettingKeys.h"
#include "fiscal/FiscalSettingKeys.h"
#include "invoices/PagedPrint.h"
#include "invoices/Racun.h"
#include "print/DesktopViewer.h"
#include "print/PrintSettingKeys.h"
#include "tests/support/TestDocument.h"
#include "ui/printdialog/MostrelPrintSettings.h"
#include "invoices/InvoiceSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "partners/PregledBazeStranka.h"
#include "partners/StrankaValButton.h"
#include "tests/ui/RecordingTarget.h"
#include "ui/UiSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelSliderPropertyComponent.h"
#include "ui/forms/MostrelText2PropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{

    // Finds the first row of the given type whose name is the translated key, or nullptr. The type
    // matters as much as the caption: "racun_opomba_domaci" names both a flag row and a note row,
    // and only Row tells them apart.
    template <typename Row> Row* captioned (MostrelPropertyPanel& panel, const char* key)
    {
        for (auto* row : PagesTest::rowsOnPanel<Row> (panel))
            if (row->getName() == juce::translate (key))
                return row;
        return nullptr;
    }

    // Types the way a user would: opens the label's inline editor, replaces its whole content and
    // closes it. The result is what the label holds afterwards, not what was typed, so a length
    // limit on the row shows in it. An empty result can also mean that the row has no label or
    // that no editor opened.
    juce::String typeInto (juce::PropertyComponent& row, const juce::String& typed)
    {
        auto* label = PagesTest::childOf<juce::Label> (row);
        if (label == nullptr)
            return {};
        label->showEditor();
        auto* editor = label->getCurrentTextEditor();
        if (editor == nullptr)
            return {};
        editor->selectAll();
        editor->insertTextAtCaret (typed);
        // False keeps the typed text; true would discard it and leave the label unchanged.
        label->hideEditor (false);
        return label->getText();
    }

    // Every text the page shows in clear: labels and editors that mask nothing.
    juce::StringArray clearTexts (juce::Component& c)
    {
        juce::StringArray texts;
        for (auto* child : c.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child))
                texts.add (label->getText());
            // A password character of 0 means the editor draws its text as it is. Masked editors
            // are passed over here, but their children are still visited below.
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                if (editor->getPasswordCharacter() == 0)
                    texts.add (editor->getText());
            if (auto* button = dynamic_cast<juce::Button*> (child))
                texts.add (button->getButtonText());
            texts.addArray (clearTexts (*child));
        }
        return texts;
    }
} // namespace

//==============================================================================
TEST_F (PagesTest, thePageHoldsItsRowsInItsSectionsAndBuildingItWritesNothing)
{
    SettingsStore::current().setValue (UiSettingKeys::headerseparator, 2.5);
    SettingsStore::current().setValue (InvoiceSettingKeys::bOpombaDomaciPodpis, 1);
    SettingsStore::current().setValue (InvoiceSettingKeys::bOpombaTujiPodpis, 0);
    SettingsStore::current().setValue (InvoiceSettingKeys::bFiksnaOpomba, "Fiksna");
    SettingsStore::current().setValue (UiSettingKeys::bDrugo, "Noga");
    // These keys must be absent before the page is built, so that a row which writes back a
    // default for an empty setting is caught by the containsKey check further down.
    const SettingKey missing[] = {InvoiceSettingKeys::bOpombaDomaci, InvoiceSettingKeys::bOpombaTuji,
                                  FiscalSettingKeys::p12File, BankSettingKeys::ajpesUsername,
                                  FiscalSettingKeys::eracunPassword};
    for (const auto& key : missing)
        SettingsStore::current().removeValue (key);

    // The main window's own pages store their choices, and the window its
    // place, as they settle (under a window manager a while after it maps).
    showTab (1);
    // One save is not enough, because a late window event can make the store dirty again. A round
    // ends the wait only if the store is still clean after a save and a second pump; after 30
    // rounds the assertion below decides.
    for (int turn = 0; turn < 30; ++turn)
    {
        pump (100);
        ASSERT_TRUE (SettingsStore::current().saveIfNeeded());
        pump (100);
        if (!SettingsStore::current().needsToBeSaved())
            break;
    }
    ASSERT_FALSE (SettingsStore::current().needsToBeSaved());

    // A second page, built directly instead of through showTab, so that little else happens
    // between the clean store asserted above and the check that follows.
    PropertiesMostrel2 page (mainContent());
    page.setSize (900, 700);
    pump (100);
    // The store was clean just before, so a value changed while the page was built or laid out
    // would show here as unsaved.
    EXPECT_FALSE (SettingsStore::current().needsToBeSaved());
    for (const auto& key : missing)
        EXPECT_FALSE (SettingsStore::current().containsKey (key)) << key << " stays missing until the user sets it";

    juce::StringArray titles;
    for (auto& key : PropertiesMostrel2::getSectionKeys())
        titles.add (juce::translate (key));
    EXPECT_EQ (page.getPanel().getSectionNames(), titles);
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_FALSE (page.getPanel().isSectionOpen (i)) << i;

    // The holder's first section is not one of the titled ones: it is open, while the loop above
    // found each titled section closed. Indexes into getSectionNames and into the holder's
    // sections therefore do not match.
    auto* first = page.getPanel().getHolder().sections.getFirst();
    ASSERT_EQ (first->getNumProperties(), 3);
    EXPECT_NE (dynamic_cast<UporabnikButtonPropertyComponent*> (first->getProperty (0)), nullptr);
    EXPECT_TRUE (first->isOpen());

    auto* slider = rowsOnPanel<MostrelSliderPropertyComponent> (page.getPanel()).getFirst();
    ASSERT_NE (slider, nullptr);
    EXPECT_DOUBLE_EQ (slider->getValue(), 2.5);
    // Rows come in page order, so flags[0] is the domestic note flag stored as 1 above and
    // flags[1] the foreign one stored as 0.
    auto flags = rowsOnPanel<MostrelBooleanPropertyComponent> (page.getPanel());
    ASSERT_EQ (flags.size(), 2);
    EXPECT_TRUE (flags[0]->getState());
    EXPECT_FALSE (flags[1]->getState());
}

// No save and no closing of the page stands between a change and its check: after each change the
// message loop is pumped and the store must already hold the new value.
TEST_F (PagesTest, theDocumentTextsAreStoredAsTheyChange)
{
    SettingsStore::current().setValue (UiSettingKeys::headerseparator, 2.5);
    showTab (2);
    auto& panel = companyPage().getPanel();

    // The header separator: 0 to 5 in steps of 0.1; 0 leaves it out of the page header.
    auto* row = rowsOnPanel<MostrelSliderPropertyComponent> (panel).getFirst();
    ASSERT_NE (row, nullptr);
    auto* slider = childOf<juce::Slider> (*row);
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->getMinimum(), 0.0);
    EXPECT_EQ (slider->getMaximum(), 5.0);
    EXPECT_DOUBLE_EQ (slider->getInterval(), 0.1);

    // Prints a page header onto a recording target and counts its "rect" calls, which stand for
    // the separator. It also checks the stored value first; the fallback of -1.0 lies outside the
    // slider's range, so a missing key cannot pass for a stored 0.
    const auto separatorsPrinted = [] (double shouldBe)
    {
        std::vector<juce::String> calls;
        RecordingTarget page (calls);
        auto area = page.getPageArea (true);
        juce::Font font;
        EXPECT_TRUE (myPrint::printHeader (&page, &page, font, area, &page));
        EXPECT_DOUBLE_EQ (SettingsStore::current().getDoubleValue (UiSettingKeys::headerseparator, -1.0), shouldBe);
        return std::count (calls.begin(), calls.end(), juce::String ("rect"));
    };
    // The store starts at 2.5, so the first 0 is a real change and must print no rectangle; 1.5
    // prints one, and going back to 0 must remove it again. The key has to exist even at 0, which
    // is stored as a value and not treated as unset.
    for (auto [set, rects] : {std::pair<double, long>{0.0, 0}, {1.5, 1}, {0.0, 0}})
    {
        // The synchronous notification runs the slider's listeners inside this call, as a drag by
        // the user would reach them.
        slider->setValue (set, juce::sendNotificationSync);
        pump();
        EXPECT_TRUE (SettingsStore::current().containsKey (UiSettingKeys::headerseparator));
        EXPECT_EQ (separatorsPrinted (set), rects) << set;
    }

    // The two note flags: 1 on, 0 off.
    struct Flag
    {
        const char* label;
        SettingKey key;
    };
    const auto flags = rowsOnPanel<MostrelBooleanPropertyComponent> (panel);
    ASSERT_EQ (flags.size(), 2);
    const Flag expectedFlags[] = {{"racun_opomba_domaci", InvoiceSettingKeys::bOpombaDomaciPodpis},
                                  {"racun_opomba_tuji", InvoiceSettingKeys::bOpombaTujiPodpis}};
    for (int i = 0; i < 2; ++i)
    {
        auto& f = expectedFlags[i];
        EXPECT_EQ (flags[i]->getName(), juce::translate (f.label));
        // Both directions are tried, so at least one step changes the flag whatever state it began
        // in. The off state is stored as "0", not as a missing key.
        for (auto on : {true, false})
        {
            flags[i]->setState (on);
            pump();
            EXPECT_EQ (SettingsStore::current().getValue (f.key), on ? "1" : "0") << f.key;
        }
    }

    // The four notes take 2000 characters each.
    struct Note
    {
        const char* label;
        SettingKey key;
    };
    const Note notes[] = {{"racun_fiksna_opomba", InvoiceSettingKeys::bFiksnaOpomba},
                          {"racun_opomba_domaci", InvoiceSettingKeys::bOpombaDomaci},
                          {"racun_opomba_tuji", InvoiceSettingKeys::bOpombaTuji},
                          {"drugo_footer", UiSettingKeys::bDrugo}};
    const auto typed = juce::String::repeatedString ("vino ", 420); // 2100 characters
    for (auto& n : notes)
    {
        auto* row = captioned<MostrelTextPropertyComponent> (panel, n.label);
        ASSERT_NE (row, nullptr) << n.label;
        // Of the 2100 characters typed the last 100 must be dropped. The 2000 kept are exactly 400
        // repeats of "vino " and end in a space, so a row that trimmed its text would give 1999
        // and fail.
        EXPECT_EQ (typeInto (*row, typed).length(), 2000) << n.label;
        pump();
        EXPECT_EQ (SettingsStore::current().getValue (n.key), typed.substring (0, 2000)) << n.key;
    }
}

//==============================================================================
TEST_F (PagesTest, aCompanyChosenOnThePageIsTheCompanyAtOnceAndAtTheNextStart)
{
    const int first = addOwnPartner ("Klet Prva", "SI11111111", true);
    const int second = addOwnPartner ("Klet Druga", "SI22222222", false);
    // The account must be inserted before the partner is updated, because the update links the
    // partner to the highest iban id, which is the row just added. It gives the second company an
    // account to compare after the restart.
    db.exec ("INSERT INTO iban(stranka,banka,iban,active) VALUES(" + std::to_string (second)
             + ",1,'SI56191000000123438',1)");
    db.exec ("UPDATE stranka SET iban=(SELECT MAX(id) FROM iban) WHERE id=" + std::to_string (second));
    {
        SQLtoXml data;
        // The first company is made current both in memory here and in the settings below, so
        // finding the second one later in either place can only be the result of the pick.
        CompanyRecord::setPodjetje (CompanyRecord::load (data, first));
    }
    SettingsStore::current().setValue (UpgradeSettingKeys::bPodjetje, first);

    showTab (2);
    auto* row = rowsOnPanel<StrankaValButton> (companyPage().getPanel()).getFirst();
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getName(), juce::translate ("podjetje"));
    {
        SQLtoXml data;
        EXPECT_EQ (row->getText(), PregledBazeStranka::getStrankaDetails (&data, first).getText (0))
            << "the row shows the application's company";
    }

    row->buttonClicked();
    pump();
    ASSERT_TRUE (chooseInList (row->childWindow.get(), second));
    pump();

    const auto& company = CompanyRecord::getPodjetje();
    EXPECT_EQ (company.id, second);
    EXPECT_EQ (company.facts.ime, "Klet Druga");
    // The partner was entered with "SI22222222"; the company's facts carry the number without the
    // country prefix.
    EXPECT_EQ (company.facts.davcna, "22222222");
    EXPECT_EQ (SettingsStore::current().getIntValue (UpgradeSettingKeys::bPodjetje), second);
    EXPECT_EQ (companyPage().getStranka (1).id, second);
    EXPECT_TRUE (myPrint::getFooterText (1, 1, false).startsWith ("Klet Druga d.o.o.\n"))
        << "printed pages show the new company";

    // The next start reads the same company from the settings.
    const auto now = company;
    sandbox.reopen();
    SQLtoXml data;
    const auto next = StartUp::loadCompany (data);
    EXPECT_EQ (next.id, second);
    for (auto [chosen, loaded] : {std::pair (now.facts.ime, next.facts.ime),
                                  {now.facts.dolgoime, next.facts.dolgoime},
                                  {now.facts.naslov, next.facts.naslov},
                                  {now.facts.posta, next.facts.posta},
                                  {now.facts.drzavaDolgo, next.facts.drzavaDolgo},
                                  {now.facts.davcna, next.facts.davcna},
                                  {now.facts.iban, next.facts.iban}})
        EXPECT_EQ (chosen, loaded);
    EXPECT_EQ (now.facts.tipdavka, next.facts.tipdavka);
}

// The row is used twice: first its list is closed without a choice, which must leave the store and
// the button text alone, then a user is picked. The last part repeats the work of a start from the
// id alone and expects the same stored values.
TEST_F (PagesTest, aUserChosenOnThePageIsStoredWithItsTaxNumberAndNamesTheWindow)
{
    addOwnPartner ("Klet Prva", "SI11111111", true);
    const int user = addOwnPartner ("Ana Novak", "SI87654321", false);
    SettingsStore::current().removeValue (CellarSettingKeys::uporabnik);
    showTab (2);
    // Gives the window a known plain name, to which the pick must add the user in brackets.
    mainWindow().setName ("Mostrel");

    auto* row = rowsOnPanel<UporabnikButtonPropertyComponent> (companyPage().getPanel()).getFirst();
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getButtonText(), juce::translate ("Click to select..."));

    // Closed without a choice: nothing is written.
    row->getButton()->triggerClick();
    pump();
    ASSERT_NE (dynamic_cast<PregledBazeStranka*> (row->childWindow->getWindowAction()), nullptr);
    click (row->childWindow.get(), 0);
    pump();
    EXPECT_EQ (row->childWindow.get(), nullptr);
    EXPECT_FALSE (SettingsStore::current().containsKey (CellarSettingKeys::uporabnik));
    EXPECT_EQ (row->getButtonText(), juce::translate ("Click to select..."));

    row->getButton()->triggerClick();
    pump();
    ASSERT_TRUE (chooseInList (row->childWindow.get(), user));
    pump();
    EXPECT_EQ (SettingsStore::current().getIntValue (PartnerSettingKeys::uporabnikId), user);
    EXPECT_EQ (SettingsStore::current().getValue (CellarSettingKeys::uporabnik), "Ana Novak");
    EXPECT_EQ (SettingsStore::current().getValue (PartnerSettingKeys::uporabnikTax), "87654321");
    EXPECT_EQ (SettingsStore::current().getValue (UiSettingKeys::uporabnikdolgoime), "Ana Novak d.o.o.")
        << "the name the invoice, the receipt and the reminder print as their issuer";
    EXPECT_EQ (row->getButtonText(), "Ana Novak");
    EXPECT_EQ (row->childWindow.get(), nullptr);
    EXPECT_EQ (mainWindow().getName(), "Mostrel (Ana Novak)");

    // What the pick stored is what the next start stores.
    const SettingKey keys[] = {PartnerSettingKeys::uporabnikId, CellarSettingKeys::uporabnik,
                               UiSettingKeys::uporabnikdolgoime, PartnerSettingKeys::uporabnikTax};
    juce::StringArray picked;
    for (const auto& key : keys)
        picked.add (SettingsStore::current().getValue (key));
    // Only the id is kept. With the other three keys gone, their values can match the picked ones
    // only if selectUser works them out again from that id.
    for (const auto& key : keys)
        if (key != PartnerSettingKeys::uporabnikId)
            SettingsStore::current().removeValue (key);
    SQLtoXml data;
    StartUp::selectUser (data);
    for (int i = 0; i < (int) std::size (keys); ++i)
        EXPECT_EQ (SettingsStore::current().getValue (keys[i]), picked[i]) << keys[i];
}

// On a new database the first invoice printed after the pick names the
// picked user as its issuer, without a start in between.
TEST_F (PagesTest, theFirstInvoicePrintedAfterThePickNamesThePickedUser)
{
    const int user = addOwnPartner ("Ana Novak", "SI87654321", false);
    // All four user keys are removed, so the issuer name found on the invoice has to come from the
    // pick made below and not from an earlier value.
    for (const auto& key : {PartnerSettingKeys::uporabnikId, CellarSettingKeys::uporabnik,
                            UiSettingKeys::uporabnikdolgoime, PartnerSettingKeys::uporabnikTax})
        SettingsStore::current().removeValue (key);
    showTab (2);
    auto* row = rowsOnPanel<UporabnikButtonPropertyComponent> (companyPage().getPanel()).getFirst();
    ASSERT_NE (row, nullptr);
    row->getButton()->triggerClick();
    pump();
    ASSERT_TRUE (chooseInList (row->childWindow.get(), user));
    pump();

    const int buyer = addOwnPartner ("Kupec", "SI11111111", true);
    const int id = TestDocument (db).tip (0).status (30).oznaka ("PP1-B1-1").kupecracun (buyer).insert();
    TestDocument::Line (db, id).tip (5).artikel (1).ident ("x").opis ("Rebula").kolicina ("1").cena ("10").insert();

    auto& settings = SettingsStore::current();
    const auto temp = juce::File::createTempFile ("mostrel-issuer");
    // createTempFile only chooses an unused name and creates nothing, so the name is free to
    // become a folder.
    temp.createDirectory();
    settings.setValue (PrintSettingKeys::tempfolder, temp.getFullPathName());
    // getFullPathName leaves off a trailing separator, so it is added here.
    settings.setValue (DataSettingKeys::resourcespath, juce::File (MOSTREL_RESOURCES_DIR).getFullPathName() + "/");
    // Reports success without starting a viewer. The opener and the trace sink outlive the test
    // unless they are reset, which is done after printing.
    DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
    juce::StringArray issuer;
    PagedPrint::setTraceSink (
        [&issuer] (const PagedPrint::Placed& p)
        {
            // The issuer's block is the invoice's last.
            if (p.drawn && p.texts.size() == 2 && p.texts[0].endsWith (TRANS ("Print_Racun_issued_by")))
                issuer = p.texts;
        });
    MostrelPrintSettings options;
    options.setDefaults ("PrintDialogRacun:tip0");
    options.setValue ("preview", true);
    options.setValue ("printname", "racun");
    options.setValue ("ncopies", 1);
    options.setValue ("dobavnica", 0);
    {
        // The scope destroys the editor before the hooks are reset and the temporary folder is
        // deleted.
        Racun editor (id, Racun::storedDocumentMode);
        pump();
        // EXPECT and not ASSERT: an ASSERT would leave the test here and skip the resets below,
        // and the sink holds a reference to the local issuer array.
        EXPECT_TRUE (editor.printAction (options)) << editor.getErrorMessage();
    }
    PagedPrint::setTraceSink ({});
    DesktopViewer::setOpener ({});
    temp.deleteRecursively();
    ASSERT_EQ (issuer.size(), 2);
    EXPECT_EQ (issuer[1], "Ana Novak d.o.o.");
}

//==============================================================================
TEST_F (PagesTest, passwordsAreShownMaskedStoredProtectedAndNeverLogged)
{
    // The passwords are distinct, and none is contained in another, so each text search below
    // points to one password only.
    const juce::String oldFurs ("Staro-Geslo-FURS-1"), oldAjpes ("Staro-Geslo-AJPES-2");

    // An older version kept two of the passwords in clear.
    SettingsStore::current().setValue (BankSettingKeys::ajpesUsername, "klet");
    // The store is taken out while its file is edited by hand, as a live one could write its own
    // content over the edit.
    SettingsStore::install (nullptr);
    const auto file = MostrelPaths::settingsFile();
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    for (auto& [key, clear] : {std::pair (FiscalSettingKeys::fursPassword.getText(), oldFurs),
                               {BankSettingKeys::ajpesPassword.getText(), oldAjpes}})
    {
        // This is the layout of a JUCE properties file: a VALUE element with the key in "name" and
        // the content in "val".
        auto* value = xml->createNewChildElement ("VALUE");
        value->setAttribute ("name", key);
        value->setAttribute ("val", clear);
    }
    ASSERT_TRUE (xml->writeTo (file));
    // Proves the starting point. Without it, the later checks that the file no longer holds the
    // password could pass because it was never there.
    ASSERT_TRUE (file.loadFileAsString().contains (oldFurs));

    sandbox.reopen();
    // Reopening must do two things at once: the store still returns the old passwords as typed,
    // while the file has already been rewritten without them in clear.
    EXPECT_EQ (SettingsStore::current().getValue (FiscalSettingKeys::fursPassword), oldFurs);
    EXPECT_EQ (SettingsStore::current().getValue (BankSettingKeys::ajpesPassword), oldAjpes);
    EXPECT_FALSE (sandbox.readFileText().contains (oldFurs));
    EXPECT_FALSE (sandbox.readFileText().contains (oldAjpes));

    showTab (2);
    auto& page = companyPage();
    std::map<juce::String, MostrelText2PropertyComponent::MaskedText*> masked;
    for (auto* row : rowsOnPanel<MostrelText2PropertyComponent> (page.getPanel()))
    {
        // The key's ending decides: a row is secret exactly when its key ends in "password". Rows
        // with a masked inner component are collected by key for the checks below.
        EXPECT_EQ (row->isSecret(), row->getKey().getText().endsWith ("password")) << row->getKey();
        if (auto* m = dynamic_cast<MostrelText2PropertyComponent::MaskedText*> (row->getInnerComponent()))
            masked[row->getKey().getText()] = m;
    }
    ASSERT_EQ (masked.size(), 3u);
    for (auto& [key, m] : masked)
    {
        EXPECT_EQ (m->getName(), juce::translate ("Password"));
        EXPECT_EQ (m->editor.getPasswordCharacter(), (juce::juce_wchar) 0x2022) << key;
    }
    // getText returns the real content whatever is drawn, so this shows that the stored password
    // was loaded behind the mask.
    EXPECT_EQ (masked[FiscalSettingKeys::fursPassword.getText()]->editor.getText(), oldFurs);
    for (auto& text : clearTexts (page))
    {
        EXPECT_FALSE (text.contains (oldFurs));
        EXPECT_FALSE (text.contains (oldAjpes));
    }

    // A new password typed and confirmed with Return.
    const juce::String newFurs ("Novo-Geslo-FURS-3");
    auto& editor = masked[FiscalSettingKeys::fursPassword.getText()]->editor;
    // False sends no change notification, so the Return key below is what makes the row store the
    // text.
    editor.setText (newFurs, false);
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump();
    EXPECT_EQ (SettingsStore::current().getValue (FiscalSettingKeys::fursPassword), newFurs);
    // Forces the new password out to the file; otherwise the next check would read a file written
    // before the change.
    ASSERT_TRUE (SettingsStore::current().saveIfNeeded());
    EXPECT_FALSE (sandbox.readFileText().contains (newFurs));
    EXPECT_TRUE (log.contains ("value for furs_password set to")) << "the change is logged, its value is not";

    // The whole log is searched, so this also covers the reopening with the old passwords and the
    // building of the page, not only the last change.
    for (auto& secret : {oldFurs, oldAjpes, newFurs})
        EXPECT_FALSE (log.getText().contains (secret)) << secret;
}
