/*
 * Fills the partner form from a browser row and saves changes to that partner. save() reads and
 * checks the entry, asks about bank accounts held by others, then writes accounts and partner row
 * inside one locked section. The company record and the user's settings are touched after
 * endSave() has reported success, so a failed save leaves them alone.
 */
#include "EditStranka.h"

#include "partners/PartnerSettingKeys.h"
#include "records/CompanyRecord.h"
#include "records/stranka.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/UiSettingKeys.h"

EditStranka::EditStranka (const juce::XmlElement& row, int mask, juce::Component* openerComponent)
    : AddStranka (&row, mask, openerComponent)
{
    constexpr const char* tag = "EditStranka::EditStranka";
    MostrelLog::writeFormatted (tag, "EditStranka id:%s", value ("id").toString().toRawUTF8());
    MostrelLog::writeFormatted (tag, "EditStranka ime:%s", value ("ime").toString().toRawUTF8());

    strankaRec.id = row.getIntAttribute ("id", 0);
    // The opener's mask counts just when the row lacks the attribute; a present value of 0 is kept
    // and ticks no box.
    const int kinds = row.hasAttribute ("tipstranke") ? row.getIntAttribute ("tipstranke") : mask;
    value ("tipstranke") = kinds;
    // Bit i drives box i: kinds 5 is binary 101 and ticks boxes 0 and 2.
    for (int i = 0; i < 5; ++i)
        tipFlags[i] = (kinds & (1 << i)) != 0;
}

juce::Result EditStranka::save()
{
    MostrelLog::write ("EditStranka::save", "save EditStranka");

    SQLtoXml data;
    Entry entry;
    if (const auto read = readEntry (data, TRANS ("Uredi stranko"), entry); read.failed())
        return read;

    const int id = value ("id").toString().getIntValue();
    // A missing, empty or zero account id becomes 1, so the partner row is never given an id below
    // 1.
    int account = juce::jmax (1, value ("ibanid").toString().getIntValue());

    // Its form may go while a question is up: nothing is stored then.
    if (ibanButton != nullptr && !ibanButton->askAboutAccountsOfOthers (data, id))
        return juce::Result::fail ({});
    // Taken before the accounts are stored, because storing changes their ids and the chosen
    // account; endSave() gets this copy along with the outcome.
    const auto before = ibanButton != nullptr ? ibanButton->getState() : IBANButtonPropertyComponent::State();

    // The accounts found meanwhile and the partner row: stored together or
    // not at all.
    auto section = lockForSave (data);
    // Carries the outcome through the steps below. Once it is false no further statement runs, yet
    // endSave() is still reached to finish the section.
    bool stored = section.isLocked();
    if (stored && ibanButton != nullptr)
    {
        // Accounts go first: a newly found one gets its id here, and the partner row has to refer
        // to that id.
        stored = ibanButton->shraniVseIBAN (data);
        if (stored && ibanButton->getIBANDetails().id > 0)
            account = ibanButton->getIBANDetails().id;
    }
    entry.set ("iban", juce::String (account));
    stored = stored && data.sqlQueryNA (entry.updateStatement (id), true);

    if (const auto ended = endSave (data, section, stored, before); ended.failed())
        return ended;

    strankaRec.id = id;

    // Rereads the row just written, so that the application's company record does not keep the old
    // values.
    if (CompanyRecord::getPodjetje().id == id)
        CompanyRecord::setPodjetje (CompanyRecord::load (data, id));

    auto& settings = SettingsStore::current();
    if (settings.getIntValue (PartnerSettingKeys::uporabnikId, 0) == id)
    {
        settings.setValue (UiSettingKeys::uporabnikdolgoime, entry.longName);
        settings.setValue (PartnerSettingKeys::uporabnikTax, stranka::stripVatPrefix (entry.taxNumber));
    }
    return juce::Result::ok();
}
