/*
 * Shows the settings page for the company, the premises and cash register, the invoice texts, and
 * the certificates and logins of outside services. addRows builds all rows once: some are given a
 * setting key, while the notes, flags and separator are bound to Value members whose changes come
 * back through valueChanged and are written to SettingsStore. Choices of company and premises
 * arrive through setStrankaIDN and setProstorIDN, which write the settings themselves. A change of
 * premises can drop the stored register, so the page keeps a pointer to that row to refresh it.
 */
#include "PropertiesMostrel2.h"

#include "UporabnikButtonPropertyComponent.h"

#include "app/MainContentComponent.h"
#include "app/MostrelApplication.h"
#include "bank/BankSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "fiscal/FiscalSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "records/CompanyRecord.h"
#include "app/SVGFilenameButtonPropertyComponent.h"
#include "ui/UiSettingKeys.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/BlagajnaButtonPropertyComponent.h"
#include "fiscal/PoslovniprostorButtonPropertyComponent.h"
#include "partners/StrankaValButton.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelPathPropertyComponent.h"
#include "ui/forms/MostrelSliderPropertyComponent.h"
#include "ui/forms/MostrelText2PropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    constexpr int noteLength = 2000;
    constexpr float fileButtonShare = 0.1f;

    // Whether the register belongs to the premises: the check start-up makes
    // before it takes the register of the settings.
    juce::String registerOfPremisesQuery (int registerId, int premisesId)
    {
        return "SELECT id FROM blagajna WHERE id=" + juce::String (registerId)
               + " AND prostor=" + juce::String (premisesId);
    }

    bool registerBelongsTo (int registerId, int premisesId)
    {
        // setProstorIDN reads a missing register setting as 0, so ids below 1 are answered without
        // a query.
        if (registerId < 1 || premisesId < 1)
            return false;
        SQLtoXml data;
        // The query must give back the very id asked for, and isOk is read after it so that a
        // failed query counts as no.
        return data.sqlQueryOneInt (registerOfPremisesQuery (registerId, premisesId)) == registerId && data.isOk();
    }

    // The application keeps the company as the facts printed pages show; the
    // company row shows a partner record. Both carry the same columns of the
    // partner query.
    stranka partnerOf (const CompanyRecord& company)
    {
        stranka s;
        const auto& f = company.facts;
        s.id = company.id;
        s.ime = f.ime;
        s.dolgoime = f.dolgoime;
        s.naslov = f.naslov;
        s.posta = f.posta;
        s.DrzavaDolgo = f.drzavaDolgo;
        s.naselje = f.naselje;
        s.email = f.email;
        s.web = f.web;
        s.telefon = f.telefon;
        s.telefon2 = f.telefon2;
        s.faks = f.faks;
        s.mobi = f.mobi;
        s.maticna = f.maticna;
        s.davcna = f.davcna;
        // Any value other than 0 becomes true, and companyOf writes true back as 1.
        s.tipdavka = f.tipdavka != 0;
        s.IBAN = f.iban;
        s.swift = f.swift;
        return s;
    }

    // The way back from partnerOf. The two lists must stay in step: a field left out here would be
    // missing from the company once a partner is chosen. It is not an exact mirror, as davcna
    // comes through getDavcna and the IBAN through groupIban.
    CompanyRecord companyOf (const stranka& s)
    {
        CompanyRecord company;
        company.id = s.id;
        auto& f = company.facts;
        f.ime = s.ime;
        f.dolgoime = s.dolgoime;
        f.naslov = s.naslov;
        f.posta = s.posta;
        f.drzavaDolgo = s.DrzavaDolgo;
        f.naselje = s.naselje;
        f.email = s.email;
        f.web = s.web;
        f.telefon = s.telefon;
        f.telefon2 = s.telefon2;
        f.faks = s.faks;
        f.mobi = s.mobi;
        f.maticna = s.maticna;
        f.tipdavka = s.tipdavka ? 1 : 0;
        f.davcna = s.getDavcna();
        f.iban = CompanyRecord::groupIban (s.IBAN);
        f.swift = s.swift;
        return company;
    }

    // The label comes as an untranslated key and is translated here; the call sites only mark it
    // with NEEDS_TRANS. The new row belongs to nobody until it is given to the panel, which
    // deletes it.
    juce::PropertyComponent* note (juce::Value& value, const char* label)
    {
        return new MostrelTextPropertyComponent (value, juce::translate (label), noteLength, true);
    }

    juce::PropertyComponent* password (const SettingKey& key)
    {
        return new MostrelText2PropertyComponent (key, TRANS ("Password"), true);
    }
} // namespace

