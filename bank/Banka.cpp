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

    /** Logs a failure of reading or checking and throws it merged after the
        key that says the statement file is at fault. */
    [[noreturn]] void failMerged (const char* tag, const juce::String& message)
    {
        MostrelLog::write (tag, message);
        throw myexceptions::BankaException (
            myexceptions::myException::merge (NEEDS_TRANS ("Error in Xml file BankStatement"), message));
    }

    juce::File existingFile (const juce::String& path)
    {
        const auto file = path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);
        if (path.isEmpty() || !file.existsAsFile())
            throw myexceptions::BankaException ("xml file " + path + " does not exist");
        return file;
    }

    /** BkToCstmrStmt/Stmt below the document element (whose own name is not
        looked at). */
    const xmlNode& statementOf (const StatementXml::Document& document)
    {
        const auto* statement =
            StatementXml::child (StatementXml::child (xmlDocGetRootElement (document.get()), "BkToCstmrStmt"), "Stmt");
        if (statement == nullptr)
            throw myexceptions::BankaException (NEEDS_TRANS ("Missing BkToCstmrStmt or Stmt"));
        return *statement;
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
        const auto& statement = statementOf (document);

        const auto* summary = StatementXml::child (&statement, "TxsSummry");
        if (summary == nullptr)
            return 0;
        if (const auto* all = StatementXml::child (summary, "TtlNtries"))
            return countOf (all);
        return countOf (StatementXml::child (summary, "TtlCdtNtries"))
               + countOf (StatementXml::child (summary, "TtlDbtNtries"));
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
        const auto& statement = statementOf (document);
        setIzpisek (statement);

        const auto* first = StatementXml::child (&statement, "Ntry");
        if (first == nullptr)
            throw myexceptions::BankaException (NEEDS_TRANS ("Missing Ntry"));

        std::vector<std::unique_ptr<juce::XmlElement>> columns, rows;
        for (const xmlNode* c = first->children; c != nullptr; c = c->next)
            if (c->type == XML_ELEMENT_NODE)
                if (const auto* field = getEntryField (*c))
                    columns.push_back (columnOf (StatementXml::nameOf (*field), (int) columns.size() + 1));

        int entryNumber = 0;
        for (const xmlNode* entry = first; entry != nullptr; entry = entry->next)
        {
            if (entry->type != XML_ELEMENT_NODE || !StatementXml::nameOf (*entry).equalsIgnoreCase ("Ntry"))
                continue;

            auto row = std::make_unique<juce::XmlElement> ("ITEM");
            readEntry (*entry, *row);
            checkAmount (*row, ++entryNumber);
            MostrelLog::write (tag, "Ntry:" + row->getStringAttribute ("opis"));
            rows.push_back (std::move (row));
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
        failMerged (tag, juce::String::fromUTF8 (e.what()));
    }
}

void Banka::setIzpisek (const xmlNode& statement)
{
    static constexpr const char* tag = "Banka::setIzpisek";
    MostrelLog::write (tag, "start");

    label = BankaText::forColumn (StatementXml::textOf (StatementXml::child (&statement, "Id")));

    date.clear();
    if (const auto* balance = StatementXml::find (&statement, "Bal/Dt/Dt"))
        date = StatementXml::textOf (balance) + " 00:00:00";
    else if (const auto* to = StatementXml::find (&statement, "FrToDt/ToDtTm"))
        date = StatementXml::textOf (to);
    else if (const auto* created = StatementXml::child (&statement, "CreDtTm"))
        date = StatementXml::textOf (created);
    date = BankaText::forColumn (date.replaceCharacter ('T', ' ').substring (0, 19));

    MostrelLog::write (tag, "Dodajam izpisek z oznako " + label + " dne:" + date);

    ownAccount =
        cleanIBAN (StatementXml::textOf (StatementXml::find (&statement, "Acct/Id/IBAN")).removeCharacters (" "));
    SQLtoXml database;
    findOwnAccount (database);
    MostrelLog::write (tag, "End");
}

int Banka::findOwnAccount (SQLtoXml& database) const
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

void Banka::readEntry (const xmlNode& entry, juce::XmlElement& row)
{
    for (const xmlNode* c = entry.children; c != nullptr; c = c->next)
    {
        if (c->type != XML_ELEMENT_NODE)
            continue;

        setItemAttribute (row, getEntryField (*c), {});
        if (isExactly (*c, "NtryDtls"))
            readDetails (*c, row);
        if (isExactly (*c, "ValDt"))
            setItemAttribute (row, StatementXml::child (c, "Dt"), "tDate");
    }

    const auto amount = row.getStringAttribute ("Amt", "0");
    row.setAttribute (isDebit (row) ? "breme" : "dobro", amount);
}

void Banka::readDetails (const xmlNode& details, juce::XmlElement& row)
{
    using X = StatementXml;
    const auto* transaction = X::child (&details, "TxDtls");
    const auto* remittance = X::child (transaction, "RmtInf");
    const auto* parties = X::child (transaction, "RltdPties");

    if (transaction != nullptr && remittance != nullptr)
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
    const auto* party = X::child (parties, debit ? "Cdtr" : "Dbtr");
    setItemAttribute (row, X::find (parties, debit ? "CdtrAcct/Id/IBAN" : "DbtrAcct/Id/IBAN"), "trIBAN");
    if (party != nullptr)
    {
        setItemAttribute (row, X::child (party, "Nm"), "trIme");
        setItemAttribute (row, X::child (party, "CtryOfRes"), "trDrzava");
        setItemAttribute (row, X::find (party, "PstlAdr/AdrLine"), "trUlica");
    }
    setItemAttribute (
        row, X::find (transaction, debit ? "RltdAgts/CdtrAgt/FinInstnId/BIC" : "RltdAgts/DbtrAgt/FinInstnId/BIC"),
        "trBIC");
}

void Banka::checkAmount (juce::XmlElement& row, int entryNumber)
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
        throw myexceptions::BankaException ("error getting xml from file: the amount of entry "
                                            + juce::String (entryNumber)
                                            + " is not a decimal number with a point: " + text.substring (0, 40));
    // The direction of an entry is its CdtDbtInd alone; a negative amount
    // would book a debit as a negative credit.
    if (text.startsWithChar ('-'))
        throw myexceptions::BankaException ("error getting xml from file: the amount of entry "
                                            + juce::String (entryNumber) + " is negative: " + text.substring (0, 40));
    row.setAttribute (column, Decimal::fromText (text).toSqlText());
}
