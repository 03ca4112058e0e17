#include "Banka.h"

#include "BankaText.h"
#include "StatementXml.h"

#include "data/upgrades/UpgradeSettingKeys.h"
#include "data/values/Decimal.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/values/PaymentReference.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"

#include <map>
#include <optional>

namespace
{
    const char* const tableName = "BnkStmt";

    // The longest description the import keeps, as its column holds it.
    constexpr int descriptionLength = 256;

    // The currency of the company's accounts: the accounts kept here carry
    // no currency of their own, and nothing of a statement is converted.
    const char* const accountCurrency = "EUR";

    /** Logs a failure of reading or checking and throws it after the key that
        says the statement file is at fault. The message may be a key and its
        detail already. */
    [[noreturn]] void failMerged (const char* tag, const juce::String& message)
    {
        MostrelLog::write (tag, message);
        throw myexceptions::BankaException (juce::String (NEEDS_TRANS ("Error in Xml file BankStatement")) + "*"
                                            + message);
    }

    /** A refusal of the file's content: the key that says why, then the text
        from the file that names the place (which cannot split the message). */
    [[noreturn]] void refuseContent (const char* key, const juce::String& detail)
    {
        throw myexceptions::BankaException (juce::String (key) + "*" + detail.replaceCharacter ('*', ' '));
    }

    /** An entry as the user finds it: its statement, its number in the file
        and the bank's reference of it. */
    juce::String entryName (const juce::String& label, int number, const juce::String& servicerReference)
    {
        return label + ", " + juce::String (number) + "."
               + (servicerReference.isEmpty() ? juce::String() : " " + servicerReference);
    }

