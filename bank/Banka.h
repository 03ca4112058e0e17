#pragma once

#include "BankaProgress.h"

#include <juce_core/juce_core.h>

#include <libxml/tree.h>

#include <map>
#include <memory>
#include <vector>

class SQLtoXml;

/**
    The import of one bank statement file (ISO 20022 camt.053: a document
    element holding BkToCstmrStmt with one or more Stmt, element names without
    a namespace prefix).

    The file goes in whole or not at all. The constructor reads and checks
    every statement of it completely before anything is written: the header,
    its own account (an account of the company, the partner of the setting
    `b_podjetje`), its currency (the account's: euros), every entry's status
    and direction (CRDT or DBIT), its date (the value date, else the booking
    date) and every amount (a decimal number with a point in whole cents,
    never negative: the direction is CdtDbtInd).
    An entry that bundles several payments (TxDtls) becomes one row per
    payment with its own amount, reference, text and counter-party, once their
    amounts add up to the entry's. saveNakazila then writes, in one locked
    section, each statement's row (or finds the row of the same statement
    imported before: same own account and label, and days that meet, each
    statement on its own), the banks, partners and accounts of unknown counter-parties and
    every entry not stored yet; the first failure leaves nothing of the file
    in the database.

    Only booked entries (status BOOK, or none as older files write) become
    transactions; a pending, information-only or future entry is left out
    with a line in the log. A reversal (RvslInd true) is stored as a negative
    amount on the side of the entry it takes back: a reversed credit of 122.00
    is a credit of -122.00, never a debit that could be offered as a payment.
    A statement without entries (a quiet day) is stored as a statement with
    no transactions.

    An entry is the bank's, whichever statement, label, page or file
    carries it: a monthly statement repeats the daily ones, a bank sends a
    day again with a late entry. It is the own account's entry of the
    account servicer's reference (AcctSvcrRef; a batch's payment by the
    entry's and its own), else of its day as the bank wrote it (never in the
    workstation's zone), amounts (and so its direction), counter-party
    account and payment reference, and its place among the equal entries of
    that day. A placeholder ("NOTPROVIDED", "NONREF", "/", none) and a
    reference two entries of one statement share name no entry, nor does
    the payer's own EndToEndId. The account's transactions stored on the
    days of a statement's entries are read once, and each answers one entry
    of the file: importing a file again adds nothing, and two equal payments
    are both kept, on one page or on two. A statement's row is found again
    by its own account and label and the days it covers (its FrToDt, else
    its closing balance's day); a statement without a date is stored
    without one (NULL).

    Every failure of the reading is a myexceptions::BankaException whose
    message is a list of translation keys joined by "*"; the writing reports
    its failure as a result that carries the translated text. One import runs
    on one thread (the import worker's); nothing here shows a window.
*/
class Banka
{
public:
    /** Thrown when the import worker's user cancelled while the file was read
        or stored; nothing of the file is stored then. */
    struct Cancelled
    {
    };

    /** Reads and checks the statement file. Throws "xml file <path> does not
        exist" for an empty path or one that names no file; every other failure
        merged after "Error in Xml file BankStatement": the file is refused by
        StatementXml, has no BkToCstmrStmt or Stmt ("Missing BkToCstmrStmt or
        Stmt"), no statement's own account is in the database ("IBAN ne
        obstaja!", naming the statement and its account; a file with others
        leaves such statements out, see getUnknownAccounts), a statement's
        account is not the company's ("IBAN ne pripada podjetju!", named), a
        statement is in another currency ("Bank statement in another
        currency:"), an entry has no date ("Bank statement entry without a
        date:"), no amount ("Bank statement entry without an amount:"), an
        amount that is not a decimal number with a point, is negative or holds
        more than cents ("Bank statement amount is not in cents:"), no
        direction or one other than CRDT and DBIT ("Bank statement entry
        without a direction:"), a status or reversal mark it does not know
        ("Bank statement entry status unknown:"), or the payments of an entry
        do not add up to its amount ("Bank statement batch does not add up:").
        The entry is named by its statement, its number in the file and the
        bank's reference. The progress, when given, is asked between entries
        whether to stop (Cancelled). */
    explicit Banka (const juce::String& filePath, BankaProgress* progress = nullptr);

    ~Banka();

    /** The number of entries the statements of the file announce in their
        summaries, 0 for a statement without a summary. Throws like the
        constructor, as far as reading and the statement's elements go. */
    static int steviloNakazil (const juce::String& filePath);

    /** The first day ("%Y-%m-%d") any statement of the file covers; empty
        when none has a date. */
    juce::String getFirstDay() const;

    /** The entries (Ntry) the file holds, booked or not: the progress total. */
    int getEntryCount() const noexcept { return entryCount; }

    /** The statements left out because their own account is not registered
        here, each as "label: account"; the file's other statements are
        stored. A file of such statements only is refused. */
    const juce::StringArray& getUnknownAccounts() const noexcept { return unknownAccounts; }

    /** The entries left out as not booked (pending, information only, future). */
    int getLeftOut() const noexcept { return leftOut; }

