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

    /** What one entry is stored as, and what finds it again. */
    struct Entry
    {
        explicit Entry (const juce::XmlElement& row)
            : reference (BankaText::forColumn (row.getStringAttribute ("Ref"), referenceLength)),
              description (row.getStringAttribute ("opis")), debit (row.getStringAttribute ("breme", "0")),
              credit (row.getStringAttribute ("dobro", "0")),
              date (BankaText::forColumn (row.getStringAttribute ("tDate"))),
              localDate (BankaText::forColumn (row.getStringAttribute ("tDateLocal"))),
              bankReference (BankaText::forColumn (row.getStringAttribute ("refBanke"), referenceLength)),
              earlierReference (BankaText::forColumn (row.getStringAttribute ("refEarlier"), referenceLength)),
              account (BankaText::forColumn (cleanIBAN (row.getStringAttribute ("trIBAN")), accountLength)),
              reversal (row.getBoolAttribute ("Rvsl"))
        {
        }

        /** The entry's day, amounts (and so its direction), counter-party
            account and payment reference: the first as this version stores
            them, then as earlier ones did (the day in the workstation's zone,
            a reversal as an amount of the other side). */
        juce::StringArray keys() const;

        /** The amounts as stored, in each of the ways keys() knows. */
        juce::StringArray amounts() const
        {
            juce::StringArray all{amountsOf (debit, credit)};
            if (reversal)
                all.addIfNotAlreadyThere (
                    amountsOf (Decimal() - Decimal::fromText (credit), Decimal() - Decimal::fromText (debit)));
            return all;
        }

        static juce::String amountsOf (const juce::String& d, const juce::String& c)
        {
            return amountsOf (Decimal::fromText (d), Decimal::fromText (c));
        }

        static juce::String amountsOf (Decimal d, Decimal c) { return d.toSqlText() + "|" + c.toSqlText(); }

        juce::String reference, description, debit, credit, date, localDate, bankReference, earlierReference, account;
        bool reversal = false;
    };

    /** An entry as the bank told it without a reference of its own. */
    juce::String keyOf (const juce::String& day, const juce::String& amounts, const juce::String& account,
                        const juce::String& reference)
    {
        return day.substring (0, 10) + "|" + amounts + "|" + account + "|" + reference;
    }

    juce::StringArray Entry::keys() const
    {
        juce::StringArray days{date};
        if (localDate.isNotEmpty())
            days.addIfNotAlreadyThere (localDate);
        juce::StringArray all;
        for (const auto& amount : amounts())
            for (const auto& day : days)
                all.addIfNotAlreadyThere (keyOf (day, amount, account, reference));
        return all;
    }

    /** The transactions of the statement's account stored on the days its
        entries lie on, read once and looked up by what finds an entry again:
        the bank's own reference with the same amounts, else the day, amounts,
        counter-party account and payment reference. A row that carries
        another bank reference is never taken for an entry that has one. Each
        stored row answers one entry, so two equal payments are two. */
    class StoredEntries
    {
    public:
        /** True when the entry was stored before; its row then answers no other. */
        bool take (const Entry& e)
        {
            const auto amounts = e.amounts();
            if (e.bankReference.isNotEmpty())
                if (const auto found = byReference.find (e.bankReference); found != byReference.end())
                    for (auto index : found->second)
                        if (!rows[index].taken && amounts.contains (rows[index].amounts))
                            return rows[index].taken = true;

            for (const auto& key : e.keys())
                if (const auto found = byKey.find (key); found != byKey.end())
                    for (auto index : found->second)
                    {
                        auto& row = rows[index];
                        if (row.taken)
                            continue;
                        if (e.bankReference.isNotEmpty() && row.reference.isNotEmpty()
                            && row.reference != e.bankReference && row.reference != e.earlierReference)
                            continue;
                        return row.taken = true;
                    }
            return false;
        }

        /** Takes a row of the key out of reach, as another page's entry has
            it; never one stored from this very page. */
        void claim (const juce::String& key)
        {
            if (const auto found = byKey.find (key); found != byKey.end())
                for (auto index : found->second)
                    if (!rows[index].taken && !rows[index].ownPage)
                    {
                        rows[index].taken = true;
                        return;
                    }
        }

        /** ownPage: the row was stored from the page being read. */
        void add (const juce::XmlElement& row, bool ownPage)
        {
            const auto index = rows.size();
            const auto amounts = Entry::amountsOf (row.getStringAttribute ("breme"), row.getStringAttribute ("dobro"));
            rows.push_back ({row.getStringAttribute ("refbanke"), amounts, ownPage});
            if (rows.back().reference.isNotEmpty())
                byReference[rows.back().reference].push_back (index);
            byKey[keyOf (row.getStringAttribute ("dan"), amounts, row.getStringAttribute ("racun"),
                         row.getStringAttribute ("sklic"))]
                .push_back (index);
        }

    private:
        struct Row
        {
            juce::String reference, amounts;
            bool ownPage = false, taken = false;
        };
        using Index = std::map<juce::String, std::vector<size_t>>;

        std::vector<Row> rows;
        Index byReference, byKey;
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
    juce::String insertTransaction (int statement, int page, const Entry& e, const juce::String& account)
    {
        return "INSERT INTO transakcija(bizpisek,oznaka,datum,sklic,breme,dobro,iban,refbanke,stran) VALUES("
               + juce::String (statement) + "," + quoted (e.description) + "," + dateValue (e.date) + ","
               + quoted (e.reference) + "," + quoted (e.debit) + "," + quoted (e.credit) + "," + account + ","
               + (e.bankReference.isEmpty() ? juce::String ("NULL") : quoted (e.bankReference)) + ","
               + (page > 0 ? juce::String (page) : juce::String ("NULL")) + ")";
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

    /** Reads the transactions of the account stored from the first day to
        the last; false when the server refused the read. Reading page `page`
        of statement `label`, the entries stored from its other pages are none
        of this page's, however alike, whichever import stored them; a row
        stored without its page (by earlier versions) may be any page's. */
    bool readStoredEntries (SQLtoXml& database, int account, const juce::String& first, const juce::String& last,
                            const juce::String& label, int page, StoredEntries& stored)
    {
        const auto otherPages = page > 0
                                    ? " AND NOT (bizpisek.oznaka<=>" + quoted (label) + " AND IFNULL(transakcija.stran,"
                                          + juce::String (page) + ")<>" + juce::String (page) + ")"
                                    : juce::String();
        // The tables are locked under their own names, which the query
        // keeps.
        const auto tree = database.sqlFetch (
            "SELECT transakcija.refbanke AS refbanke,DATE_FORMAT(transakcija.datum,'%Y-%m-%d') AS dan,"
            + Decimal::sqlValue ("transakcija.breme") + " AS breme," + Decimal::sqlValue ("transakcija.dobro")
            + " AS dobro,IFNULL(transakcija.sklic,'') AS sklic,bizpisek.oznaka AS izpisek,"
              "IFNULL(transakcija.stran,0) AS stran,IF(transakcija.iban<=1,'',IFNULL(iban.iban,'')) AS racun "
              "FROM transakcija JOIN bizpisek ON bizpisek.id=transakcija.bizpisek LEFT JOIN iban ON "
              "iban.id=transakcija.iban WHERE bizpisek.iban="
            + juce::String (account) + " AND transakcija.datum>=" + quoted (first + " 00:00:00")
            + " AND transakcija.datum<DATE_ADD(" + quoted (last + " 00:00:00") + ",INTERVAL 1 DAY)" + otherPages
            + " ORDER BY transakcija.id");
        if (tree == nullptr)
            return false;
        if (const auto* rows = tree->getChildByName ("DATA"))
            for (const auto* row : rows->getChildIterator())
                stored.add (*row, page > 0 && row->getStringAttribute ("izpisek") == label
                                      && row->getIntAttribute ("stran") == page);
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
juce::Result Banka::saveNakazila (int& counter, int total, BankaProgress* worker, PageClaims* claims)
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
    newPartners.clear();
    newCount = knownCount = 0;
    PageClaims ownClaims;
    if (claims == nullptr)
        claims = &ownClaims;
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
            int account = 0;
            const int id = storeStatement (database, statement, account);

            // An entry is the account's, whichever statement carried it
            // before: a monthly statement repeats the daily ones, a bank
            // sends a day again under another label. The stored transactions
            // of the days the entries lie on are read once.
            juce::String first, last;
            auto* end = row;
            for (int i = 0; i < statement.rows && end != nullptr; ++i, end = end->getNextElement())
                for (const auto* attribute : {"tDate", "tDateLocal"})
                    if (const auto day = end->getStringAttribute (attribute).substring (0, 10); day.length() == 10)
                    {
                        if (first.isEmpty() || day < first)
                            first = day;
                        if (last.isEmpty() || day > last)
                            last = day;
                    }
            StoredEntries stored;
            if (first.isNotEmpty()
                && !readStoredEntries (database, account, first, last, statement.label, statement.page, stored))
                failSection (database);

            // Two equal entries on two pages of one statement are two: what
            // another page took is not this page's.
            auto& pages = claims->taken[juce::String (account) + "|" + statement.label];
            if (statement.page > 0)
                for (const auto& taken : pages)
                    if (taken.upToFirstOccurrenceOf ("|", false, false).getIntValue() != statement.page)
                        stored.claim (taken.fromFirstOccurrenceOf ("|", false, false));

            for (int i = 0; i < statement.rows && row != nullptr; ++i, row = row->getNextElement())
            {
                // Leaving here rolls the section back: a cancelled file
                // stores nothing.
                if (worker != nullptr && worker->shouldStop())
                    throw Cancelled();

                ++rowNumber;
                const Entry entry (*row);
                if (stored.take (entry))
                {
                    ++knownCount;
                    MostrelLog::write (bankaSaveTag, "transakcija ze obstaja:" + row->getStringAttribute ("opis"));
                }
                else
                {
                    ++newCount;
                    storeEntry (database, id, statement.page, *row, rowNumber);
                }
                if (statement.page > 0)
                    pages.add (juce::String (statement.page) + "|" + entry.keys()[0]);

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

int Banka::storeStatement (SQLtoXml& database, const Statement& statement, int& account)
{
    try
    {
        account = findOwnAccount (database, statement.ownAccount);
    }
    catch (const myexceptions::BankaException& e)
    {
        failStatementRow (e.what());
    }

    // The row of the same statement is the one of this account and label
    // whose days meet this one's: a bank that numbers its statements anew
    // each year gives an old label to a new statement, and one that gives
    // every day the same label a new day's statement. The pages of one
    // statement share its row. A row stored before the period was kept has
    // only its date.
    const auto& label = statement.label;
    const auto candidates =
        database.sqlFetch ("SELECT id,oznaka,oddatum IS NULL AS star,DATE_FORMAT(IFNULL(oddatum,datum),'%Y-%m-%d') AS "
                           "od,DATE_FORMAT(IFNULL(dodatum,datum),'%Y-%m-%d') AS do FROM bizpisek WHERE iban="
                           + juce::String (account) + " AND oznaka=" + quoted (label) + " ORDER BY id");
    if (candidates == nullptr)
        failSection (database);
    if (const auto* rows = candidates->getChildByName ("DATA"))
        for (const auto* row : rows->getChildIterator())
        {
            if (row->getStringAttribute ("oznaka") != label)
                continue;
            const auto from = row->getStringAttribute ("od"), to = row->getStringAttribute ("do");
            const bool old = row->getIntAttribute ("star") != 0;
            const auto& first = old ? statement.reachFrom : statement.from;
            const auto& last = old ? statement.reachTo : statement.to;
            const bool undated = from.isEmpty() || first.isEmpty();
            if (undated ? from.isEmpty() == first.isEmpty() : from <= last && first <= to)
            {
                const int id = row->getStringAttribute ("id").getIntValue();
                MostrelLog::write (bankaSaveTag, "Izpisek z oznako " + label + " ze obstaja v bazi. Njegov ID je "
                                                     + juce::String (id));
                return id;
            }
        }

    const int id =
        insertedId (database, insertStatement (label, statement.date, statement.from, statement.to, account));
    if (id <= 0)
        failStatementRow (NEEDS_TRANS ("Cannot retrieve bizpisek ID from database!"));
    return id;
}

void Banka::storeEntry (SQLtoXml& database, int statementId, int page, const juce::XmlElement& row, int rowNumber)
{
    const Entry entry (row);

    // A new payer's partner, account and the transaction go to the server
    // in one round trip, each new row's id taken up by the next on the server.
    juce::StringArray batch;
    const auto account = findOrAddAccount (database, row, rowNumber, batch);
    batch.add (insertTransaction (statementId, page, entry, account));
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

    // A payer is the partner of its tax number, else of its full name: a
    // partner kept under a short name ("Gostilna Pri Lipi") whose long name
    // the bank writes ("Gostilna Pri Lipi d.o.o.") is found by the words its
    // short name begins the long one with, which its key finds.
    const auto name = fullName.substring (0, nameLength);
    const auto taxNumber = BankaText::forColumn (row.getStringAttribute ("trDavcna"), 20);
    if (taxNumber.isNotEmpty())
        if (const int partner =
                queries.lookUp ("SELECT id FROM stranka WHERE davcna=" + quoted (taxNumber) + " ORDER BY id");
            partner >= 1)
            return juce::String (partner);
    juce::StringArray shortNames;
    const auto words = juce::StringArray::fromTokens (fullName, " ", "");
    for (int i = 1; i < words.size(); ++i)
        shortNames.add (quoted (words.joinIntoString (" ", 0, i).substring (0, nameLength)));
    auto byName = "SELECT id FROM stranka WHERE ime=" + quoted (name);
    if (!shortNames.isEmpty())
        byName << " OR (ime IN (" << shortNames.joinIntoString (",") << ") AND dolgoime=" << quoted (fullName) << ")";
    if (const int partner = queries.lookUp (byName + " ORDER BY ime<>" + quoted (name) + ",id"); partner >= 1)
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
    batch.add (
        "INSERT INTO stranka(ime,dolgoime,davcna,ulica,hisnast,postnast,postaime,drzava,tipdavka,tipstranke,active) "
        "VALUES("
        + quoted (name) + "," + quoted (fullName) + ","
        + (taxNumber.isEmpty() ? juce::String ("NULL") : quoted (taxNumber)) + "," + text ("trUlica", streetLength)
        + "," + text ("trHisnast", houseNumberLength) + "," + text ("trPostnast", postLength) + ","
        + text ("trPostaime", postLength) + "," + juce::String (country) + ",0," + juce::String (kind) + ",1)");
    batch.add ("SET @mostrel_partner=LAST_INSERT_ID()");
    newPartners.add (name);
    return "@mostrel_partner";
}