    juce::File existingFile (const juce::String& path)
    {
        const auto file = path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);
        if (path.isEmpty() || !file.existsAsFile())
            throw myexceptions::BankaException ("xml file " + path + " does not exist");
        return file;
    }

    /** Every BkToCstmrStmt/Stmt below the document element (whose own name
        is not looked at); at least one. */
    std::vector<const xmlNode*> statementsOf (const StatementXml::Document& document)
    {
        auto statements = StatementXml::children (
            StatementXml::child (xmlDocGetRootElement (document.get()), "BkToCstmrStmt"), "Stmt");
        if (statements.empty())
            throw myexceptions::BankaException (NEEDS_TRANS ("Missing BkToCstmrStmt or Stmt"));
        return statements;
    }

    /** The integer at the start of a text, blanks before it skipped; 0 without digits. */
    int leadingNumber (const juce::String& text)
    {
        auto t = text.trimStart();
        int value = 0;
        for (auto c : t)
        {
            if (!juce::CharacterFunctions::isDigit (c) || value > 99999999)
                break;
            value = value * 10 + (int) (c - '0');
        }
        return value;
    }

    int countOf (const xmlNode* summary)
    {
        return leadingNumber (StatementXml::textOf (StatementXml::child (summary, "NbOfNtries")));
    }

    bool isExactly (const xmlNode& element, const char* name)
    {
        return StatementXml::isNamed (element, name, true);
    }

    /** The digits of text from start on as a number; -1 unless all are digits. */
    int digitsAt (const juce::String& text, int start, int count)
    {
        int value = 0;
        for (int i = start; i < start + count; ++i)
        {
            if (i >= text.length() || !juce::CharacterFunctions::isDigit (text[i]))
                return -1;
            value = value * 10 + (int) (text[i] - '0');
        }
        return value;
    }

    /** The offset a bank wrote after a time ("Z", "+01:00", "-0500") in
        minutes east of UTC; nothing for a time without one or a text that is
        no offset. */
    std::optional<int> offsetOf (const juce::String& zone)
    {
        if (zone == "Z")
            return 0;
        const auto sign = zone[0];
        const bool colon = zone.length() == 6 && zone[3] == ':';
        if ((sign != '+' && sign != '-') || (!colon && zone.length() != 5))
            return std::nullopt;
        const int hours = digitsAt (zone, 1, 2), minutes = digitsAt (zone, colon ? 4 : 3, 2);
        if (hours < 0 || minutes < 0 || hours > 14 || minutes > 59)
            return std::nullopt;
        return (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
    }

    /** A date and time as the database keeps it ("2018-01-31 23:59:59"), in
        the offset the bank wrote: a payment booked at 23:30 on the bank's
        clock lies on that day wherever the workstation stands, so the same
        file read under any time zone gives the same days. local gets the
        time in the workstation's zone, as earlier versions stored it, for
        finding their rows. */
    juce::String writtenDateTime (const juce::String& written, juce::String* local = nullptr)
    {
        auto text = written.trim();
        // Some banks leave the seconds out ("2024-05-20T08:00Z"): the minute's start.
        if (text.length() >= 16 && text[10] == 'T' && text[13] == ':' && (text.length() == 16 || text[16] != ':'))
            text = text.substring (0, 16) + ":00" + text.substring (16);
        const auto asWritten = text.replaceCharacter ('T', ' ').substring (0, 19);
        if (local != nullptr)
            *local = asWritten;
        if (local == nullptr || text.length() < 19 || text[10] != 'T')
            return asWritten;

        int end = 19;
        if (end < text.length() && text[end] == '.')
            for (++end; end < text.length() && juce::CharacterFunctions::isDigit (text[end]);)
                ++end;
        const auto zone = text.substring (end);
        const auto offsetMinutes = zone.isEmpty() ? std::nullopt : offsetOf (zone);
        if (!offsetMinutes)
            return asWritten;

        const int year = digitsAt (text, 0, 4), month = digitsAt (text, 5, 2), day = digitsAt (text, 8, 2),
                  hour = digitsAt (text, 11, 2), minute = digitsAt (text, 14, 2), second = digitsAt (text, 17, 2);
        if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0
            || minute > 59 || second < 0 || second > 60)
            return asWritten;

        const juce::Time utc (year, month - 1, day, hour, minute, second, 0, false);
        *local = (utc - juce::RelativeTime::minutes (*offsetMinutes)).formatted ("%Y-%m-%d %H:%M:%S");
        return asWritten;
    }

    /** The date of a ValDt or BookgDt: its Dt as it stands, else its DtTm
        as written; empty when it has neither. local as for writtenDateTime. */
    juce::String dateOf (const xmlNode* choice, juce::String* local = nullptr)
    {
        const auto day = StatementXml::textOf (StatementXml::child (choice, "Dt")).trim();
        if (day.isNotEmpty())
        {
            if (local != nullptr)
                *local = day;
            return day;
        }
        return writtenDateTime (StatementXml::textOf (StatementXml::child (choice, "DtTm")), local);
    }

    /** The day of a balance: its Dt/Dt at midnight, else its Dt/DtTm; empty
        without a balance. */
    juce::String balanceDate (const xmlNode* balance)
    {
        const auto* date = StatementXml::child (balance, "Dt");
        if (date == nullptr)
            return {};
        if (const auto* day = StatementXml::child (date, "Dt"))
            return StatementXml::textOf (day).trim() + " 00:00:00";
        return writtenDateTime (StatementXml::textOf (StatementXml::child (date, "DtTm")));
    }

    /** A reference as the bank wrote it; empty for none or a placeholder,
        which banks write for every entry alike. */
    juce::String bankReference (const xmlNode* element)
    {
        const auto text = StatementXml::textOf (element).trim();
        for (const char* placeholder : {"NOTPROVIDED", "NONREF", "/"})
            if (text.equalsIgnoreCase (placeholder))
                return {};
        return BankaText::forColumn (text, 60);
    }

    /** The account servicer's reference of one payment. The payer's own
        references (EndToEndId, often the invoice's number) name no entry. */
    juce::String transactionReference (const xmlNode& transaction)
    {
        return bankReference (StatementXml::find (&transaction, "Refs/AcctSvcrRef"));
    }

    /** The reference earlier versions stored for a payment: its servicer
        reference, else the end-to-end id, else the transaction id. */
    juce::String earlierTransactionReference (const xmlNode& transaction)
    {
        const auto* refs = StatementXml::child (&transaction, "Refs");
        for (const char* name : {"AcctSvcrRef", "EndToEndId", "TxId"})
            if (const auto text = bankReference (StatementXml::child (refs, name)); text.isNotEmpty())
                return text;
        return {};
    }

    /** The code of a status or balance type as either message version writes
        it: the text itself (<Sts>BOOK</Sts>) or its Cd or Prtry
        (<Sts><Cd>BOOK</Cd></Sts>). */
    juce::String codeOf (const xmlNode* element)
    {
        if (element == nullptr)
            return {};
        if (const auto* code = StatementXml::child (element, "Cd"))
            return StatementXml::textOf (code).trim();
        if (const auto* own = StatementXml::child (element, "Prtry"))
            return StatementXml::textOf (own).trim();
        return StatementXml::textOf (element).trim();
    }

    /** A payment reference in a payer's free text: the SI model (SI, two
        digits, then digits and dashes) or the RF creditor reference (RF, two
        check digits, then letters and digits), as the payer wrote it. */
    juce::String referenceIn (const juce::String& text)
    {
        for (int i = 0; i + 4 <= text.length(); ++i)
        {
            const auto a = juce::CharacterFunctions::toUpperCase (text[i]),
                       b = juce::CharacterFunctions::toUpperCase (text[i + 1]);
            const bool si = a == 'S' && b == 'I', rf = a == 'R' && b == 'F';
            if ((!si && !rf) || digitsAt (text, i + 2, 2) < 0
                || (i > 0 && juce::CharacterFunctions::isLetterOrDigit (text[i - 1])))
                continue;

            int end = i + 4;
            if (end < text.length() && text[end] == ' ')
                ++end;
            const int bodyStart = end;
            while (end < text.length()
                   && (si ? juce::CharacterFunctions::isDigit (text[end]) || text[end] == '-'
                          : juce::CharacterFunctions::isLetterOrDigit (text[end])))
                ++end;
            if (end > bodyStart && juce::CharacterFunctions::isDigit (text[bodyStart]))
                return text.substring (i, end).trimCharactersAtEnd ("-");
        }
        return {};
    }

    /** Refuses an amount or account in a currency other than the account's;
        an amount that names none is taken as the account's. */
    void checkCurrency (const juce::String& currency, const juce::String& label)
    {
        const auto code = currency.trim();
        if (code.isNotEmpty() && !code.equalsIgnoreCase (accountCurrency))
            refuseContent (NEEDS_TRANS ("Bank statement in another currency:"), label + ": " + code);
    }

    /** A post code and town as a bank writes them on an address line:
        "1000 Ljubljana" or "SI-1000 Ljubljana". */
    bool readPostalLine (const juce::String& line, juce::String& postCode, juce::String& town)
    {
        auto rest = line.trim();
        if (rest.length() > 3 && juce::CharacterFunctions::isLetter (rest[0])
            && juce::CharacterFunctions::isLetter (rest[1]) && rest[2] == '-')
            rest = rest.substring (3);
        int digits = 0;
        while (digits < rest.length() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        if (digits < 4 || digits > 5 || digits >= rest.length() || rest[digits] != ' ')
            return false;
        postCode = rest.substring (0, digits);
        town = rest.substring (digits).trim();
        return town.isNotEmpty();
    }

    bool isDebit (const juce::XmlElement& row)
    {
        return row.getStringAttribute ("CdtDbtInd") == "DBIT";
    }

    /** Whether the row's money went out: a debit, or the reversal of a credit
        turned round; it decides the counter-party's side and the column. */
    bool paysOut (const juce::XmlElement& row)
    {
        return isDebit (row) != row.getBoolAttribute ("Rvsl");
    }

    /** A decimal number with a point: a sign, digits with at most one point and
        at least one digit, blanks around it; small enough for a Decimal, and
        with no more decimals than it can read. */
    bool isPointDecimal (const juce::String& text)
    {
        int digits = 0, wholeDigits = 0, decimals = 0;
        bool first = true, point = false, leadingZeros = true;
        for (auto c : text.trim())
        {
            const bool sign = first && (c == '+' || c == '-');
            first = false;
            if (sign)
                continue;
            if (c == '.' && !point)
                point = true;
            else if (c >= '0' && c <= '9')
            {
                ++digits;
                if (point)
                    ++decimals;
                else if (!(leadingZeros && c == '0'))
                {
                    leadingZeros = false;
                    ++wholeDigits;
                }
            }
            else
                return false;
        }
        return digits > 0 && wholeDigits <= 12 && decimals <= 30;
    }

    std::unique_ptr<juce::XmlElement> columnOf (const juce::String& name, int id)
    {
        auto column = std::make_unique<juce::XmlElement> ("COLUMN");
        column->setAttribute ("columnId", id);
        column->setAttribute ("name", name);
        column->setAttribute ("org_name", name);
        column->setAttribute ("table", tableName);
        column->setAttribute ("org_table", tableName);
        column->setAttribute ("type", 0);
        column->setAttribute ("width", 10 * name.length());
        return column;
    }

    /** Links the children in their order; prepending from the last needs no
        walk along the element's list of children. */
    void adoptAll (juce::XmlElement& parent, std::vector<std::unique_ptr<juce::XmlElement>>& children)
    {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            parent.prependChildElement (it->release());
        children.clear();
    }
} // namespace