    /** The transactions read (booked entries, a batch giving one per payment). */
    int getTransactionCount() const noexcept { return (int) rowEntries.size(); }

    /** Of the transactions read, those saveNakazila stored and those it found
        stored before; 0 before it ran. */
    int getNewCount() const noexcept { return newCount; }
    int getKnownCount() const noexcept { return knownCount; }

    /** The partners saveNakazila added for payers it found no partner of, by name. */
    const juce::StringArray& getNewPartners() const noexcept { return newPartners; }

    /** What the pages of statements stored in one run took: a page's entries
        are never those of another page of the same statement, however alike,
        whichever file carries each page. */
    struct PageClaims
    {
        /** By "account|label", each page's entries as "page|key". */
        std::map<juce::String, juce::StringArray> taken;
    };

    /** Writes the statement and its entries in one locked section. counter is
        the caller's count of entries handled, across files; total the sum of
        the entry counts of all files; the worker (may be null) gets the
        progress of each entry as it is written and is asked whether to stop
        (then the section is rolled back and Cancelled thrown). A failure, with
        nothing of the file stored, when the section cannot be locked or
        committed, the statement row cannot be written or an entry cannot be
        written (the text names the entry): its text is the translation of the
        pieces of its message (see myexceptions::myException::translateMessage). */
    juce::Result saveNakazila (int& counter, int total, BankaProgress* worker, PageClaims* claims = nullptr);

    /** The id of the first statement's `bizpisek` row once saveNakazila has
        stored it (new or found); 0 before. */
    int getIzpisekID() const noexcept { return izpisekIds.isEmpty() ? 0 : izpisekIds.getFirst(); }

    /** The ids of the `bizpisek` rows of all statements of the file, in file
        order, each once, once saveNakazila has stored them; empty before. */
    const juce::Array<int>& getIzpisekIds() const noexcept { return izpisekIds; }

private:
    /** One Stmt of the file as read: its header and the number of rows its
        entries gave, which follow those of the statements before it. */
    struct Statement
    {
        juce::String label, date, ownAccount;
        /** The first and last day ("%Y-%m-%d") the statement covers; empty without a date. */
        juce::String from, to;
        /** The first and last day of any date the statement gives (a balance's
            among them), where a row stored without its period may lie. */
        juce::String reachFrom, reachTo;
        /** StmtPgntn/PgNb; 0 for a statement that is not paged. */
        int page = 0;
        int rows = 0;
    };

    void setNakazila (BankaProgress* progress);
    Statement setIzpisek (const xmlNode& statement);

    /** The element of an entry's child that becomes a column of the table:
        Amt, CdtDbtInd and AcctSvcrRef themselves, the Dt of ValDt; none for
        any other child. */
    static const xmlNode* getEntryField (const xmlNode& child);

    /** Stores the source element's text in the row under the name (the
        element's own name when empty); false, with nothing stored, when there
        is no source element. */
    static bool setItemAttribute (juce::XmlElement& row, const xmlNode* source, const juce::String& name);

    /** The rows of one entry: one, or one per payment of a batch; none for an
        entry that is not booked. label and number name the entry in refusals. */
    std::vector<std::unique_ptr<juce::XmlElement>> readEntry (const xmlNode& entry, const juce::String& label,
                                                              int number);
    static void readTransaction (const xmlNode& transaction, juce::XmlElement& row);
    static void readParty (const xmlNode& party, juce::XmlElement& row);
    static void checkAmount (juce::XmlElement& row, const juce::String& entryName);

    static int findOwnAccount (SQLtoXml& database, const juce::String& ownAccount);
    /** The statement's row, found or added; account gets the id of its own account. */
    int storeStatement (SQLtoXml& database, const Statement& statement, int& account);
    /** page is the statement's page the entry came on, 0 for a statement that is not paged. */
    void storeEntry (SQLtoXml& database, int statementId, int page, const juce::XmlElement& row, int rowNumber);
    /** The SQL of the counter-party's account id: the id of a known one, or
        a variable that the statements added to the batch set for a new one
        (its partner added too when unknown). */
    juce::String findOrAddAccount (SQLtoXml& database, const juce::XmlElement& row, int rowNumber,
                                   juce::StringArray& batch);
    juce::String findOrAddPartner (SQLtoXml& database, const juce::XmlElement& row, int rowNumber,
                                   juce::StringArray& batch);

    juce::String path;
    std::unique_ptr<juce::XmlElement> table;
    juce::XmlElement* data = nullptr;
    std::vector<Statement> statements;
    /** The number in the file of the entry each row comes from. */
    std::vector<int> rowEntries;
    juce::Array<int> izpisekIds;
    juce::StringArray unknownAccounts;
    /** The banks by SWIFT code and the countries by code that this storing
        has looked up: many payers share a few of each. */
    std::map<juce::String, int> banksSeen, countriesSeen;
    juce::StringArray newPartners;
    int entryCount = 0, leftOut = 0, newCount = 0, knownCount = 0;

    JUCE_DECLARE_NON_COPYABLE (Banka)
};
