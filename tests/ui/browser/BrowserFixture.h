#pragma once

#include "BrowserTranslations.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"
#include "ui/browser/PregledBaze.h"

/** A small table of countries on the private server, the country layout, and
    the screen-test kit (the program's look, scripted dialogs, a log capture). */
class BrowserFixture : public UiTest
{
public:
    BrowserFixture()
    {
        db.exec ("CREATE TABLE drzava (id INT AUTO_INCREMENT PRIMARY KEY, ime VARCHAR(40) NOT NULL,"
                 " kratica VARCHAR(10) NOT NULL UNIQUE, eu TINYINT NOT NULL DEFAULT 0, opomba VARCHAR(80) NOT NULL "
                 "DEFAULT '',"
                 " active TINYINT NOT NULL DEFAULT 1) DEFAULT CHARSET=utf8");
        db.exec ("INSERT INTO drzava (id, ime, kratica, eu) VALUES (1,'Slovenija','SI',1),(2,'Italija','IT',1),"
                 "(3,'Hrvaška','HR',1),(4,'Češka','CZ',1),(5,'Avstrija','AT',1),(6,'Srbija','RS',0),"
                 "(7,'Ciper','CY',1),(8,'Danska','DK',1)");
    }

    static const ColumnSpec& countryLayout()
    {
        static const char* hidden[] = {"id", "active", ""};
        static const char* shown[] = {"ime", "kratica", "eu", ""};
        static const int codes[] = {6, 2, 25, 0};
        static const int widths[] = {15, 10, 5, 0};
        static const ColumnSpec layout ("drzava_", hidden, shown, codes, widths);
        return layout;
    }

    /** The same with every shown column as a plain text cell. */
    static const ColumnSpec& countryLayoutForCells()
    {
        static const char* hidden[] = {"id", "active", ""};
        static const char* shown[] = {"ime", "kratica", "eu", "opomba", ""};
        static const int codes[] = {6, 2, 25, 6, 0};
        static const int widths[] = {15, 10, 5, 10, 0};
        static const ColumnSpec layout ("drzava_", hidden, shown, codes, widths);
        return layout;
    }

    /** Lets the header's asynchronous sort notification through. */
    static void settle() { pump (30); }

    static juce::StringArray column (PregledBaze& browser, const char* name)
    {
        juce::StringArray values;
        for (auto* row : browser.getRows())
            values.add (row->getStringAttribute (name));
        return values;
    }

    static juce::String u8 (const char* s) { return juce::String::fromUTF8 (s); }

    TestDatabase db{TestDatabase::Contents::empty};
};