//==============================================================================
Banka::Banka (const juce::String& filePath, BankaProgress* progress) : path (filePath)
{
    setNakazila (progress);
}

Banka::~Banka() = default;

juce::String Banka::getFirstDay() const
{
    juce::String first;
    for (const auto& statement : statements)
        if (statement.from.isNotEmpty() && (first.isEmpty() || statement.from < first))
            first = statement.from;
    return first;
}

int Banka::steviloNakazil (const juce::String& filePath)
{
    static constexpr const char* tag = "Banka::steviloNakazil";
    MostrelLog::write (tag, "start");
    const auto file = existingFile (filePath);

    try
    {
        const auto document = StatementXml::read (file);
        int count = 0;
        for (const auto* statement : statementsOf (document))
        {
            const auto* summary = StatementXml::child (statement, "TxsSummry");
            if (summary == nullptr)
                continue;
            if (const auto* all = StatementXml::child (summary, "TtlNtries"))
                count += countOf (all);
            else
                count += countOf (StatementXml::child (summary, "TtlCdtNtries"))
                         + countOf (StatementXml::child (summary, "TtlDbtNtries"));
        }
        return count;
    }
    catch (const myexceptions::BankaException& e)
    {
        failMerged (tag, juce::String::fromUTF8 (e.what()));
    }
}

