// AddStranka: the checks of a save and the storing of a new partner.
#include "AddStranka.h"

#include "ColumnWidths.h"
#include "PregledBazeStranka.h"

#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"
#include "data/session/StorableText.h"

void AddStranka::Entry::set (const juce::String& column, const juce::String& text)
{
    for (auto& c : columns)
    {
        if (c.first == column)
        {
            c.second = text;
            return;
        }
    }
    columns.emplace_back (column, text);
}

juce::String AddStranka::Entry::insertStatement() const
{
    juce::StringArray names, texts;
    for (auto& [column, text] : columns)
    {
        names.add (column);
        texts.add (escapeSQL (text));
    }
    return "INSERT INTO stranka(" + names.joinIntoString (",") + ",active) VALUES('" + texts.joinIntoString ("','")
           + "','1');";
}

juce::String AddStranka::Entry::updateStatement (int id) const
{
    juce::StringArray pairs;
    for (auto& [column, text] : columns)
        pairs.add (column + "='" + escapeSQL (text) + "'");
    return "UPDATE stranka SET " + pairs.joinIntoString (",") + ",active='1' WHERE id=" + juce::String (id);
}

//==============================================================================
juce::Result AddStranka::readEntry (SQLtoXml& data, const juce::String& questionTitle, Entry& entry)
{
    // The fields are checked in the form's order: an empty form is first of
    // all missing its name.
    auto shortName = field ("ime");
    auto longName = field ("dolgoime");
    if (shortName.isEmpty() && longName.isNotEmpty())
        shortName = longName;
    if (shortName.isEmpty())
        return juce::Result::fail (TRANS ("stranka_manjka ime"));
    if (longName.isEmpty())
        longName = shortName;

    const bool registered = (bool) value ("tipdavka").getValue();
    auto taxNumber = field ("davcna");
    if (registered && taxNumber.isEmpty())
        return juce::Result::fail (TRANS ("Missing Tax Number!"));

    // The rule needs the country's code and EU flag; a deactivated country has
    // neither, so its partners' numbers are never changed.
    const int country = value ("drzava").toString().getIntValue();
    stranka record;
    record.davcna = taxNumber;
    record.tipdavka = registered;
    record.Drzava =
        data.sqlQueryOneString ("SELECT kratica FROM drzava WHERE active=1 AND id=" + juce::String (country));
    record.DrzavaEU =
        data.sqlQueryOneInt ("SELECT eu FROM drzava WHERE active=1 AND id=" + juce::String (country)) != 0;

    const auto normalised = PregledBazeStranka::popraviDavcno (record);
    if (normalised != taxNumber)
    {
        switch (askYesNoCancel (1, questionTitle, TRANS ("fix tax number") + " " + normalised + "?", this))
        {
            case 1:
                taxNumber = normalised;
                break;
            case 2:
                break;
            default:
                return juce::Result::fail (TRANS ("fix tax number2"));
        }
    }

    int kinds = 0;
    for (int i = 0; i < 5; ++i)
        if ((bool) tipFlags[i].getValue())
            kinds += 1 << i;
    MostrelLog::writeFormatted ("AddStranka::save", "tip stranke je %d", kinds);

    const int paymentTerm = juce::jmax (0, field ("rokplacila").getIntValue());
    const double discount = juce::jlimit (0.0, 100.0, stringToDouble (field ("popust")));

    entry = {};
    entry.shortName = shortName;
    entry.longName = longName;
    entry.taxNumber = taxNumber;
    entry.set ("ime", shortName);
    entry.set ("dolgoime", longName);
    for (auto* column : {"ulica", "hisnast", "hisnastdod", "naselje", "postnast", "postaime"})
        entry.set (column, field (column));
    entry.set ("drzava", juce::String (country));
    for (auto* column : {"telefon", "telefon2", "mobi", "faks", "email", "web"})
        entry.set (column, field (column));
    entry.set ("rokplacila", juce::String (paymentTerm));
    entry.set ("popust", juce::String (discount));
    entry.set ("davcna", taxNumber);
    entry.set ("maticna", field ("maticna"));
    entry.set ("iban", "1");
    entry.set ("kmgmid", field ("kmgmid"));
    entry.set ("gln", field ("gln"));
    entry.set ("tipdavka", registered ? "1" : "0");
    entry.set ("tipstranke", juce::String (kinds));

    // A text the register put into a row, or the long name taken for the
    // short one, may not fit: refused with its row named, for the user to
    // shorten, never cut.
    for (auto& [column, text] : entry.columns)
        if (const int width = ColumnWidths::of ("stranka", column); width > 0 && text.length() > width)
            return juce::Result::fail (
                StorableText::tooLong (juce::translate ("stranka_" + column), text.length(), width));
    return juce::Result::ok();
}

LockedSection AddStranka::lockForSave (SQLtoXml& data)
{
    TableLocks tables{"stranka", "iban", "banka"};
    tables.addReadLock ("drzava");
    return LockedSection (data, tables);
}

juce::Result AddStranka::endSave (SQLtoXml& data, LockedSection& section, bool stored,
                                  const IBANButtonPropertyComponent::State& before)
{
    // A step that failed without the server refusing a statement leaves the
    // section without its commit, which rolls back the steps before it.
    if (stored && section.commit())
        return juce::Result::ok();
    section.rollBack();

    if (ibanButton != nullptr)
        ibanButton->restoreState (before);
    const auto reason = data.getLastError();
    return juce::Result::fail (reason.isNotEmpty() ? reason : juce::String ("database error"));
}

juce::Result AddStranka::save()
{
    constexpr const char* tag = "AddStranka::save";
    MostrelLog::write (tag, "save Stranka");

    SQLtoXml data;
    Entry entry;
    if (const auto read = readEntry (data, TRANS ("Dodaj stranko"), entry); read.failed())
        return read;

    // Its form may go while a question is up: nothing is stored then.
    if (ibanButton != nullptr && !ibanButton->askAboutAccountsOfOthers (data, 0))
        return juce::Result::fail ({});
    const auto before = ibanButton != nullptr ? ibanButton->getState() : IBANButtonPropertyComponent::State();

    // The partner, its new accounts and its main account: stored together or
    // not at all.
    auto section = lockForSave (data);
    bool stored = section.isLocked() && data.sqlQueryNA (entry.insertStatement(), true);
    const int newId = stored ? data.lastInsertedID() : -1;
    stored = stored && newId > 0;

    if (stored && ibanButton != nullptr)
    {
        stranka holder;
        holder.id = newId;
        holder.ime = entry.shortName;
        ibanButton->fixNosilec (holder);
        stored = ibanButton->shraniVseIBAN (data);

        const int account = ibanButton->getIBANDetails().id;
        if (stored && account > 0)
            stored = data.sqlQueryNA (
                "UPDATE stranka SET iban=" + juce::String (account) + " WHERE id=" + juce::String (newId), true);
    }

    if (const auto ended = endSave (data, section, stored, before); ended.failed())
        return ended;

    strankaRec.id = newId;
    return juce::Result::ok();
}
