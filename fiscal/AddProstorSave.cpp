/*
 * Stores a premises as a new row of `fubprem` instead of changing the old one, after registering
 * it with the tax administration when `prijava` is set. An `id` below 1 means a new premises; from
 * 1 up it is the row being replaced, which is made inactive while its registers move to the new
 * row. save() collects the form values, checks the label and the stored status, sends the message
 * and writes the version last. One SQLtoXml object serves the checks, the message's journal row
 * and the final write.
 */
#include "AddProstor.h"
#include "BusinessPremise.h"
#include "ReplyFileNotice.h"

#include "fiscal/FiscalSetUpRules.h"
#include "records/CompanyRecord.h"
#include "records/stranka.h"
#include "data/session/LockedSection.h"
#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "warehouse/WarehouseSettingKeys.h"

// One column of the new row. The value is kept raw here and is escaped and quoted only in
// writeVersion, so escaping it earlier would store it escaped twice.
struct AddProstor::Column
{
    juce::String name, value;
};

namespace
{
    constexpr const char* prostorSaveTag = "AddProstor::save";

    // Texts the form shows translated.
    [[maybe_unused]] const char* const prostorSaveShownTexts[] = {
        NEEDS_TRANS ("napaka oznakapp prazna"),
        NEEDS_TRANS ("napaka isto oznakapp"),
        NEEDS_TRANS ("Cannot write Business Premise to database!"),
        NEEDS_TRANS ("Cannot check status of BP!"),
        NEEDS_TRANS ("Already registered on FURS!"),
        NEEDS_TRANS ("Business Premise registered on FURS but not written to database! Save it again."),
    };

    // Takes the lowest id, so the answer is the same each time when several active rows share the
    // label. The callers read a result of 0 or less as no such row.
    juce::String firstActiveQuery (const juce::String& label)
    {
        return "SELECT id FROM fubprem WHERE oznakapp='" + escapeSQL (label) + "' AND active>0 ORDER BY id LIMIT 1";
    }

    // Every active row, of any label, that is not the highest active row of a
    // label with several. The server's default limit of 1024 bytes would cut
    // the list (and with it an id in two); the statement's own limit is the
    // highest the server takes (1 GiB, as a packet), which a strict session
    // refuses to exceed rather than lowering it.
    juce::String duplicatesQuery()
    {
        // With active rows 3, 7 and 9 of one label and row 5 of another, the inner select gives
        // mid 9 and cid 3 for the first label, mid 5 and cid 1 for the second. The result then
        // holds ids 3 and 7.
        return "SET STATEMENT group_concat_max_len=1073741824 FOR SELECT " + getSqlGroupConcat ("o.id", ",")
               + " FROM fubprem AS o LEFT JOIN (SELECT oznakapp,COUNT(id) AS cid,MAX(id) AS mid FROM fubprem WHERE "
                 "active>0 GROUP BY oznakapp) AS g ON g.oznakapp=o.oznakapp WHERE o.id!=g.mid AND g.cid>1 AND "
                 "o.active>0";
    }

    // The ids go into the statement as they stand, so they must be a comma-separated list of
    // numbers. The list must not be empty, since `IN ()` is a syntax error; repairDuplicates tests
    // that first.
    juce::String deactivateStatement (const juce::String& ids)
    {
        return "UPDATE fubprem SET active=0 WHERE id IN (" + ids + ")";
    }

    juce::String statusQuery (int id)
    {
        return "SELECT status FROM fubprem WHERE id=" + juce::String (id);
    }

    juce::String companyTaxNumber()
    {
        return stranka::stripVatPrefix (CompanyRecord::getPodjetje().facts.davcna);
    }
} // namespace

// Points the registers of the old premises row to the new one. Given a data object, the update
// runs inside that object's open transaction, as writeVersion needs; with null it uses an object
// of its own that lives only for this call.
bool AddProstor::moveBlagajne (int oldId, int newId, SQLtoXml* data)
{
    std::unique_ptr<SQLtoXml> own;
    if (data == nullptr)
    {
        own = std::make_unique<SQLtoXml>();
        data = own.get();
    }
    return data->sqlQueryNA (
        "UPDATE blagajna SET prostor=" + juce::String (newId) + " WHERE prostor=" + juce::String (oldId), true);
}