//==============================================================================
void Banka::setNakazila (BankaProgress* progress)
{
    static constexpr const char* tag = "Banka::setNakazila";
    MostrelLog::write (tag, "start");
    const auto file = existingFile (path);

    try
    {
        auto document = StatementXml::read (file);
        const auto found = statementsOf (document);

        std::vector<std::unique_ptr<juce::XmlElement>> columns, rows;
        int entryNumber = 0;
        for (const auto* element : found)
        {
            Statement statement;
            try
            {
                statement = setIzpisek (*element);
            }
            catch (const myexceptions::BankaException& e)
            {
                // A statement of an account not registered here is left out
                // and named; the file's other statements go in. A file of
                // such statements only is refused.
                const auto message = juce::String::fromUTF8 (e.what());
                if (!message.startsWith (juce::String (NEEDS_TRANS ("IBAN ne obstaja!")) + "*"))
                    throw;
                MostrelLog::write (tag, "Izpisek racuna, ki ga ni v bazi, izpuscen: " + message);
                unknownAccounts.add (message.fromFirstOccurrenceOf ("*", false, false));
                if (unknownAccounts.size() == (int) found.size())
                    throw;
                continue;
            }

            // A quiet day, or a second account without movement in the same
            // file: the statement is stored with its header and no entries.
            const auto* first = StatementXml::child (element, "Ntry");
            if (first == nullptr)
                MostrelLog::write (tag, "Izpisek " + statement.label + " " + statement.ownAccount + " nima vnosov");

            if (columns.empty() && first != nullptr)
                for (const xmlNode* c = first->children; c != nullptr; c = c->next)
                    if (c->type == XML_ELEMENT_NODE)
                        if (const auto* field = getEntryField (*c))
                            columns.push_back (columnOf (StatementXml::nameOf (*field), (int) columns.size() + 1));

            for (const xmlNode* entry = first; entry != nullptr; entry = entry->next)
            {
                if (entry->type != XML_ELEMENT_NODE || !StatementXml::isNamed (*entry, "Ntry"))
                    continue;
                if (progress != nullptr && progress->shouldStop())
                    throw Cancelled();

                ++entryNumber;
                ++entryCount;
                for (auto& row : readEntry (*entry, statement.label, entryNumber))
                {
                    MostrelLog::write (tag, "Ntry:" + row->getStringAttribute ("opis"));
                    rows.push_back (std::move (row));
                    rowEntries.push_back (entryNumber);
                    ++statement.rows;
                }
            }

            // A reference two entries of one statement share is a text the
            // bank writes for many, and names neither of them.
            std::map<juce::String, int> uses;
            const auto own = rows.end() - statement.rows;
            for (auto r = own; r != rows.end(); ++r)
                ++uses[(*r)->getStringAttribute ("refBanke")];
            for (auto r = own; r != rows.end(); ++r)
                if (uses[(*r)->getStringAttribute ("refBanke")] > 1)
                    (*r)->setAttribute ("refBanke", juce::String());
            statements.push_back (std::move (statement));
        }

        table = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
        auto columnsElement = std::make_unique<juce::XmlElement> ("COLUMNS");
        auto dataElement = std::make_unique<juce::XmlElement> ("DATA");
        adoptAll (*columnsElement, columns);
        adoptAll (*dataElement, rows);

        data = dataElement.get();
        table->prependChildElement (dataElement.release());
        table->prependChildElement (columnsElement.release());
        document.reset();
        MostrelLog::write (tag, "end");
    }
    catch (const myexceptions::BankaException& e)
    {
        table.reset();
        data = nullptr;
        statements.clear();
        rowEntries.clear();
        failMerged (tag, juce::String::fromUTF8 (e.what()));
    }
}

