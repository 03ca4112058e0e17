#include "Banka.h"

#include "BankaText.h"

#include "data/session/LockedSection.h"
#include "data/values/DateTime.h"
#include "data/values/Decimal.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/values/PaymentReference.h"
#include "data/session/SQLtoXml.h"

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

    /** What one entry is stored as. */
    struct Entry
    {
        explicit Entry (const juce::XmlElement& row)
            : reference (BankaText::forColumn (row.getStringAttribute ("Ref"), referenceLength)),
              description (row.getStringAttribute ("opis")), debit (row.getStringAttribute ("breme", "0")),
              credit (row.getStringAttribute ("dobro", "0")),
              date (BankaText::forColumn (row.getStringAttribute ("tDate"))),
              bankReference (BankaText::forColumn (row.getStringAttribute ("refBanke"), referenceLength))
        {
        }

        juce::String reference, description, debit, credit, date, bankReference;
    };

    /** An entry as the bank told it without a reference of its own: its day,
        amounts (and so its direction) and payment reference. */
    juce::String withoutReferenceKey (const juce::String& date, const juce::String& debit, const juce::String& credit,
                                      const juce::String& reference)
    {
        const auto day = date.length() == 10 ? date + " 00:00:00" : date;
        return day + "|" + Decimal::fromText (debit).toSqlText() + "|" + Decimal::fromText (credit).toSqlText() + "|"
               + reference;
    }

    /** The transactions a found statement holds, read once and looked up
        by what finds an entry again: the bank's reference, else its day,
        amounts (and so its direction) and payment reference. An entry with a
        reference of its own is never taken for a row that has another one.
        Each stored row answers one entry of the file, so two equal payments
        are two. */
    class StoredEntries
    {
    public:
        /** True when the entry was stored before; its row then answers no other. */
        bool take (const Entry& e)
        {
            const bool referenced = e.bankReference.isNotEmpty();
            if (referenced && takeFrom (byReference, e.bankReference, false))
                return true;
            return takeFrom (withoutReference, withoutReferenceKey (e.date, e.debit, e.credit, e.reference),
                             referenced);
        }

        void add (const juce::XmlElement& row)
        {
            const auto reference = row.getStringAttribute ("refbanke");
            const auto index = referenced.size();
            referenced.push_back (reference.isNotEmpty());
            taken.push_back (false);
            if (reference.isNotEmpty())
                byReference[reference].push_back (index);
            withoutReference[withoutReferenceKey (row.getStringAttribute ("datum"), row.getStringAttribute ("breme"),
                                                  row.getStringAttribute ("dobro"), row.getStringAttribute ("sklic"))]
                .push_back (index);
        }

    private:
        using Index = std::map<juce::String, std::vector<size_t>>;

        bool takeFrom (Index& index, const juce::String& key, bool onlyUnreferenced)
        {
            const auto found = index.find (key);
            if (found == index.end())
                return false;
            for (auto& row : found->second)
                if (!taken[row] && !(onlyUnreferenced && referenced[row]))
                {
                    taken[row] = true;
                    return true;
                }
            return false;
        }

        Index byReference, withoutReference;
        std::vector<bool> referenced, taken;
    };

    juce::String insertStatement (const juce::String& label, const juce::String& date, const juce::String& from,
                                  const juce::String& to, int account)
    {
        return "INSERT INTO bizpisek(oznaka,datum,datumuvoza,iban,oddatum,dodatum) VALUES(" + quoted (label) + ","
               + dateValue (date) + "," + quoted (DateTime().toSqlString()) + "," + juce::String (account) + ","
               + dateValue (from) + "," + dateValue (to) + ")";
    }

    /** account is the SQL of the counter-party account's id: a number or a
        variable the statements before it in the batch set. */
    juce::String insertTransaction (int statement, const Entry& e, const juce::String& account)
    {
        return "INSERT INTO transakcija(bizpisek,oznaka,datum,sklic,breme,dobro,iban,refbanke) VALUES("
               + juce::String (statement) + "," + quoted (e.description) + "," + dateValue (e.date) + ","
               + quoted (e.reference) + "," + quoted (e.debit) + "," + quoted (e.credit) + "," + account + ","
               + (e.bankReference.isEmpty() ? juce::String ("NULL") : quoted (e.bankReference)) + ")";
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

        /** The first two numbers of the first row the query returns, 0 without a row. */
        std::pair<int, int> lookUpPair (const juce::String& sql) const
        {
            const auto tree = database.sqlFetch (sql);
            if (tree == nullptr)
                failEntry (database, rowNumber, description);
            const auto* rows = tree->getChildByName ("DATA");
            const auto* row = rows != nullptr ? rows->getFirstChildElement() : nullptr;
            if (row == nullptr || row->getNumAttributes() < 2)
                return {0, 0};
            return {row->getAttributeValue (0).getIntValue(), row->getAttributeValue (1).getIntValue()};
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

    /** Counts the transactions of the statements; false when the server refused the read. */
    bool readStoredEntries (SQLtoXml& database, const std::vector<int>& statements, StoredEntries& stored)
    {
        juce::StringArray ids;
        for (int id : statements)
            ids.add (juce::String (id));
        const auto tree = database.sqlFetch ("SELECT refbanke,DATE_FORMAT(datum,'%Y-%m-%d %H:%i:%s') AS datum,"
                                             + Decimal::sqlValue ("breme") + " AS breme," + Decimal::sqlValue ("dobro")
                                             + " AS dobro,sklic FROM transakcija WHERE bizpisek IN ("
                                             + ids.joinIntoString (",") + ")");
        if (tree == nullptr)
            return false;
        if (const auto* rows = tree->getChildByName ("DATA"))
            for (const auto* row : rows->getChildIterator())
                stored.add (*row);
        return true;
    }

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
    banksSeen.clear();
    countriesSeen.clear();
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
            std::vector<int> earlier;
            const int id = storeStatement (database, statement, earlier);

            // Each statement is compared with its own stored transactions,
            // read once; a new one holds none.
            StoredEntries stored;
            if (!earlier.empty() && !readStoredEntries (database, earlier, stored))
                failSection (database);

            for (int i = 0; i < statement.rows && row != nullptr; ++i, row = row->getNextElement())
            {
                // Leaving here rolls the section back: a cancelled file
                // stores nothing.
                if (worker != nullptr && worker->shouldStop())
                    throw Cancelled();

                ++rowNumber;
                if (stored.take (Entry (*row)))
                    MostrelLog::write (bankaSaveTag, "transakcija ze obstaja:" + row->getStringAttribute ("opis"));
                else
                    storeEntry (database, id, *row, rowNumber);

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

int Banka::storeStatement (SQLtoXml& database, const Statement& statement, std::vector<int>& earlier)
{
    earlier.clear();
    int account = 0;
    try
    {
        account = findOwnAccount (database, statement.ownAccount);
    }
    catch (const myexceptions::BankaException& e)
    {
        failStatementRow (e.what());
    }

    // The same statement is the one of this account and label whose days
    // meet this one's: a bank that numbers its statements anew each year
    // gives an old label to a new statement. A row stored before the period
    // was kept has only its date, which an earlier reading may have taken
    // from another balance of the same statement.
    const auto& label = statement.label;
    const auto candidates =
        database.sqlFetch ("SELECT id,oznaka,DATE_FORMAT(IFNULL(oddatum,datum),'%Y-%m-%d') AS od,"
                           "DATE_FORMAT(IFNULL(dodatum,datum),'%Y-%m-%d') AS do FROM bizpisek WHERE iban="
                           + juce::String (account) + " AND oznaka=" + quoted (label) + " ORDER BY id");
    if (candidates == nullptr)
        failSection (database);
    if (const auto* rows = candidates->getChildByName ("DATA"))
        for (const auto* row : rows->getChildIterator())
        {
            if (row->getStringAttribute ("oznaka") != label)
                continue;
            const auto from = row->getStringAttribute ("od"), to = row->getStringAttribute ("do");
            const bool undated = from.isEmpty() || statement.from.isEmpty();
            if (undated ? from.isEmpty() == statement.from.isEmpty() : from <= statement.to && statement.from <= to)
                earlier.push_back (row->getStringAttribute ("id").getIntValue());
        }

    if (!earlier.empty())
    {
        MostrelLog::write (bankaSaveTag, "Izpisek z oznako " + label + " ze obstaja v bazi. Njegov ID je "
                                             + juce::String (earlier.front()));
        return earlier.front();
    }

    const int id =
        insertedId (database, insertStatement (label, statement.date, statement.from, statement.to, account));
    if (id <= 0)
        failStatementRow (NEEDS_TRANS ("Cannot retrieve bizpisek ID from database!"));
    return id;
}

void Banka::storeEntry (SQLtoXml& database, int statementId, const juce::XmlElement& row, int rowNumber)
{
    const Entry entry (row);

    // A new payer's partner, account and the transaction go to the server
    // in one round trip, each new row's id taken up by the next on the server.
    juce::StringArray batch;
    const auto account = findOrAddAccount (database, row, rowNumber, batch);
    batch.add (insertTransaction (statementId, entry, account));
    if (database.sqlBatch (batch) != batch.size())
        failEntry (database, rowNumber, entry.description);
}

juce::String Banka::findOrAddAccount (SQLtoXml& database, const juce::XmlElement& row, int rowNumber,
                                      juce::StringArray& batch)
{
    const auto description = row.getStringAttribute ("opis");
    const EntryQueries queries{database, rowNumber, description};

    // Letters and digits only, so the account is safe between quotes.
    const auto account = BankaText::forColumn (cleanIBAN (row.getStringAttribute ("trIBAN")), accountLength);
    if (account.isEmpty())
        return "1";

    const auto known = queries.lookUpPair ("SELECT id,stranka FROM iban WHERE iban='" + account + "' ORDER BY id");
    if (known.first >= 1)
    {
        // An account first seen without a name (or in a message whose
        // parties were not read) belongs to the placeholder partner until a
        // later file names its holder.
        const auto name = BankaText::forColumn (row.getStringAttribute ("trIme")).substring (0, nameLength);
        if (name.isNotEmpty() && known.second == 1)
            batch.add ("UPDATE iban SET stranka=" + findOrAddPartner (database, row, rowNumber, batch)
                       + " WHERE id=" + juce::String (known.first));
        return juce::String (known.first);
    }

    int bank = 1;
    const auto bic = BankaText::forColumn (row.getStringAttribute ("trBIC"), bicLength);
    if (bic.isNotEmpty())
    {
        auto& seen = banksSeen[bic];
        if (seen < 1)
            seen = queries.lookUp ("SELECT id FROM banka WHERE swift=" + quoted (bic));
        if (seen < 1)
            seen = queries.insert ("INSERT INTO banka(stranka,swift,active) VALUES(1," + quoted (bic) + ",1)");
        bank = seen;
    }

    const auto partner = findOrAddPartner (database, row, rowNumber, batch);
    batch.add ("INSERT INTO iban(iban,stranka,banka,active) VALUES('" + account + "'," + partner + ","
               + juce::String (bank) + ",1)");
    batch.add ("SET @mostrel_account=LAST_INSERT_ID()");
    return "@mostrel_account";
}

juce::String Banka::findOrAddPartner (SQLtoXml& database, const juce::XmlElement& row, int rowNumber,
                                      juce::StringArray& batch)
{
    const auto description = row.getStringAttribute ("opis");
    const EntryQueries queries{database, rowNumber, description};

    const auto fullName = BankaText::forColumn (row.getStringAttribute ("trIme"));
    if (fullName.isEmpty())
        return "1";

    const auto name = fullName.substring (0, nameLength);
    if (const int partner = queries.lookUp ("SELECT id FROM stranka WHERE ime=" + quoted (name)); partner >= 1)
        return juce::String (partner);

    const auto code = BankaText::forColumn (row.getStringAttribute ("trDrzava", "SI"));
    auto& country = countriesSeen[code];
    if (country < 1)
        country = queries.lookUp ("SELECT id FROM drzava WHERE kratica=" + quoted (code));
    if (country < 1)
        country = homeCountry;

    // The side the money went: a reversed credit's party is the payer.
    const int kind = row.hasAttribute ("breme") ? 4 : 8;
    auto text = [&row] (const char* attribute, int length)
    { return quoted (BankaText::forColumn (row.getStringAttribute (attribute), length)); };
    batch.add ("INSERT INTO stranka(ime,dolgoime,ulica,hisnast,postnast,postaime,drzava,tipdavka,tipstranke,active) "
               "VALUES("
               + quoted (name) + "," + quoted (fullName) + "," + text ("trUlica", streetLength) + ","
               + text ("trHisnast", houseNumberLength) + "," + text ("trPostnast", postLength) + ","
               + text ("trPostaime", postLength) + "," + juce::String (country) + ",0," + juce::String (kind) + ",1)");
    batch.add ("SET @mostrel_partner=LAST_INSERT_ID()");
    return "@mostrel_partner";
}
