#include "Banka.h"

#include "BankaText.h"

#include "data/LockedSection.h"
#include "data/DateTime.h"
#include "data/Decimal.h"
#include "data/MostrelLog.h"
#include "data/MyExceptions.h"
#include "data/PaymentReference.h"
#include "data/SQLtoXml.h"

#include <map>
#include <optional>
#include <tuple>

namespace
{
    constexpr const char* bankaSaveTag = "Banka::saveNakazila";

    // Column widths of what an entry adds; longer texts are cut here, so that
    // a later lookup finds what was stored.
    constexpr int referenceLength = 128, nameLength = 100, streetLength = 128, houseNumberLength = 32, postLength = 128,
                  accountLength = 64, bicLength = 64;

    // The home country, for a counter-party whose country code is unknown.
    constexpr int homeCountry = 185;

    juce::String quoted (const juce::String& text)
    {
        return "'" + escapeSQL (text) + "'";
    }

    /** A date column's value: NULL for an empty text, which has no date. */
    juce::String dateValue (const juce::String& text)
    {
        return text.isEmpty() ? juce::String ("NULL") : quoted (text);
    }

    juce::String dateCondition (const juce::String& text)
    {
        return text.isEmpty() ? juce::String ("datum IS NULL") : "datum=" + quoted (text);
    }

    using EntryKey = std::tuple<juce::String, juce::String, juce::String, juce::String, juce::String>;

    /** What one entry is stored as. */
    struct Entry
    {
        explicit Entry (const juce::XmlElement& row)
            : reference (BankaText::forColumn (row.getStringAttribute ("Ref"), referenceLength)),
              description (row.getStringAttribute ("opis")), debit (row.getStringAttribute ("breme", "0")),
              credit (row.getStringAttribute ("dobro", "0")),
              date (BankaText::forColumn (row.getStringAttribute ("tDate")))
        {
        }

        EntryKey key() const { return {reference, description, debit, credit, date}; }

        juce::String reference, description, debit, credit, date;
    };

    //==============================================================================
    // Two accounts of the company may have statements of one label and date;
    // only the account tells them apart.
    juce::String statementCondition (const juce::String& label, const juce::String& date, int account)
    {
        return " WHERE oznaka=" + quoted (label) + " AND " + dateCondition (date)
               + " AND iban=" + juce::String (account);
    }

    juce::String insertStatement (const juce::String& label, const juce::String& date, int account)
    {
        return "INSERT INTO bizpisek(oznaka,datum,datumuvoza,iban) VALUES(" + quoted (label) + "," + dateValue (date)
               + "," + quoted (DateTime().toSqlString()) + "," + juce::String (account) + ")";
    }

    // Texts compare byte for byte: the column's collation would take "Račun"
    // and "RACUN" for one text, and the second of two such payments would be
    // taken for the first.
    juce::String countEqualTransactions (int statement, const Entry& e)
    {
        return "SELECT COUNT(id) FROM transakcija WHERE bizpisek=" + juce::String (statement) + " AND sklic=BINARY "
               + quoted (e.reference) + " AND " + Decimal::sqlValue ("breme") + "=" + e.debit + " AND "
               + Decimal::sqlValue ("dobro") + "=" + e.credit + " AND oznaka=BINARY " + quoted (e.description) + " AND "
               + dateCondition (e.date);
    }

    juce::String insertTransaction (int statement, const Entry& e, int account)
    {
        return "INSERT INTO transakcija(bizpisek,oznaka,datum,sklic,breme,dobro,iban) VALUES("
               + juce::String (statement) + "," + quoted (e.description) + "," + dateValue (e.date) + ","
               + quoted (e.reference) + "," + quoted (e.debit) + "," + quoted (e.credit) + "," + juce::String (account)
               + ")";
    }

    //==============================================================================
    /** The first field of the first row: 0 without a row, nothing when the
        server refused the query (which also ends the locked section). */
    std::optional<int> firstNumber (SQLtoXml& database, const juce::String& sql)
    {
        const auto tree = database.sqlFetch (sql);
        if (tree == nullptr)
            return std::nullopt;
        const auto* rows = tree->getChildByName ("DATA");
        const auto* row = rows != nullptr ? rows->getFirstChildElement() : nullptr;
        if (row == nullptr || row->getNumAttributes() == 0)
            return 0;
        return row->getAttributeValue (0).getIntValue();
    }

    /** The id of the row an INSERT added; 0 when it was refused or no id came back. */
    int insertedId (SQLtoXml& database, const juce::String& sql)
    {
        if (!database.sqlQueryNA (sql, true))
            return 0;
        return juce::jmax (0, database.lastInsertedID());
    }

    juce::String withoutStars (const juce::String& text)
    {
        return text.replaceCharacter ('*', ' ');
    }

    juce::String rowName (int number, const juce::String& description)
    {
        return juce::String (number) + ".\"" + description + "\"";
    }

