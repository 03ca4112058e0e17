/*
 * Builds the company line once and uses it for both text blocks of an e-invoice: the header takes
 * it as it is, the footer adds the configured text after a space. The default constructor only
 * fetches the company facts and hands them to the other one.
 */
#include "Besedila.h"

#include "EracunBesedilo.h"
#include "records/CompanyRecord.h"
#include "data/settings/SettingsStore.h"
#include "ui/UiSettingKeys.h"

juce::String Besedila::companyText (const myPrint::Company& company)
{
    auto text = company.ime + " " + company.naslov + " " + company.posta + " " + company.drzavaDolgo;
    // Each contact is paired with the translation key of its caption, and the order here is the
    // order in the text. An empty contact drops out together with its caption.
    const std::pair<const char*, const juce::String*> contacts[] = {{"stranka_email", &company.email},
                                                                    {"stranka_web", &company.web},
                                                                    {"stranka_telefon", &company.telefon},
                                                                    {"stranka_faks", &company.faks},
                                                                    {"stranka_mobi", &company.mobi}};
    for (const auto& [key, value] : contacts)
        if (value->isNotEmpty())
            text << " " << juce::translate (key) << ": " << *value;
    return text;
}

Besedila::Besedila() : Besedila (CompanyRecord::getPodjetje().facts) {}

Besedila::Besedila (const myPrint::Company& company)
{
    const auto header = companyText (company);
    const auto footer = header + " " + SettingsStore::current().getValue (UiSettingKeys::bDrugo);
    if (header.isNotEmpty())
        glava = EracunBesedilo::create ("AAI", "GLAVA_TEKST", header);
    if (footer.isNotEmpty())
        noga = EracunBesedilo::create ("AAI", "NOGA_TEKST", footer);
}
