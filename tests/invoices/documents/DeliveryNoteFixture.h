#pragma once

#include "tests/warehouse/WarehouseFixture.h"

#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "invoices/PregledBazePostavkaPrenos.h"
#include "invoices/documents/Prenosnica.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/SkladisceChoicePropertyComponent.h"
#include "tests/support/TestCompany.h"
#include "warehouse/WarehouseSettingKeys.h"

#include <algorithm>

/** The company's warehouses A and B, warehouse K of consignment partner X,
    a lot of one article in each and a lot of a second article in A; this
    workstation's premises and cash register number the notes. */
class DeliveryNote : public WarehouseTest
{
protected:
    void SetUp() override
    {
        WarehouseTest::SetUp();
        company = addPartner ("Klet d.o.o.", 1);
        TestCompany().id (company).install();
        x = addPartner ("Vinoteka X", 16);
        a = addWarehouse ("A");
        b = addWarehouse ("B");
        k = addWarehouse ("K", x);
        article = addArticle ("Rebula", 2);
        second = addArticle ("Malvazija", 2);
        lotA = addLot (article, a);
        lotB = addLot (article, b);
        lotK = addLot (article, k);
        lotA2 = addLot (second, a);

        db.exec ("INSERT INTO fubprem (id, oznakapp) VALUES (3, 'PP1')");
        db.exec ("INSERT INTO blagajna (id, oznaka, prostor) VALUES (5, 'B2', 3)");
        auto& settings = SettingsStore::current();
        settings.setValue (WarehouseSettingKeys::oznakappId, 3);
        settings.setValue (InvoiceSettingKeys::oznakapp, "PP1");
        settings.setValue (WarehouseSettingKeys::blagajnaid, 5);
        settings.setValue (InvoiceSettingKeys::blagajna, "B2");
    }

    void TearDown() override
    {
        TestCompany::forget();
        WarehouseTest::TearDown();
    }

    static Hramba lot (int id)
    {
        Hramba fresh;
        fresh.id = id;
        EXPECT_TRUE (fresh.reload (nullptr));
        return fresh;
    }

    /** Takes a lot as the plan picker does: checked, then a line. */
    static bool add (Prenosnica& note, int lotId)
    {
        const auto picked = lot (lotId);
        return note.takeLot (picked, picked.skladisce);
    }

    static void chooseReceiving (Prenosnica& note, int warehouse)
    {
        note.skladisceValue = warehouse;
        pump();
    }

    /** The toolbox button with that caption (translated), or null. */
    static juce::TextButton* toolButton (juce::Component& root, const char* caption)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child);
                button != nullptr && button->getButtonText() == juce::translate (caption))
                return button;
            if (auto* found = toolButton (*child, caption))
                return found;
        }
        return nullptr;
    }

    /** The open plan window a note's line buttons open, or null. */
    static MostrelWindow* pickerWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* picker = dynamic_cast<MostrelWindow*> (desktop.getComponent (i));
                picker != nullptr && picker->getName() == juce::translate ("DodajDrugo"))
                return picker;
        return nullptr;
    }

    /** Sets the count of the note's line i. */
    static void setCount (Prenosnica& note, int line, int count)
    {
        note.getGrid()->getRow (line)->setAttribute ("Kolicina", count);
    }

    /** The pieces a lot holds. */
    int held (int lot) { return std::stoi (db.value ("SELECT stevilo FROM hramba WHERE id=" + std::to_string (lot))); }

    int company = 0, x = 0, a = 0, b = 0, k = 0, article = 0, second = 0, lotA = 0, lotB = 0, lotK = 0, lotA2 = 0;
};
