/*
 * Covers the business partner record and the bank account record: reading them from XML rows, the
 * partner's tax number and address text, comparison, and writing an account back to a row. The
 * helper partner supplies a complete address, so a test states only the id, the tax number and the
 * VAT registration, and clears the fields whose absence it wants to see.
 */
#include "records/iban.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    stranka partner (int id, const char* davcna, bool registered)
    {
        stranka s;
        s.id = id;
        s.ime = "Vinar";
        s.naslov = "Cesta 1, Vas";
        s.posta = "SI-1000 Ljubljana";
        s.DrzavaDolgo = "Slovenija";
        s.davcna = davcna;
        s.tipdavka = registered;
        return s;
    }

    // Builds the line with the same translation call and key for the label, so the expectation
    // does not depend on the language loaded.
    juce::String taxLine (const char* key, const char* number)
    {
        return juce::translate (key) + ": " + number;
    }
} // namespace

TEST (StrankaRecord, aRowIsReadWithoutLineBreaksAndWithItsConversions)
{
    // Numbers are read from the start of the text, so "30 dni" gives 30 and "abc" gives 0. The
    // flag accepts " YES " despite its spaces and capitals. Line breaks inside the name are
    // removed without a space in their place.
    juce::XmlElement row ("ITEM");
    row.setAttribute ("id", "42");
    row.setAttribute ("ime", "Vinska\nklet\r");
    row.setAttribute ("ulica", " Cesta ");
    row.setAttribute ("rokplacila", "30 dni");
    row.setAttribute ("popust", "12.5");
    row.setAttribute ("tipdavka", " YES ");
    row.setAttribute ("DrzavaEU", "0");
    row.setAttribute ("tipstranke", "9");
    row.setAttribute ("ibanid", "abc");

    const stranka s (row);
    EXPECT_EQ (s.id, 42);
    EXPECT_EQ (s.ime, "Vinskaklet");
    EXPECT_EQ (s.ulica, " Cesta ") << "nothing else is trimmed";
    EXPECT_EQ (s.rokplacila, 30);
    EXPECT_DOUBLE_EQ (s.popust, 12.5);
    EXPECT_TRUE (s.tipdavka);
    EXPECT_FALSE (s.DrzavaEU);
    EXPECT_EQ (s.tipstranke, 9);
    EXPECT_EQ (s.ibanid, 0);
    EXPECT_TRUE (s.dolgoime.isEmpty() && s.IBAN.isEmpty()) << "missing columns read as empty";

    const stranka empty;
    EXPECT_EQ (empty.id, -1);
    EXPECT_FALSE (empty.tipdavka || empty.DrzavaEU);
}

TEST (StrankaRecord, thePrintedTaxNumberLosesItsPrefixOnlyWhenNotRegisteredForVat)
{
    // The prefix SI is part of the number for a partner registered for VAT and is dropped
    // otherwise. A number without that prefix, or an empty one, comes back unchanged.
    EXPECT_EQ (partner (1, "SI12345678", true).getDavcna(), "SI12345678");
    EXPECT_EQ (partner (1, "SI12345678", false).getDavcna(), "12345678");
    EXPECT_EQ (partner (1, "ABC", false).getDavcna(), "ABC");
    EXPECT_EQ (partner (1, "", false).getDavcna(), "");
}