    [[noreturn]] void failSection (SQLtoXml& database)
    {
        const auto message = myexceptions::myException::merge (NEEDS_TRANS ("Bank statement not stored:"),
                                                               withoutStars (database.getLastError()));
        MostrelLog::write (bankaSaveTag, message);
        throw myexceptions::BankaException (message);
    }

    [[noreturn]] void failEntry (SQLtoXml& database, int number, const juce::String& description)
    {
        const auto message = myexceptions::myException::merge (
            NEEDS_TRANS ("Bank statement entry not stored:"),
            withoutStars (rowName (number, description) + " " + database.getLastError()));
        MostrelLog::write (bankaSaveTag, message);
        throw myexceptions::BankaException (message);
    }

    /** The queries of one entry's account and partner: a refused one ends the
        entry, naming it. */
    struct EntryQueries
    {
        SQLtoXml& database;
        int rowNumber;
        const juce::String& description;

        /** The first number the query returns, 0 without a row. */
        int lookUp (const juce::String& sql) const
        {
            const auto id = firstNumber (database, sql);
            if (!id)
                failEntry (database, rowNumber, description);
            return *id;
        }

        /** The id of the row the INSERT added. */
        int insert (const juce::String& sql) const
        {
            const int id = insertedId (database, sql);
            if (id <= 0)
                failEntry (database, rowNumber, description);
            return id;
        }
    };

    [[noreturn]] void failStatementRow (const juce::String& message)
    {
        MostrelLog::write (bankaSaveTag, message);
        throw myexceptions::BankaException (
            myexceptions::myException::merge (NEEDS_TRANS ("Error in Xml file BankStatement"), message));
    }
} // namespace

//==============================================================================
juce::Result Banka::saveNakazila (int& counter, int total, BankaProgress* worker)
{
    if (data == nullptr)
    {
        MostrelLog::write (bankaSaveTag, "ERROR: izpisek je null");
        return juce::Result::ok();
    }

    // The whole file is one transaction: a failure anywhere rolls it back.
    izpisekIds.clear();
    SQLtoXml database;
    TableLocks tables{"bizpisek", "transakcija", "iban", "banka", "stranka"};
    tables.addReadLock ("drzava");
    LockedSection section (database, tables);

    // The steps give up by throwing, which unwinds them all at once; here the
    // failure becomes the one result of the posting.
    try
    {
        if (!section.isLocked())
            failSection (database);

        auto* row = data->getFirstChildElement();
        int rowNumber = 0;
        for (const auto& statement : statements)
        {
            bool isNew = false;
            const int id = storeStatement (database, statement, isNew);

            // Each statement is compared with its own stored transactions.
            std::map<EntryKey, int> shownBefore;
            for (int i = 0; i < statement.rows && row != nullptr; ++i, row = row->getNextElement())
            {
                // Leaving here rolls the section back: a cancelled file
                // stores nothing.
                if (worker != nullptr && worker->shouldStop())
                    throw Cancelled();

                auto& equalBefore = shownBefore[Entry (*row).key()];
                storeEntry (database, id, *row, ++rowNumber, isNew ? -1 : equalBefore);
                ++equalBefore;

                // The total counts entries, so the payments of a batch
                // advance it once.
                if (worker != nullptr)
                {
                    const auto index = (size_t) rowNumber - 1;
                    if (index == 0 || rowEntries[index] != rowEntries[index - 1])
                        ++counter;
                    worker->setImportProgress (total > 0 ? (double) counter / (double) total : -1.0);
                    worker->setImportStatus (juce::String (rowNumber) + ".\"" + row->getStringAttribute ("opis") + "\" "
                                             + TRANS ("ImportBank_trIme") + row->getStringAttribute ("trIme"));
                }
            }
            izpisekIds.addIfNotAlreadyThere (id);
        }

        if (!section.commit())
            failSection (database);
    }
    catch (const myexceptions::BankaException& e)
    {
        izpisekIds.clear();
        // The message names the entry in the statement's own letters.
        return juce::Result::fail (myexceptions::myException::translateMessage (juce::String::fromUTF8 (e.what())));
    }
    catch (...)
    {
        izpisekIds.clear();
        throw;
    }

    return juce::Result::ok();
}

int Banka::storeStatement (SQLtoXml& database, const Statement& statement, bool& isNew)
{
    isNew = false;
    int account = 0;
    try
    {
        account = findOwnAccount (database, statement.ownAccount);
    }
    catch (const myexceptions::BankaException& e)
    {
        failStatementRow (e.what());
    }

    const auto& label = statement.label;
    const auto condition = statementCondition (label, statement.date, account);
    const auto count = firstNumber (database, "SELECT COUNT(id) FROM bizpisek" + condition);
    if (!count)
        failSection (database);
    MostrelLog::write (bankaSaveTag, "takih izpiskov je:" + juce::String (*count));

    if (*count >= 1)
    {
        MostrelLog::write (bankaSaveTag, "Izpisek z oznako " + label + " ze obstaja v bazi.");
        const auto id = firstNumber (database, "SELECT id FROM bizpisek" + condition);
        if (!id)
            failSection (database);
        MostrelLog::write (bankaSaveTag, "Njegov ID je " + juce::String (*id));
        return *id;
    }

    const int id = insertedId (database, insertStatement (label, statement.date, account));
    if (id <= 0)
        failStatementRow (NEEDS_TRANS ("Cannot retrieve bizpisek ID from database!"));
    isNew = true;
    return id;
}