Banka::Statement Banka::setIzpisek (const xmlNode& element)
{
    static constexpr const char* tag = "Banka::setIzpisek";
    MostrelLog::write (tag, "start");

    Statement statement;
    statement.label = BankaText::forColumn (StatementXml::textOf (StatementXml::child (&element, "Id")));

    // The day the statement closes: the opening balance that many banks
    // write first is the day before, and a 3 June statement would be filed
    // under 31 May.
    const auto balances = StatementXml::children (&element, "Bal");
    juce::String closing;
    for (const auto* balance : balances)
        if (codeOf (StatementXml::find (balance, "Tp/CdOrPrtry")) == "CLBD")
        {
            closing = balanceDate (balance);
            break;
        }
    auto date = closing;
    if (date.isEmpty())
        date = writtenDateTime (StatementXml::textOf (StatementXml::find (&element, "FrToDt/ToDtTm")));
    if (date.isEmpty() && !balances.empty())
        date = balanceDate (balances.front());
    if (date.isEmpty())
        date = writtenDateTime (StatementXml::textOf (StatementXml::child (&element, "CreDtTm")));
    statement.date = BankaText::forColumn (date.substring (0, 19));

    // The days the statement covers are its own period, else its closing
    // day: the opening balance is the day before, and a daily statement
    // would otherwise meet the one of the day before.
    const auto dayOf = [] (const juce::String& text)
    {
        const auto d = BankaText::forColumn (text.substring (0, 10));
        return d.length() == 10 ? d : juce::String();
    };
    statement.from = dayOf (writtenDateTime (StatementXml::textOf (StatementXml::find (&element, "FrToDt/FrDtTm"))));
    statement.to = dayOf (writtenDateTime (StatementXml::textOf (StatementXml::find (&element, "FrToDt/ToDtTm"))));
    if (statement.from.isEmpty() || statement.to.isEmpty())
        statement.from = statement.to = dayOf (closing.isNotEmpty() ? closing : statement.date);
    if (statement.to < statement.from)
        std::swap (statement.from, statement.to);
    // Earlier versions kept only one date of a statement, taken from any of
    // its balances or its period: a row so stored is this statement's when
    // it lies on any of them.
    juce::StringArray days{statement.date};
    for (const auto* balance : balances)
        days.add (balanceDate (balance));
    days.add (statement.from);
    days.add (statement.to);
    for (const auto& d : days)
        if (const auto day = dayOf (d); day.isNotEmpty())
        {
            if (statement.reachFrom.isEmpty() || day < statement.reachFrom)
                statement.reachFrom = day;
            if (statement.reachTo.isEmpty() || day > statement.reachTo)
                statement.reachTo = day;
        }
    statement.page = leadingNumber (StatementXml::textOf (StatementXml::find (&element, "StmtPgntn/PgNb")));

    MostrelLog::write (tag, "Dodajam izpisek z oznako " + statement.label + " dne:" + statement.date);

    checkCurrency (StatementXml::textOf (StatementXml::find (&element, "Acct/Ccy")), statement.label);

    statement.ownAccount =
        cleanIBAN (StatementXml::textOf (StatementXml::find (&element, "Acct/Id/IBAN")).removeCharacters (" "));
    SQLtoXml database;
    try
    {
        findOwnAccount (database, statement.ownAccount);
    }
    catch (const myexceptions::BankaException& e)
    {
        // The user finds which statement and account it was.
        refuseContent (e.what(),
                       statement.label + ": "
                           + (statement.ownAccount.isEmpty() ? juce::String ("-") : formatIBAN (statement.ownAccount)));
    }
    MostrelLog::write (tag, "End");
    return statement;
}

int Banka::findOwnAccount (SQLtoXml& database, const juce::String& ownAccount)
{
    const auto company = SettingsStore::current().getIntValue (UpgradeSettingKeys::bPodjetje, 0);
    if (ownAccount.isEmpty())
        throw myexceptions::BankaException (NEEDS_TRANS ("IBAN ne obstaja!"));

    // The account is clean (letters and digits only), so it is safe between quotes.
    const juce::String byAccount = "SELECT id FROM iban WHERE iban = '" + ownAccount + "'";
    const auto ours = database.sqlFetch (byAccount + " AND stranka=" + juce::String (company) + " ORDER BY id");
    if (ours != nullptr)
        if (auto* rows = ours->getChildByName ("DATA"))
            if (auto* row = rows->getFirstChildElement(); row != nullptr && row->getIntAttribute ("id") > 0)
                return row->getIntAttribute ("id");

    // A statement of an account that is not ours would pay our invoices with
    // someone else's receipts.
    const auto any = database.sqlFetch (byAccount);
    if (any != nullptr)
        if (auto* rows = any->getChildByName ("DATA"); rows != nullptr && rows->getFirstChildElement() != nullptr)
            throw myexceptions::BankaException (NEEDS_TRANS ("IBAN ne pripada podjetju!"));
    throw myexceptions::BankaException (NEEDS_TRANS ("IBAN ne obstaja!"));
}

//==============================================================================
const xmlNode* Banka::getEntryField (const xmlNode& child)
{
    if (isExactly (child, "Amt") || isExactly (child, "CdtDbtInd") || isExactly (child, "AcctSvcrRef"))
        return &child;
    if (isExactly (child, "ValDt"))
        return StatementXml::child (&child, "Dt");
    return nullptr;
}

bool Banka::setItemAttribute (juce::XmlElement& row, const xmlNode* source, const juce::String& name)
{
    if (source == nullptr)
        return false;
    row.setAttribute (name.isEmpty() ? StatementXml::nameOf (*source) : name, StatementXml::textOf (source));
    return true;
}