// Copies the form into the message record. After init() each text holds "NULL", so a text field
// added to the record must be set here too, even if only to an empty string.
BusinessPremiseData AddProstor::messageRecord() const
{
    BusinessPremiseData record;
    record.init();
    record.TaxNumber = taxnumber.toString();
    // Trimmed as in save() and insertColumns, so the label that was checked, the one registered
    // and the one stored are the same.
    record.BusinessPremiseID = oznakapp.toString().trim();
    record.PremiseKind = BusinessPremiseData::premiseKindOf (tip.toString());
    record.CadastralNumber = kataster.toString();
    record.BuildingNumber = stavba.toString();
    record.BuildingSectionNumber = delstavbe.toString();
    record.Street = ulica.toString();
    record.HouseNumber = hisna.toString();
    record.HouseNumberAdditional = hisnadodatno.toString();
    record.Community = obcina.toString();
    record.City = mesto.toString();
    record.PostalCode = postna.toString();
    record.SpecialNotes = opombe.toString();
    // A save only registers a premises, so the message carries no closing element.
    record.ClosingTag = false;
    return record;
}

// Gives the row as the form has it before any registration. `veljava`, `mesid` and `status` are
// provisional: save() finds them by these names and overwrites them once the message is accepted,
// so a renamed column must be changed in both places.
std::vector<AddProstor::Column> AddProstor::insertColumns() const
{
    std::vector<Column> columns;
    const std::pair<const char*, const juce::Value*> trimmed[] = {
        {"taxnumber", &taxnumber}, {"oznakapp", &oznakapp}, {"tip", &tip},
        {"kataster", &kataster},   {"stavba", &stavba},     {"delstavbe", &delstavbe},
        {"ulica", &ulica},         {"hisna", &hisna},       {"hisnadodatno", &hisnadodatno},
        {"obcina", &obcina},       {"mesto", &mesto},       {"postna", &postna},
    };
    for (auto& [name, value] : trimmed)
        columns.push_back ({name, value->toString().trim()});

    columns.push_back ({"veljava", DateTime().toSqlString()});
    // The notes keep their outer spaces and line breaks, unlike the trimmed fields above.
    columns.push_back ({"opombe", opombe.toString()});
    columns.push_back ({"prijava", (bool) prijava.getValue() ? "1" : "0"});
    columns.push_back ({"mesid", juce::String ((int) mesid.getValue())});
    columns.push_back ({"status", juce::String ((int) status.getValue())});
    return columns;
}

// The label is free when no active row carries it, or when the lowest such row is the edited one.
juce::Result AddProstor::checkLabel (SQLtoXml& data, const juce::String& label)
{
    const int first = data.sqlQueryOneInt (firstActiveQuery (label));
    if (!data.isOk() || first <= 0 || first == id)
        return juce::Result::ok();

    // A new premises has no earlier version, so an active row with its label belongs to another
    // premises.
    if (id < 1)
        return juce::Result::fail (TRANS ("napaka isto oznakapp"));
    // For an edited premises the row found may be an older version left active, such as row 7
    // while row 9 is edited, which the repair can clear.
    return repairDuplicates (data, label);
}

// Deactivates the surplus active rows of all labels, then asks again who holds this one. With 7
// and 9 active and 9 edited, 7 goes and the label is free. With 5, 7 and 9 active and 7 edited,
// only 9 stays, so the save is refused.
juce::Result AddProstor::repairDuplicates (SQLtoXml& data, const juce::String& label)
{
    const auto ids = data.sqlQueryOneString (duplicatesQuery()).trim();
    if (ids.isEmpty() || !data.sqlQueryNA (deactivateStatement (ids), true))
    {
        MostrelLog::write (prostorSaveTag, "ERROR: napaka ko je deaktiviralo dvojnike");
        return juce::Result::fail (TRANS ("Cannot write Business Premise to database!"));
    }

    const int found = data.sqlQueryOneInt (firstActiveQuery (label));
    if (data.isOk() && found > 0 && found != id)
    {
        MostrelLog::write (prostorSaveTag, "prostor ki ga urejamo je id:" + juce::String (id)
                                               + " prostor ki smo ga nasli je id:" + juce::String (found));
        return juce::Result::fail (TRANS ("napaka isto oznakapp"));
    }
    return juce::Result::ok();
}

