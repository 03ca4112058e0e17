#include "Banka.h"

#include "BankaText.h"
#include "StatementXml.h"

#include "data/Decimal.h"
#include "data/MostrelLog.h"
#include "data/MyExceptions.h"
#include "data/PaymentReference.h"
#include "data/SQLtoXml.h"
#include "data/SettingsStore.h"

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
        return StatementXml::nameOf (element) == name;
    }

    /** The date of a ValDt or BookgDt: its Dt as it stands, else its DtTm
        read as the statement's times are; empty when it has neither. */
    juce::String dateOf (const xmlNode* choice)
    {
        const auto day = StatementXml::textOf (StatementXml::child (choice, "Dt")).trim();
        if (day.isNotEmpty())
            return day;
        return StatementXml::textOf (StatementXml::child (choice, "DtTm"))
            .trim()
            .replaceCharacter ('T', ' ')
            .substring (0, 19);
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
Banka::Banka (const juce::String& filePath) : path (filePath)
{
    setNakazila();
}

Banka::~Banka() = default;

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
void Banka::setNakazila()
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
            auto statement = setIzpisek (*element);

            const auto* first = StatementXml::child (element, "Ntry");
            if (first == nullptr)
                throw myexceptions::BankaException (NEEDS_TRANS ("Missing Ntry"));

            if (columns.empty())
                for (const xmlNode* c = first->children; c != nullptr; c = c->next)
                    if (c->type == XML_ELEMENT_NODE)
                        if (const auto* field = getEntryField (*c))
                            columns.push_back (columnOf (StatementXml::nameOf (*field), (int) columns.size() + 1));

            for (const xmlNode* entry = first; entry != nullptr; entry = entry->next)
            {
                if (entry->type != XML_ELEMENT_NODE || !StatementXml::nameOf (*entry).equalsIgnoreCase ("Ntry"))
                    continue;

                ++entryNumber;
                for (auto& row : readEntry (*entry, statement.label, entryNumber))
                {
                    MostrelLog::write (tag, "Ntry:" + row->getStringAttribute ("opis"));
                    rows.push_back (std::move (row));
                    rowEntries.push_back (entryNumber);
                    ++statement.rows;
                }
            }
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

    juce::String date;
    if (const auto* balance = StatementXml::find (&element, "Bal/Dt/Dt"))
        date = StatementXml::textOf (balance) + " 00:00:00";
    else if (const auto* to = StatementXml::find (&element, "FrToDt/ToDtTm"))
        date = StatementXml::textOf (to);
    else if (const auto* created = StatementXml::child (&element, "CreDtTm"))
        date = StatementXml::textOf (created);
    statement.date = BankaText::forColumn (date.replaceCharacter ('T', ' ').substring (0, 19));

    MostrelLog::write (tag, "Dodajam izpisek z oznako " + statement.label + " dne:" + statement.date);

    checkCurrency (StatementXml::textOf (StatementXml::find (&element, "Acct/Ccy")), statement.label);

    statement.ownAccount =
        cleanIBAN (StatementXml::textOf (StatementXml::find (&element, "Acct/Id/IBAN")).removeCharacters (" "));
    SQLtoXml database;
    findOwnAccount (database, statement.ownAccount);
    MostrelLog::write (tag, "End");
    return statement;
}