std::vector<std::unique_ptr<juce::XmlElement>> Banka::readEntry (const xmlNode& entry, const juce::String& label,
                                                                 int number)
{
    using X = StatementXml;
    auto row = std::make_unique<juce::XmlElement> ("ITEM");
    std::vector<const xmlNode*> transactions;
    const xmlNode *valueDate = nullptr, *bookingDate = nullptr, *amount = nullptr, *status = nullptr,
                  *reversal = nullptr;
    // What the bank calls the entry: it finds the entry again whatever the
    // reading makes of its texts. Earlier versions took the entry's own
    // number too, which many banks count anew in every statement.
    juce::String entryReference, earlierReference;
    for (const xmlNode* c = entry.children; c != nullptr; c = c->next)
    {
        if (c->type != XML_ELEMENT_NODE)
            continue;

        setItemAttribute (*row, getEntryField (*c), {});
        if (isExactly (*c, "NtryDtls"))
            for (const auto* transaction : X::children (c, "TxDtls"))
                transactions.push_back (transaction);
        if (isExactly (*c, "ValDt") && valueDate == nullptr)
            valueDate = c;
        if (isExactly (*c, "BookgDt") && bookingDate == nullptr)
            bookingDate = c;
        if (isExactly (*c, "Amt"))
            amount = c;
        if (isExactly (*c, "Sts") && status == nullptr)
            status = c;
        if (isExactly (*c, "RvslInd") && reversal == nullptr)
            reversal = c;
        if (isExactly (*c, "NtryRef") && earlierReference.isEmpty())
            earlierReference = bankReference (c);
    }
    if (const auto servicer = bankReference (X::child (&entry, "AcctSvcrRef")); servicer.isNotEmpty())
        entryReference = earlierReference = servicer;

    const auto name = entryName (label, number, row->getStringAttribute ("AcctSvcrRef"));

    // Only money the bank has booked pays an invoice: a pending entry comes
    // again, booked, in a later statement, and would then be counted twice.
    // Older files write no status; their entries are booked.
    const auto code = codeOf (status);
    if (code == "PDNG" || code == "INFO" || code == "FUTR")
    {
        MostrelLog::write ("Banka::setNakazila", "Vnos ni knjizen (" + code + "), izpuscen: " + name);
        ++leftOut;
        return {};
    }
    if (code.isNotEmpty() && code != "BOOK")
        refuseContent (NEEDS_TRANS ("Bank statement entry status unknown:"), name + ": " + code.substring (0, 40));

    const auto reversed = X::textOf (reversal).trim();
    if (reversed == "true" || reversed == "1")
        row->setAttribute ("Rvsl", true);
    else if (reversed.isNotEmpty() && reversed != "false" && reversed != "0")
        refuseContent (NEEDS_TRANS ("Bank statement entry status unknown:"),
                       name + ": RvslInd " + reversed.substring (0, 40));

    // A direction the file does not give would turn a debit into a credit.
    const auto direction = row->getStringAttribute ("CdtDbtInd");
    if (direction != "CRDT" && direction != "DBIT")
        refuseContent (NEEDS_TRANS ("Bank statement entry without a direction:"),
                       (name + " " + direction.substring (0, 40)).trim());
    if (row->getStringAttribute ("Amt").trim().isEmpty())
        refuseContent (NEEDS_TRANS ("Bank statement entry without an amount:"), name);
    checkCurrency (X::attributeOf (amount, "Ccy"), label);

    // A bank that books on the value date often writes only the booking date.
    juce::String local;
    auto date = dateOf (valueDate, &local);
    if (date.isEmpty())
        date = dateOf (bookingDate, &local);
    if (date.isEmpty())
        refuseContent (NEEDS_TRANS ("Bank statement entry without a date:"), name);
    row->setAttribute ("tDate", date);
    if (local != date)
        row->setAttribute ("tDateLocal", local);

    const auto column = paysOut (*row) ? "breme" : "dobro";
    std::vector<std::unique_ptr<juce::XmlElement>> rows;
    row->setAttribute (column, row->getStringAttribute ("Amt"));
    checkAmount (*row, "entry " + juce::String (number));
    if (transactions.size() <= 1)
    {
        if (!transactions.empty())
            readTransaction (*transactions.front(), *row);
        auto reference = entryReference, earlier = earlierReference;
        if (reference.isEmpty() && !transactions.empty())
            reference = transactionReference (*transactions.front());
        if (earlier.isEmpty() && !transactions.empty())
            earlier = earlierTransactionReference (*transactions.front());
        row->setAttribute ("refBanke", reference);
        row->setAttribute ("refEarlier", earlier);
        rows.push_back (std::move (row));
    }
    else
    {
        // A batch: each payment is its own transaction, so that each pays its
        // own invoice, and together they must be the entry the bank booked.
        const auto total = Decimal::fromText (row->getStringAttribute (column));

        Decimal sum;
        int payment = 0;
        for (const auto* transaction : transactions)
        {
            auto part = std::make_unique<juce::XmlElement> (*row);
            readTransaction (*transaction, *part);

            // A payment of a batch is the entry's and its own: by its
            // reference, else by its place in the batch.
            auto own = transactionReference (*transaction);
            if (entryReference.isNotEmpty())
                own = entryReference + "/" + (own.isNotEmpty() ? own : juce::String (payment + 1));
            part->setAttribute ("refBanke", own);
            auto earlier = earlierTransactionReference (*transaction);
            if (earlierReference.isNotEmpty())
                earlier = earlierReference + "/" + (earlier.isNotEmpty() ? earlier : juce::String (payment + 1));
            part->setAttribute ("refEarlier", earlier);

            const auto* ownAmount = X::find (transaction, "AmtDtls/TxAmt/Amt");
            if (ownAmount == nullptr)
                ownAmount = X::child (transaction, "Amt");
            const auto text = X::textOf (ownAmount).trim();
            const auto partName = "entry " + juce::String (number) + ", payment " + juce::String (++payment);
            if (text.isEmpty())
                refuseContent (NEEDS_TRANS ("Bank statement entry without an amount:"), partName);

            checkCurrency (X::attributeOf (ownAmount, "Ccy"), label);
            part->setAttribute (column, text);
            checkAmount (*part, partName);
            sum += Decimal::fromText (part->getStringAttribute (column));
            rows.push_back (std::move (part));
        }

        if (sum != total)
            refuseContent (NEEDS_TRANS ("Bank statement batch does not add up:"),
                           name + " " + total.toString2() + " / " + sum.toString2());
    }

    // A reversal takes back what the entry it reverses booked: a negative
    // amount on that entry's side, so that it is never a payment of its own.
    for (auto& r : rows)
        if (r->getBoolAttribute ("Rvsl"))
            r->setAttribute (column, (Decimal() - Decimal::fromText (r->getStringAttribute (column))).toSqlText());
    return rows;
}