void Banka::storeEntry (SQLtoXml& database, int statementId, const juce::XmlElement& row, int rowNumber,
                        int equalBefore)
{
    const Entry entry (row);

    // Stored already only when the statement holds more such transactions than
    // the file has shown before this one: two equal payments are two payments.
    // A new statement holds just the file's own, and counting them for each
    // entry would make storing a large file grow with the square of it.
    if (equalBefore >= 0)
    {
        const auto stored = firstNumber (database, countEqualTransactions (statementId, entry));
        if (!stored)
            failEntry (database, rowNumber, entry.description);
        if (*stored > equalBefore)
        {
            MostrelLog::write (bankaSaveTag, "transakcija ze obstaja:" + entry.description);
            return;
        }
    }

    const int account = findOrAddAccount (database, row, rowNumber);
    if (!database.sqlQueryNA (insertTransaction (statementId, entry, account), true))
        failEntry (database, rowNumber, entry.description);
}

int Banka::findOrAddAccount (SQLtoXml& database, const juce::XmlElement& row, int rowNumber)
{
    const auto description = row.getStringAttribute ("opis");
    const EntryQueries queries{database, rowNumber, description};

    // Letters and digits only, so the account is safe between quotes.
    const auto account = BankaText::forColumn (cleanIBAN (row.getStringAttribute ("trIBAN")), accountLength);
    if (account.isEmpty())
        return 1;

    if (const int known = queries.lookUp ("SELECT id FROM iban WHERE iban='" + account + "'"); known >= 1)
    {
        // An account first seen without a name (or in a message whose
        // parties were not read) belongs to the placeholder partner until a
        // later file names its holder.
        const auto name = BankaText::forColumn (row.getStringAttribute ("trIme")).substring (0, nameLength);
        if (name.isNotEmpty() && queries.lookUp ("SELECT stranka FROM iban WHERE id=" + juce::String (known)) == 1)
        {
            const int holder = findOrAddPartner (database, row, rowNumber);
            if (!database.sqlQueryNA (
                    "UPDATE iban SET stranka=" + juce::String (holder) + " WHERE id=" + juce::String (known), true))
                failEntry (database, rowNumber, description);
        }
        return known;
    }

    int bank = 1;
    const auto bic = BankaText::forColumn (row.getStringAttribute ("trBIC"), bicLength);
    if (bic.isNotEmpty())
    {
        bank = queries.lookUp ("SELECT id FROM banka WHERE swift=" + quoted (bic));
        if (bank < 1)
            bank = queries.insert ("INSERT INTO banka(stranka,swift,active) VALUES(1," + quoted (bic) + ",1)");
    }

    const int partner = findOrAddPartner (database, row, rowNumber);
    return queries.insert ("INSERT INTO iban(iban,stranka,banka,active) VALUES('" + account + "',"
                           + juce::String (partner) + "," + juce::String (bank) + ",1)");
}

int Banka::findOrAddPartner (SQLtoXml& database, const juce::XmlElement& row, int rowNumber)
{
    const auto description = row.getStringAttribute ("opis");
    const EntryQueries queries{database, rowNumber, description};

    int partner = 1;
    const auto fullName = BankaText::forColumn (row.getStringAttribute ("trIme"));
    if (fullName.isNotEmpty())
    {
        const auto name = fullName.substring (0, nameLength);
        partner = queries.lookUp ("SELECT id FROM stranka WHERE ime=" + quoted (name));
        if (partner < 1)
        {
            const auto code = BankaText::forColumn (row.getStringAttribute ("trDrzava", "SI"));
            int country = queries.lookUp ("SELECT id FROM drzava WHERE kratica=" + quoted (code));
            if (country < 1)
                country = homeCountry;

            // The side the money went: a reversed credit's party is the payer.
            const int kind = row.hasAttribute ("breme") ? 4 : 8;
            auto text = [&row] (const char* attribute, int length)
            { return quoted (BankaText::forColumn (row.getStringAttribute (attribute), length)); };
            partner = queries.insert (
                "INSERT INTO stranka(ime,dolgoime,ulica,hisnast,postnast,postaime,drzava,tipdavka,tipstranke,active) "
                "VALUES("
                + quoted (name) + "," + quoted (fullName) + "," + text ("trUlica", streetLength) + ","
                + text ("trHisnast", houseNumberLength) + "," + text ("trPostnast", postLength) + ","
                + text ("trPostaime", postLength) + "," + juce::String (country) + ",0," + juce::String (kind) + ",1)");
        }
    }
    return partner;
}