const juce::StringArray& PropertiesMostrel2::getSectionKeys()
{
    // The keys stay untranslated. addRows picks them by position, so the order is fixed: 0 for the
    // documents, 1 for FURS, 2 for AJPES, 3 for eracun.
    static const juce::StringArray keys{NEEDS_TRANS ("Podatki za racun"), NEEDS_TRANS ("FURS data"),
                                        NEEDS_TRANS ("AJPES data"), NEEDS_TRANS ("eracun data")};
    return keys;
}

PropertiesMostrel2::PropertiesMostrel2 (MainContentComponent& content)
    : StrankaListener (1), ProstorListener (1), mainContent (content)
{
    setOpaque (false);
    addAndMakeVisible (panel);
    addRows();
}

PropertiesMostrel2::~PropertiesMostrel2()
{
    // The same seven values are listened to in addRows and handled in valueChanged; a new one
    // belongs in all three places.
    for (auto* value :
         {&headerSeparator, &domesticNote, &domesticNoteFlag, &foreignNote, &foreignNoteFlag, &fixedNote, &footerText})
        value->removeListener (this);
    // Cleared first, because panel.clear deletes the row it points to. The rows also refer to this
    // page and its values, so they go while those still exist.
    cashRegisterRow = nullptr;
    panel.clear();
}

void PropertiesMostrel2::addRows()
{
    auto cashRegister = std::make_unique<BlagajnaButtonPropertyComponent> (&mainContent);
    // A plain pointer for setProstorIDN to refresh the row; ownership passes to the panel with the
    // release below.
    cashRegisterRow = cashRegister.get();
    panel.addProperties ({new UporabnikButtonPropertyComponent (&mainContent),
                          new PoslovniprostorButtonPropertyComponent (&mainContent, this), cashRegister.release()});

    const auto& keys = getSectionKeys();
    auto& settings = SettingsStore::current();

    auto company = std::make_unique<StrankaValButton> (1, juce::Value(), TRANS ("podjetje"), this, 1, 0);
    company->setStranka (partnerOf (CompanyRecord::getPodjetje()));

    // Each value is read before the page listens to it, so the rows built on
    // them store nothing until the user changes one.
    headerSeparator = settings.getDoubleValue (UiSettingKeys::headerseparator, 0.0);
    fixedNote = settings.getValue (InvoiceSettingKeys::bFiksnaOpomba);
    domesticNote = settings.getValue (InvoiceSettingKeys::bOpombaDomaci);
    domesticNoteFlag = settings.getIntValue (InvoiceSettingKeys::bOpombaDomaciPodpis, 0);
    foreignNote = settings.getValue (InvoiceSettingKeys::bOpombaTuji);
    foreignNoteFlag = settings.getIntValue (InvoiceSettingKeys::bOpombaTujiPodpis, 0);
    footerText = settings.getValue (UiSettingKeys::bDrugo);

    // The order here is the order on the page. The array itself owns nothing; the panel takes the
    // rows over in addSection.
    juce::Array<juce::PropertyComponent*> documents{
        new SVGFilenameButtonPropertyComponent (UiSettingKeys::logofile, TRANS ("Logo filename")),
        company.release(),
        new MostrelSliderPropertyComponent (headerSeparator, TRANS ("headerseparator"), 0.0, 5.0, 0.1),
        note (fixedNote, NEEDS_TRANS ("racun_fiksna_opomba")),
        note (domesticNote, NEEDS_TRANS ("racun_opomba_domaci")),
        new MostrelBooleanPropertyComponent (domesticNoteFlag, TRANS ("racun_opomba_domaci"),
                                             TRANS ("racun_opomba_domaci_podpis")),
        note (foreignNote, NEEDS_TRANS ("racun_opomba_tuji")),
        new MostrelBooleanPropertyComponent (foreignNoteFlag, TRANS ("racun_opomba_tuji"),
                                             TRANS ("racun_opomba_tuji_podpis")),
        note (footerText, NEEDS_TRANS ("drugo_footer"))};

    for (auto* value :
         {&headerSeparator, &fixedNote, &domesticNote, &domesticNoteFlag, &foreignNote, &foreignNoteFlag, &footerText})
        value->addListener (this);
    // false leaves the section closed at first, as with the three below.
    panel.addSection (juce::translate (keys[0]), documents, false);

    panel.addSection (juce::translate (keys[1]),
                      {new MostrelPathPropertyComponent (FiscalSettingKeys::p12File, TRANS ("User certificate"),
                                                         fileButtonShare, false),
                       password (FiscalSettingKeys::fursPassword)},
                      false);
    panel.addSection (juce::translate (keys[2]),
                      {new MostrelText2PropertyComponent (BankSettingKeys::ajpesUsername, TRANS ("Username"), false),
                       password (BankSettingKeys::ajpesPassword)},
                      false);
    panel.addSection (juce::translate (keys[3]),
                      {new MostrelPathPropertyComponent (FiscalSettingKeys::eracunCert,
                                                         TRANS ("User eracun certificate"), fileButtonShare, false),
                       password (FiscalSettingKeys::eracunPassword)},
                      false);
}