void Banka::readTransaction (const xmlNode& transaction, juce::XmlElement& row)
{
    using X = StatementXml;
    const auto* remittance = X::child (&transaction, "RmtInf");
    const auto* parties = X::child (&transaction, "RltdPties");
    const bool out = paysOut (row);

    if (remittance != nullptr)
    {
        const auto* structured = X::child (remittance, "Strd");
        juce::StringArray unstructured;
        for (const auto* line : X::children (remittance, "Ustrd"))
            unstructured.add (X::textOf (line).trim());
        unstructured.removeEmptyStrings();
        const auto freeText = unstructured.joinIntoString (" ");

        if (structured != nullptr)
        {
            setItemAttribute (row, X::find (structured, "CdtrRefInf/Ref"), "Ref");
            setItemAttribute (row, X::child (structured, "AddtlRmtInf"), "opis");
            // The payer's own words stay beside the structured text.
            if (freeText.isNotEmpty())
                row.setAttribute ("opis", (row.getStringAttribute ("opis").trim() + " " + freeText).trim());
        }
        else if (freeText.isNotEmpty() || X::child (remittance, "Ustrd") != nullptr)
            row.setAttribute ("opis", freeText);
        else if (parties != nullptr)
        {
            if (out)
                row.setAttribute ("opis", TRANS ("transakcija_placilo_na") + X::textOf (X::find (parties, "Cdtr/Nm"))
                                              + X::textOf (X::find (parties, "Cdtr/Pty/Nm")));
            else
                row.setAttribute ("opis", TRANS ("transakcija_placilo_iz") + X::textOf (X::find (parties, "Dbtr/Nm"))
                                              + X::textOf (X::find (parties, "Dbtr/Pty/Nm")));
        }

        // A reference the payer wrote only in the free text is still the
        // payment's reference: it is matched, or listed as not matched.
        if (row.getStringAttribute ("Ref").trim().isEmpty())
            if (const auto found = referenceIn (freeText); found.isNotEmpty())
                row.setAttribute ("Ref", found);
    }

    if (parties != nullptr)
    {
        // The side the money went to or came from. A reversal's party may
        // stand as in the payment it takes back or on the side the money now
        // goes: it is read where the bank wrote it.
        auto creditor = out;
        const auto carries = [parties] (bool c)
        {
            return X::find (parties, c ? "CdtrAcct/Id/IBAN" : "DbtrAcct/Id/IBAN") != nullptr
                   || X::child (parties, c ? "Cdtr" : "Dbtr") != nullptr;
        };
        if (row.getBoolAttribute ("Rvsl") && !carries (creditor) && carries (!creditor))
            creditor = !creditor;
        setItemAttribute (row, X::find (parties, creditor ? "CdtrAcct/Id/IBAN" : "DbtrAcct/Id/IBAN"), "trIBAN");
        if (const auto* party = X::child (parties, creditor ? "Cdtr" : "Dbtr"))
            readParty (*party, row);
        const auto* agent =
            X::find (&transaction, creditor ? "RltdAgts/CdtrAgt/FinInstnId" : "RltdAgts/DbtrAgt/FinInstnId");
        if (!setItemAttribute (row, X::child (agent, "BIC"), "trBIC"))
            setItemAttribute (row, X::child (agent, "BICFI"), "trBIC");
    }

    // A payer named without an account has no account row to carry a
    // partner: the name and address stay in the transaction's own text.
    const auto name = row.getStringAttribute ("trIme").trim();
    if (row.getStringAttribute ("trIBAN").trim().isEmpty() && name.isNotEmpty())
    {
        auto opis = row.getStringAttribute ("opis").trim();
        juce::StringArray who;
        if (!opis.contains (name))
            who.add (name);
        who.add ((row.getStringAttribute ("trUlica") + " " + row.getStringAttribute ("trHisnast")).trim());
        who.add ((row.getStringAttribute ("trPostnast") + " " + row.getStringAttribute ("trPostaime")).trim());
        who.removeEmptyStrings();
        if (!who.isEmpty())
            opis = (opis.isEmpty() ? juce::String() : opis + " - ") + who.joinIntoString (", ");
        row.setAttribute ("opis", opis);
    }

    if (row.hasAttribute ("opis"))
        row.setAttribute ("opis", BankaText::forColumn (row.getStringAttribute ("opis"), descriptionLength));
}

