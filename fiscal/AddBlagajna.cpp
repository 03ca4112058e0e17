/*
 * Shows one cash register as a form and writes it to the blagajna table. The constructor fills the
 * label and description values and premises slot 1, from the given row or from the workstation's
 * settings, and builds the form rows over them. save reads the same three back, checks them, and
 * then looks for a duplicate and writes within one locked section. The id decides which row the
 * duplicate search leaves out, and asNew whether a row is inserted or updated.
 */
#include "AddBlagajna.h"
#include "PoslovniprostorButtonPropertyComponent.h"

#include "fiscal/FiscalSetUpRules.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "partners/ColumnWidths.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    constexpr int blagajnaTextLimit = 200;

    // The server of the program's connections cuts a longer text without a
    // word: a row takes no more than its column holds.
    std::unique_ptr<MostrelTextPropertyComponent> blagajnaTextRow (juce::Value& value, const char* column,
                                                                   const juce::String& caption)
    {
        return std::make_unique<MostrelTextPropertyComponent> (
            value, caption, ColumnWidths::limit ("blagajna", column, blagajnaTextLimit), false);
    }
} // namespace

AddBlagajna::AddBlagajna (const juce::XmlElement* row, juce::Component* parentComponent, bool asNewRegister)
    : asNew (asNewRegister), parent (parentComponent)
{
    constexpr const char* tag = "AddBlagajna::AddBlagajna";
    MostrelLog::write (tag, "AddBlagajna");

    fubprem premises;
    if (row != nullptr)
    {
        oznaka = row->getStringAttribute ("oznaka");
        opis = row->getStringAttribute ("opis");
        id = row->getIntAttribute ("id", 0);
        premises = fubprem (row->getIntAttribute ("prostor", 0), row->getStringAttribute ("oznakapp"));
    }
    else
    {
        const auto& settings = SettingsStore::current();
        oznaka = juce::String();
        opis = juce::String();
        id = -1;
        premises = fubprem (settings.getIntValue (WarehouseSettingKeys::oznakappId, 0),
                            settings.getValue (InvoiceSettingKeys::oznakapp));
    }
    // Slot 1 is where save looks the premises up again with getProstor (1), so it has to be filled
    // even if the user never touches the premises row.
    ProstorListener::setProstorIDN (premises, 1);

    if (asNew)
    {
        // Logged before the reset, so that the entry names the template row.
        MostrelLog::write (tag, "Reseting blagajna id:" + juce::String (id));
        id = -1;
    }

    juce::Array<juce::PropertyComponent*> rows;
    MostrelPropertyPanel::addRow (rows, blagajnaTextRow (oznaka, "oznaka", TRANS ("blagajna_oznaka")));
    MostrelPropertyPanel::addRow (rows, blagajnaTextRow (opis, "opis", TRANS ("blagajna_opis")));
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<PoslovniprostorButtonPropertyComponent> (this, premises.oznakapp, premises.id, this));
    panel.addProperties (rows);
    addAndMakeVisible (panel);
    // Comes after the panel is added: the change of size calls resized, which gives the panel its
    // bounds.
    setSize (400, 300);

    MostrelLog::write (tag, "AddBlagajna end");
}

AddBlagajna::~AddBlagajna()
{
    // The rows are built over oznaka, opis and this object. The panel is declared before both
    // values and would be destroyed after them, so it is emptied here while everything the rows
    // refer to still exists.
    panel.clear();
}

void AddBlagajna::resized()
{
    panel.setBounds (getLocalBounds());
}

bool AddBlagajna::okAction()
{
    return closeWhenSaved (save());
}

juce::Result AddBlagajna::save()
{
    // Both texts are read once, so what is checked below is exactly what is written.
    const auto label = oznaka.toString();
    const auto description = opis.toString();
    if (label.isEmpty())
        return juce::Result::fail (TRANS ("blagajna_missing_oznaka"));
    // The label is the device of every invoice message: one the service
    // refuses would fail the register's first sale.
    if (!FiscalSetUpRules::isLabel (label))
        return juce::Result::fail (TRANS ("blagajna_wrong_oznaka").replace ("%s", label));

    // A premises missing from the row or the settings was read as id 0 and is refused here, before
    // any lock is taken.
    const int premises = getProstor (1).id;
    if (premises <= 0)
        return juce::Result::fail (TRANS ("blagajna_missing_oznakapp"));

    // The label is checked where no other workstation can write the same one
    // before this register is written.
    SQLtoXml data;
    // Declared after data, so it is destroyed first, while the connection object it works on still
    // exists. The returns between here and commit leave the section uncommitted.
    LockedSection section (data, {"blagajna"});
    if (!section.isLocked())
        return juce::Result::fail (TRANS ("blagajna update/insert error"));

    // The register's own row is left out, so an edited one can keep its label. A new register has
    // id -1, which leaves out no stored row: a copy saved with its template's label and premises
    // finds the template and is refused. There is no condition on active, so deactivated registers
    // count too.
    const int found =
        data.sqlQueryOneInt ("SELECT id FROM blagajna WHERE oznaka='" + escapeSQL (label) + "' AND prostor='"
                             + juce::String (premises) + "' AND id!=" + juce::String (id));
    if (data.isOk() && found > 0)
        return juce::Result::fail (TRANS ("podobna blagajna obstaja"));

    bool written = false;
    // Both statements set active to 1, so saving an inactive register also makes it active again.
    if (asNew)
        written = data.sqlQueryNA ("INSERT INTO blagajna(oznaka,active,opis,prostor) VALUES ('" + escapeSQL (label)
                                       + "',1,'" + escapeSQL (description) + "'," + juce::String (premises) + ")",
                                   true);
    else
        written = data.sqlQueryNA ("UPDATE blagajna SET active=1,opis='" + escapeSQL (description) + "',oznaka='"
                                       + escapeSQL (label) + "',prostor='" + juce::String (premises)
                                       + "' WHERE id=" + juce::String (id),
                                   true);

    // The new key is held in a local until the commit succeeds. After a failed commit id is still
    // -1, and the next attempt is again treated as an unsaved register.
    const int newId = written && asNew ? data.lastInsertedID() : id;
    if (!written || !section.commit())
        return juce::Result::fail (TRANS ("blagajna update/insert error"));

    id = newId;
    return juce::Result::ok();
}
