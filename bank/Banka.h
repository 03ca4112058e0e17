#pragma once

#include "BankaProgress.h"

#include <juce_core/juce_core.h>

#include <libxml/tree.h>

#include <memory>

class SQLtoXml;

/**
    The import of one bank statement file (ISO 20022 camt.053: a document
    element holding BkToCstmrStmt/Stmt, element names without a namespace
    prefix).

    The file goes in whole or not at all. The constructor reads and checks it
    completely before anything is written: the statement header, its own
    account (an account of the company, the partner of the setting
    `b_podjetje`), at least one entry and every amount (a decimal number
    with a point, never negative: the direction is CdtDbtInd). saveNakazila then
    writes, in one locked section, the statement row (or finds the row of the
    same statement imported before: same label, date and own account), the banks, partners
    and accounts of unknown counter-parties and every entry not stored yet; the
    first failure leaves nothing of the file in the database.

    An entry counts as stored when the statement already holds more equal
    transactions (same reference, amounts, description and date) than the file
    has shown before it: importing a file again adds nothing, and two equal
    payments in one file are both kept. A statement or entry without a date
    is stored without one (NULL).

    Every failure of the reading is a myexceptions::BankaException whose
    message is a list of translation keys joined by "*"; the writing reports
    its failure as a result that carries the translated text. One import runs
    on one thread (the import worker's); nothing here shows a window.
*/
class Banka
{
public:
    /** What the import worker waits after each entry. */
    static constexpr int entryWaitMilliseconds = 250;

    /** Reads and checks the statement file. Throws "xml file <path> does not
        exist" for an empty path or one that names no file; every other failure
        merged after "Error in Xml file BankStatement": the file is refused by
        StatementXml, has no BkToCstmrStmt or Stmt ("Missing BkToCstmrStmt or
        Stmt"), its own account is not in the database ("IBAN ne obstaja!") or
        is not the company's ("IBAN ne pripada podjetju!"), it has no entry
        ("Missing Ntry") or an amount is not a decimal number with a point or
        is negative. */
    explicit Banka (const juce::String& filePath);

    ~Banka();

    /** The number of entries the statement announces in its summary (for the
        import's progress total; never compared with the entries read), 0
        without a summary. Throws like the constructor, as far as reading and
        the statement's elements go. */
    static int steviloNakazil (const juce::String& filePath);

    /** Writes the statement and its entries in one locked section. counter is
        the caller's count of entries handled, across files; total the sum of
        the announced counts of all files; the worker (may be null) gets the
        progress of each entry after the section is stored, then waits
        waitMilliseconds. A failure, with nothing of the file stored, when the
        section cannot be locked or committed, the statement row cannot be
        written or an entry cannot be written (the text names the entry): its
        text is the translation of the pieces of its message (see
        myexceptions::myException::translateMessage). */
    juce::Result saveNakazila (int& counter, int total, BankaProgress* worker,
                               int waitMilliseconds = entryWaitMilliseconds);

    /** The id of the statement's `bizpisek` row once saveNakazila has stored
        it (new or found); 0 before. */
    int getIzpisekID() const noexcept { return izpisekID; }

private:
    void setNakazila();
    void setIzpisek (const xmlNode& statement);

    /** The element of an entry's child that becomes a column of the table:
        Amt, CdtDbtInd and AcctSvcrRef themselves, the Dt of ValDt; none for
        any other child. */
    static const xmlNode* getEntryField (const xmlNode& child);

    /** Stores the source element's text in the row under the name (the
        element's own name when empty); false, with nothing stored, when there
        is no source element. */
    static bool setItemAttribute (juce::XmlElement& row, const xmlNode* source, const juce::String& name);

    static void readEntry (const xmlNode& entry, juce::XmlElement& row);
    static void readDetails (const xmlNode& details, juce::XmlElement& row);
    static void checkAmount (juce::XmlElement& row, int entryNumber);

    int findOwnAccount (SQLtoXml& database) const;
    void storeStatement (SQLtoXml& database);
    void storeEntry (SQLtoXml& database, const juce::XmlElement& row, int entryNumber, int equalBefore);
    int findOrAddAccount (SQLtoXml& database, const juce::XmlElement& row, int entryNumber);

    juce::String path;
    std::unique_ptr<juce::XmlElement> table;
    juce::XmlElement* data = nullptr;
    int izpisekID = 0;

    juce::String label, date, ownAccount;

    JUCE_DECLARE_NON_COPYABLE (Banka)
};
