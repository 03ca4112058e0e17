#pragma once

#include "tests/bank/CamtWriter.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "tests/bank/TransactionFixture.h"

#include "bank/BIzpisek.h"
#include "bank/BankaProgressThread.h"

#include <string>
#include <vector>

/**
    The company (partner 1) with its own account for statement files, issued
    invoices that carry payment references, statements and their transactions
    written directly, and a folder for camt.053 files.
*/
class StatementTest : public TransactionTest
{
protected:
    static constexpr const char* companyIban = "SI56191000000123438";

    void SetUp() override
    {
        TransactionTest::SetUp();
        db.exec ("INSERT INTO iban (stranka, banka, iban, active) VALUES (1, 1, '" + std::string (companyIban)
                 + "', 1)");
        companyAccount = lastId();
        SettingsStore::current().setValue (UpgradeSettingKeys::bPodjetje, 1);
        folder = juce::File::createTempFile ("mostrel-statements");
        folder.createDirectory();
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        SettingsStore::current().removeValue (UpgradeSettingKeys::bPodjetje);
        TransactionTest::TearDown();
    }

    /** An issued document of 122.00 (tip 0 invoice, 10 received) carrying the reference. */
    int addReferenced (const std::string& sklic, int tip = 0, int status = 40)
    {
        const int id = addHundred (tip, status);
        db.exec ("UPDATE racun SET sklic='" + sklic + "' WHERE id=" + std::to_string (id));
        return id;
    }

    int addStatement (const std::string& oznaka, const std::string& datum = "2024-05-31 00:00:00")
    {
        db.exec ("INSERT INTO bizpisek (oznaka, datum, datumuvoza, iban) VALUES ('" + oznaka + "', '" + datum
                 + "', '2024-06-01 08:00:00', " + std::to_string (companyAccount) + ")");
        return lastId();
    }

    int addEntry (int statement, const std::string& sklic, const std::string& dobro, const std::string& breme = "0",
                  int racun = 0)
    {
        db.exec ("INSERT INTO transakcija (bizpisek, racun, oznaka, datum, sklic, dobro, breme, iban, active) VALUES ("
                 + std::to_string (statement) + ", " + (racun > 0 ? std::to_string (racun) : std::string ("NULL"))
                 + ", 'Placilo', '2024-05-06 10:00:00', '" + sklic + "', " + dobro + ", " + breme + ", 40, 1)");
        return lastId();
    }

    /** A statement of the company's account with one credit of 122.00 per reference. */
    juce::File writeStatement (const juce::String& name, const juce::String& label,
                               const std::vector<juce::String>& references)
    {
        CamtStatement statement;
        statement.id = label;
        statement.account = companyIban;
        statement.entries.clear();
        int n = 0;
        for (const auto& reference : references)
        {
            CamtEntry entry;
            entry.amount = juce::String ("122.00");
            entry.reference = reference;
            entry.additional = juce::String ("Racun");
            entry.servicerReference = label + "-" + juce::String (++n);
            statement.entries.push_back (entry);
        }
        return CamtWriter::writeFile (CamtWriter::toXml (statement), folder, name);
    }

    /** "statements/transactions" of the whole database. */
    std::string counts()
    {
        return db.value ("SELECT CONCAT((SELECT COUNT(*) FROM bizpisek), '/', (SELECT COUNT(*) FROM transakcija))");
    }

    /** The box that ends an offer of a statement's payments: the statement's
        label, day and account (the company's), then that nothing was
        offered, that all was recorded, or where to give the failures, listed
        numbered, their documents. */
    juce::String summaryOf (int statement, const std::vector<juce::String>& failures, bool offered = true)
    {
        const auto id = std::to_string (statement);
        const auto line =
            juce::translate ("placila_izpiska_izpisek")
                .replace ("{oznaka}", db.value ("SELECT oznaka FROM bizpisek WHERE id=" + id))
                .replace ("{datum}", db.value ("SELECT DATE_FORMAT(datum, '%d.%m.%Y') FROM bizpisek WHERE id=" + id))
                .replace ("{racun}", "SI56 1910 0000 0123 438");
        const auto key = !failures.empty() ? "placila_izpiska_neplacana"
                         : offered         ? "placila_izpiska_vsa"
                                           : "placila_izpiska_brez";
        auto text = line + "\n"
                    + juce::translate (key)
                          .replace ("{okno}", juce::translate ("Preglej Transakcijo"))
                          .replace ("{uredi}", juce::translate ("Edit"))
                          .replace ("{isci}", juce::translate ("Search"));
        int n = 0;
        for (const auto& failure : failures)
            text << "\n" << ++n << ". " << failure;
        return text;
    }

    /** The titles of the boxes shown since `from`, each question marked "?". */
    std::vector<juce::String> boxesSince (size_t from) const
    {
        std::vector<juce::String> titles;
        const auto& shown = dialogs.getShown();
        for (size_t i = from; i < shown.size(); ++i)
            titles.push_back ((shown[i].kind == DialogScript::Kind::message ? "" : "?") + shown[i].title);
        return titles;
    }

    /** The box titles of keys, in order; a key starting with "?" is a question. */
    static std::vector<juce::String> titlesOf (std::initializer_list<const char*> keys)
    {
        std::vector<juce::String> titles;
        for (juce::String key : keys)
            titles.push_back (key.startsWith ("?") ? "?" + juce::translate (key.substring (1)) : juce::translate (key));
        return titles;
    }

    int companyAccount = 0;
    juce::File folder;
};