void Banka::readParty (const xmlNode& party, juce::XmlElement& row)
{
    using X = StatementXml;
    // Newer messages wrap the party in Pty (an agent could stand there too).
    const auto* who = X::child (&party, "Pty");
    if (who == nullptr)
        who = &party;
    const auto* address = X::child (who, "PstlAdr");
    const auto lines = X::children (address, "AdrLine");

    setItemAttribute (row, X::child (who, "Nm"), "trIme");
    // A tax number, where the bank gives one among the party's ids.
    for (const auto* other : X::children (X::find (who, "Id/OrgId"), "Othr"))
        if (codeOf (X::find (other, "SchmeNm")) == "TXID")
            setItemAttribute (row, X::child (other, "Id"), "trDavcna");
    if (!setItemAttribute (row, X::child (who, "CtryOfRes"), "trDrzava"))
        setItemAttribute (row, X::child (address, "Ctry"), "trDrzava");

    // A structured address where the bank gives one, else its address lines:
    // the first the street, a later one the post code and town.
    if (!setItemAttribute (row, X::child (address, "StrtNm"), "trUlica") && !lines.empty())
        setItemAttribute (row, lines.front(), "trUlica");
    setItemAttribute (row, X::child (address, "BldgNb"), "trHisnast");

    juce::String postCode, town;
    for (size_t i = 1; i < lines.size() && postCode.isEmpty(); ++i)
        readPostalLine (X::textOf (lines[i]), postCode, town);
    if (!setItemAttribute (row, X::child (address, "PstCd"), "trPostnast") && postCode.isNotEmpty())
        row.setAttribute ("trPostnast", postCode);
    if (!setItemAttribute (row, X::child (address, "TwnNm"), "trPostaime") && town.isNotEmpty())
        row.setAttribute ("trPostaime", town);
}

void Banka::checkAmount (juce::XmlElement& row, const juce::String& entryName)
{
    // The server reads "1.234,56" as 1.234 without a word, so an amount is
    // taken only as a plain decimal number with a point.
    const auto* column = paysOut (row) ? "breme" : "dobro";
    const auto text = row.getStringAttribute (column).trim();
    if (text.isEmpty())
        refuseContent (NEEDS_TRANS ("Bank statement entry without an amount:"), entryName);
    if (!isPointDecimal (text))
        refuseContent (NEEDS_TRANS ("Bank statement amount is not a decimal number with a point:"),
                       entryName + " " + text.substring (0, 40));
    // The direction of an entry is its CdtDbtInd alone; a negative amount
    // would book a debit as a negative credit.
    if (text.startsWithChar ('-'))
        refuseContent (NEEDS_TRANS ("Bank statement amount is negative:"), entryName + " " + text.substring (0, 40));
    // Money moves in cents: 12.345 is no amount a bank books, and stored it
    // would pay an invoice a fraction of a cent.
    const auto value = Decimal::fromText (text);
    if (Decimal::fromText (value.toString2()) != value)
        refuseContent (NEEDS_TRANS ("Bank statement amount is not in cents:"),
                       entryName + " " + text.substring (0, 40));
    row.setAttribute (column, value.toSqlText());
}