// Replaces the current version in one transaction: the old row goes inactive, the new one is
// inserted and the registers follow. Each step runs only if the one before it succeeded. The
// caller may use newId only when the result is true.
bool AddProstor::writeVersion (SQLtoXml& data, const std::vector<Column>& columns, int& newId)
{
    juce::StringArray names, values;
    for (auto& column : columns)
    {
        names.add (column.name);
        values.add (escapeSQL (column.value));
    }
    // The joining text supplies the inner quotes and the literals the outer ones: columns `tip`
    // and `stavba` with values A and 12 give `(tip,stavba) VALUES('A','12')`. Names and values
    // must stay in the same order.
    const auto insert =
        "INSERT INTO fubprem(" + names.joinIntoString (",") + ") VALUES('" + values.joinIntoString ("','") + "')";

    // One locked section is one transaction: the edited row stays current,
    // with its registers, unless its successor is stored too.
    LockedSection section (data, {"fubprem", "blagajna"});
    bool written = section.isLocked();
    if (written && id >= 1)
        written = data.sqlQueryNA ("UPDATE fubprem SET active=0 WHERE id=" + juce::String (id), true);
    if (written)
        written = data.sqlQueryNA (insert, true);
    if (written)
    {
        // Read right after the insert, because the register move below needs the new key as its
        // target. A key of 0 or less counts as a failed insert.
        newId = data.lastInsertedID();
        written = newId > 0;
    }
    // Registers refer to the premises by row id, so without this step they would stay with the row
    // just made inactive.
    if (written && id >= 1)
        written = moveBlagajne (id, newId, &data);

    // A step that failed without the server refusing a statement leaves the
    // section without its commit, which rolls back the steps before it.
    return written && section.commit();
}

// The label and status checks come before the message, since a registration already sent cannot be
// taken back by a database rollback.
juce::Result AddProstor::save()
{
    MostrelLog::write (prostorSaveTag, "add BusinessPremise");

    // Must come before the record and the columns are built, as both read this value.
    if (taxnumber.toString().isEmpty())
        taxnumber = companyTaxNumber();

    const auto record = messageRecord();
    auto columns = insertColumns();

    const auto label = oznakapp.toString().trim();
    if (label.isEmpty())
        return juce::Result::fail (TRANS ("napaka oznakapp prazna"));
    // Refused here too when the premises is not registered now: the service
    // would refuse its registration and every invoice issued in it.
    if (!FiscalSetUpRules::isLabel (label))
        return juce::Result::fail (TRANS ("napaka oznakapp pravilo").replace ("%s", label));

    SQLtoXml data;
    if (const auto checked = checkLabel (data, label); checked.failed())
        return checked;

    const bool registering = prijava.getValue();
    if (id >= 1)
    {
        // The stored status is asked, not the form's. Only a save that would register again is
        // refused; a registered premises can still be saved without `prijava`.
        const int stored = data.sqlQueryOneInt (statusQuery (id));
        if (!data.isOk())
        {
            MostrelLog::write (prostorSaveTag, "Cannot check status of BP! 2");
            return juce::Result::fail (TRANS ("Cannot check status of BP!"));
        }
        if (registering && stored != 0)
        {
            MostrelLog::write (prostorSaveTag, "Already registered on FURS!");
            return juce::Result::fail (TRANS ("Already registered on FURS!"));
        }
    }

    if (registering)
    {
        int messageKey = 0;
        try
        {
            // The constructor checks, journals and signs the request, and a failure arrives as an
            // exception. The column changes below are therefore reached only after the service has
            // accepted the message.
            BusinessPremise message (record, &data);
            message.sendMessage();
            messageKey = message.getMessageID();
            ReplyFileNotice::tell (message, ReplyFileNotice::Confirmed::premises, this);
        }
        catch (const myexceptions::myException& e)
        {
            MostrelLog::write (prostorSaveTag, juce::String::fromUTF8 (e.what()));
            // Leaves before writeVersion, so the edited row stays the current version.
            return juce::Result::fail (
                myexceptions::myException::translateMessage (juce::String::fromUTF8 (e.what())).trim());
        }

        // Status 1 is what the check above refuses on the next registering save, `mesid` links the
        // row to its journal entry, and `veljava` comes from the same function as the validity
        // date in the message.
        for (auto& column : columns)
        {
            if (column.name == "status")
                column.value = "1";
            else if (column.name == "mesid")
                column.value = juce::String (messageKey);
            else if (column.name == "veljava")
                column.value = BusinessPremise::getDateStr().trim();
        }
    }

    int newId = 0;
    if (!writeVersion (data, columns, newId))
    {
        MostrelLog::write (prostorSaveTag, "Cannot write Business Premise to database!");
        // The tax administration knows the premises now; only a new save
        // stores it (and registers it again).
        return juce::Result::fail (
            registering ? TRANS ("Business Premise registered on FURS but not written to database! Save it again.")
                        : TRANS ("Cannot write Business Premise to database!"));
    }

    // Only a stored version may be the workstation's premises.
    auto& settings = SettingsStore::current();
    // The setting holds a row id, and each save makes a new one. If row 7 is the workstation's
    // premises and is saved as row 12, the setting must become 12, or it would point to an
    // inactive row.
    if (id >= 1 && settings.getIntValue (WarehouseSettingKeys::oznakappId, 0) == id)
        settings.setValue (WarehouseSettingKeys::oznakappId, newId);

    MostrelLog::write (prostorSaveTag, "nov fubprem id:" + juce::String (newId));
    return juce::Result::ok();
}