//==============================================================================
void PropertiesMostrel2::setStrankaIDN (const stranka& record, int which)
{
    // The company below is built from getStranka (1), not from the record passed in, so the base
    // class has to receive the record first.
    StrankaListener::setStrankaIDN (record, which);

    const auto company = companyOf (getStranka (1));
    CompanyRecord::setPodjetje (company);
    SettingsStore::current().setValue (UpgradeSettingKeys::bPodjetje, company.id);
}

void PropertiesMostrel2::setProstorIDN (const fubprem& record, int which)
{
    ProstorListener::setProstorIDN (record, which);

    auto& settings = SettingsStore::current();
    // Both old values are read before anything is written, as the comparison, the log line and the
    // choice of warning need them.
    const int oldId = settings.getIntValue (WarehouseSettingKeys::oznakappId, 0);
    const auto oldLabel = settings.getValue (InvoiceSettingKeys::oznakapp);
    const bool sameLabel = record.oznakapp == oldLabel;
    // Both are compared, since the same label can come with a new id. Going from id 3 with label
    // "A" to id 7 with "A", the settings are written and the register is kept if its row has
    // prostor=7; with label "B" the register is dropped without a query.
    if (record.id == oldId && sameLabel)
        return;

    MostrelLog::write ("PropertiesMostrel2::setProstorIDN", "Spremenil sem default poslovni iz " + oldLabel + "("
                                                                + juce::String (oldId) + ")" + record.oznakapp + "("
                                                                + juce::String (record.id) + ")");
    settings.setValue (InvoiceSettingKeys::oznakapp, record.oznakapp);
    settings.setValue (WarehouseSettingKeys::oznakappId, record.id);

    // Another version of the same premises keeps the register only when the
    // register has moved with it; otherwise documents would be issued on a
    // register of other premises until the next start refuses it.
    if (!sameLabel || !registerBelongsTo (settings.getIntValue (WarehouseSettingKeys::blagajnaid, 0), record.id))
    {
        // Label and id of the register are emptied together so that they cannot disagree.
        settings.setValue (InvoiceSettingKeys::blagajna, juce::String());
        settings.setValue (WarehouseSettingKeys::blagajnaid, juce::String());
        if (cashRegisterRow != nullptr)
            cashRegisterRow->refresh();
        // The first premises chosen replace none: there is no other register
        // to warn of.
        if (oldId > 0 || oldLabel.isNotEmpty())
            showMessage (3, TRANS ("Uredi blagajna"), TRANS ("WARNING.MAIN.007"), this);
    }

    // A window's name is its title in JUCE, so this puts the new label in the title bar; without a
    // parent, getTopLevelComponent gives the page itself.
    if (auto* top = getTopLevelComponent())
        top->setName (juce::String (MostrelApplication::programName) + " (" + record.oznakapp + ")");
}

void PropertiesMostrel2::valueChanged (juce::Value& v)
{
    auto& settings = SettingsStore::current();
    // The source is compared, not the content: two notes with the same text would otherwise be
    // taken for each other.
    if (v.refersToSameSourceAs (headerSeparator))
        settings.setValue (UiSettingKeys::headerseparator, (double) v.getValue());
    if (v.refersToSameSourceAs (domesticNote))
        settings.setValue (InvoiceSettingKeys::bOpombaDomaci, v.toString());
    if (v.refersToSameSourceAs (foreignNote))
        settings.setValue (InvoiceSettingKeys::bOpombaTuji, v.toString());
    if (v.refersToSameSourceAs (fixedNote))
        settings.setValue (InvoiceSettingKeys::bFiksnaOpomba, v.toString());
    if (v.refersToSameSourceAs (footerText))
        settings.setValue (UiSettingKeys::bDrugo, v.toString());
    // Stored as 1 or 0, because addRows reads the flags with getIntValue.
    if (v.refersToSameSourceAs (foreignNoteFlag))
        settings.setValue (InvoiceSettingKeys::bOpombaTujiPodpis, (bool) v.getValue() ? 1 : 0);
    if (v.refersToSameSourceAs (domesticNoteFlag))
        settings.setValue (InvoiceSettingKeys::bOpombaDomaciPodpis, (bool) v.getValue() ? 1 : 0);
}

void PropertiesMostrel2::paint (juce::Graphics& g)
{
    // Looked up at the first paint and kept, so a colour set later does not show on a page already
    // painted.
    if (!background.has_value())
        background = findColour (juce::TabbedComponent::backgroundColourId);
    g.fillAll (*background);
}

void PropertiesMostrel2::resized()
{
    // The margin of 4 pixels shows the colour filled in by paint.
    panel.setBounds (getLocalBounds().reduced (4));
}