int Banka::findOwnAccount (SQLtoXml& database, const juce::String& ownAccount)
{
    const auto company = SettingsStore::current().getIntValue ("b_podjetje", 0);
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
    const xmlNode *valueDate = nullptr, *bookingDate = nullptr, *amount = nullptr;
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
    }

    const auto name = entryName (label, number, row->getStringAttribute ("AcctSvcrRef"));
    checkCurrency (X::attributeOf (amount, "Ccy"), label);

    // A bank that books on the value date often writes only the booking date.
    auto date = dateOf (valueDate);
    if (date.isEmpty())
        date = dateOf (bookingDate);
    if (date.isEmpty())
        refuseContent (NEEDS_TRANS ("Bank statement entry without a date:"), name);
    row->setAttribute ("tDate", date);

    const auto column = isDebit (*row) ? "breme" : "dobro";
    std::vector<std::unique_ptr<juce::XmlElement>> rows;
    if (transactions.size() <= 1)
    {
        if (!transactions.empty())
            readTransaction (*transactions.front(), *row);
        row->setAttribute (column, row->getStringAttribute ("Amt", "0"));
        checkAmount (*row, "entry " + juce::String (number));
        rows.push_back (std::move (row));
        return rows;
    }

    // A batch: each payment is its own transaction, so that each pays its own
    // invoice, and together they must be the entry the bank booked.
    row->setAttribute (column, row->getStringAttribute ("Amt", "0"));
    checkAmount (*row, "entry " + juce::String (number));
    const auto total = Decimal::fromText (row->getStringAttribute (column));

    Decimal sum;
    int payment = 0;
    for (const auto* transaction : transactions)
    {
        auto part = std::make_unique<juce::XmlElement> (*row);
        readTransaction (*transaction, *part);

        const auto* own = X::find (transaction, "AmtDtls/TxAmt/Amt");
        if (own == nullptr)
            own = X::child (transaction, "Amt");
        const auto text = X::textOf (own).trim();
        const auto partName = "entry " + juce::String (number) + ", payment " + juce::String (++payment);
        if (text.isEmpty())
            throw myexceptions::BankaException ("error getting xml from file: the amount of " + partName
                                                + " is missing");

        checkCurrency (X::attributeOf (own, "Ccy"), label);
        part->setAttribute (column, text);
        checkAmount (*part, partName);
        sum += Decimal::fromText (part->getStringAttribute (column));
        rows.push_back (std::move (part));
    }

    if (sum != total)
        refuseContent (NEEDS_TRANS ("Bank statement batch does not add up:"),
                       name + " " + total.toString2() + " / " + sum.toString2());
    return rows;
}

void Banka::readTransaction (const xmlNode& transaction, juce::XmlElement& row)
{
    using X = StatementXml;
    const auto* remittance = X::child (&transaction, "RmtInf");
    const auto* parties = X::child (&transaction, "RltdPties");

    if (remittance != nullptr)
    {
        const auto* structured = X::child (remittance, "Strd");
        const auto* unstructured = X::child (remittance, "Ustrd");
        if (structured != nullptr)
        {
            setItemAttribute (row, X::find (structured, "CdtrRefInf/Ref"), "Ref");
            setItemAttribute (row, X::child (structured, "AddtlRmtInf"), "opis");
        }
        else if (unstructured != nullptr)
            setItemAttribute (row, unstructured, "opis");
        else if (parties != nullptr)
        {
            if (isDebit (row))
                row.setAttribute ("opis", TRANS ("transakcija_placilo_na") + X::textOf (X::find (parties, "Cdtr/Nm")));
            else
                row.setAttribute ("opis", TRANS ("transakcija_placilo_iz") + X::textOf (X::find (parties, "Dbtr/Nm")));
        }
        row.setAttribute ("opis", BankaText::forColumn (row.getStringAttribute ("opis"), descriptionLength));
    }

    if (parties == nullptr)
        return;

    const bool debit = isDebit (row);
    setItemAttribute (row, X::find (parties, debit ? "CdtrAcct/Id/IBAN" : "DbtrAcct/Id/IBAN"), "trIBAN");
    if (const auto* party = X::child (parties, debit ? "Cdtr" : "Dbtr"))
        readParty (*party, row);
    setItemAttribute (
        row, X::find (&transaction, debit ? "RltdAgts/CdtrAgt/FinInstnId/BIC" : "RltdAgts/DbtrAgt/FinInstnId/BIC"),
        "trBIC");
}

void Banka::readParty (const xmlNode& party, juce::XmlElement& row)
{
    using X = StatementXml;
    const auto* address = X::child (&party, "PstlAdr");
    const auto lines = X::children (address, "AdrLine");

    setItemAttribute (row, X::child (&party, "Nm"), "trIme");
    if (!setItemAttribute (row, X::child (&party, "CtryOfRes"), "trDrzava"))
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
    const auto* column = isDebit (row) ? "breme" : "dobro";
    const auto text = row.getStringAttribute (column).trim();
    if (text.isEmpty())
    {
        row.setAttribute (column, "0");
        return;
    }
    if (!isPointDecimal (text))
        throw myexceptions::BankaException ("error getting xml from file: the amount of " + entryName
                                            + " is not a decimal number with a point: " + text.substring (0, 40));
    // The direction of an entry is its CdtDbtInd alone; a negative amount
    // would book a debit as a negative credit.
    if (text.startsWithChar ('-'))
        throw myexceptions::BankaException ("error getting xml from file: the amount of " + entryName
                                            + " is negative: " + text.substring (0, 40));
    row.setAttribute (column, Decimal::fromText (text).toSqlText());
}