TEST (StrankaRecord, theTextOfEachMode)
{
    struct Case
    {
        const char* name;
        stranka record;
        int mode;
        juce::StringArray lines;
    };

    // Two incomplete partners, used to show that an empty field leaves no blank line in the text.
    auto bare = partner (5, "", false);
    bare.naslov = {};
    bare.posta = {};
    auto noCountry = partner (5, "", false);
    noCountry.DrzavaDolgo = {};

    // An id of 0 or -1 gives no text at all. The country appears in modes 1 and 2, the tax number
    // in modes 0, -1 and 1. The tax line comes after a blank line, and both are left out when
    // there is no number. The registration decides label and number together: SI123 stays whole
    // under Stranka_Vat and becomes 123 under Stranka_davcna.
    const std::vector<Case> cases{
        {"id 0", partner (0, "SI1", true), 0, {}},
        {"id -1", partner (-1, "SI1", true), 1, {}},
        {"mode 3, no address or post", bare, 3, {"Vinar"}},
        {"mode 0, no tax number", partner (5, "", true), 0, {"Vinar", "Cesta 1, Vas", "SI-1000 Ljubljana"}},
        {"mode 0, VAT",
         partner (5, "SI123", true),
         0,
         {"Vinar", "Cesta 1, Vas", "SI-1000 Ljubljana", "", taxLine ("Stranka_Vat", "SI123")}},
        {"mode -1, not VAT",
         partner (5, "SI123", false),
         -1,
         {"Vinar", "Cesta 1, Vas", "SI-1000 Ljubljana", "", taxLine ("Stranka_davcna", "123")}},
        {"mode 1",
         partner (5, "SI123", true),
         1,
         {"Vinar", "Cesta 1, Vas", "SI-1000 Ljubljana", "Slovenija", "", taxLine ("Stranka_Vat", "SI123")}},
        {"mode 1, no country", noCountry, 1, {"Vinar", "Cesta 1, Vas", "SI-1000 Ljubljana"}},
        {"mode 2", partner (5, "SI123", true), 2, {"Vinar", "Cesta 1, Vas", "SI-1000 Ljubljana", "Slovenija"}},
        {"mode 4", partner (5, "SI123", true), 4, {"Vinar", "Cesta 1, Vas", "SI-1000 Ljubljana"}},
    };

    // An empty list joins to an empty string, which is what the cases without a valid id expect.
    for (auto& c : cases)
        EXPECT_EQ (c.record.getText (c.mode), c.lines.joinIntoString ("\n")) << c.name;
}

TEST (StrankaRecord, recordsDifferingInAnyFieldAreNotEqual)
{
    const auto original = partner (7, "SI1", true);
    EXPECT_EQ (original, partner (7, "SI1", true));

    // The name differs only in the case of its first letter, so the comparison must be
    // case-sensitive. Every entry has to set a value different from the one partner gives or the
    // default, or the copy would still be equal.
    const std::vector<std::function<void (stranka&)>> changes{
        [] (stranka& s) { s.id = 8; },           [] (stranka& s) { s.ime = "vinar"; },
        [] (stranka& s) { s.hisnastdod = "a"; }, [] (stranka& s) { s.drzava = 185; },
        [] (stranka& s) { s.DrzavaEU = true; },  [] (stranka& s) { s.telefon2 = "1"; },
        [] (stranka& s) { s.rokplacila = 8; },   [] (stranka& s) { s.popust = 0.5; },
        [] (stranka& s) { s.ibanid = 2; },       [] (stranka& s) { s.gln = "x"; },
        [] (stranka& s) { s.tipdavka = false; }, [] (stranka& s) { s.tipstranke = 1; },
    };
    for (size_t i = 0; i < changes.size(); ++i)
    {
        auto changed = original;
        changes[i](changed);
        EXPECT_NE (changed, original) << "change " << i;
    }
}

TEST (IbanRecord, aBrowserRowAndTheRowOfAnAccountNotStoredYet)
{
    juce::XmlElement row ("ITEM");
    row.setAttribute ("id", "12");
    row.setAttribute ("iban", "SI56192000000000001");
    row.setAttribute ("nosilecid", "7");
    row.setAttribute ("nosilecime", "Vinar");
    row.setAttribute ("bankaid", "3");
    row.setAttribute ("swift", "LJBASI2X");

    const iban account (row);
    EXPECT_EQ (account.id, 12);
    EXPECT_EQ (account.holder.id, 7);
    EXPECT_EQ (account.holder.ime, "Vinar");
    EXPECT_EQ (account.bank.id, 3);
    EXPECT_EQ (account.bank.swift, "LJBASI2X");

    // An account not stored yet has the id -1 and is written as "auto", while a stored one keeps
    // its number.
    iban pending = account;
    pending.id = -1;
    pending.active = true;
    const auto item = pending.createItem();
    EXPECT_EQ (item->getStringAttribute ("id"), "auto");
    EXPECT_EQ (item->getStringAttribute ("active"), "1");
    // Reading the created row back shows that createItem uses the attribute names the constructor
    // expects, including those of the holder.
    const iban back (*item);
    EXPECT_EQ (back.IBAN, account.IBAN);
    EXPECT_EQ (back.holder.id, 7);
    EXPECT_EQ (account.createItem()->getStringAttribute ("id"), "12");

    const iban empty;
    // The holder and the bank inside an empty account must be empty records too, with the id -1
    // and not 0.
    EXPECT_TRUE (empty.id == -1 && empty.holder.id == -1 && empty.bank.id == -1 && empty.IBAN.isEmpty());
}
