/*
 * Carries out the Export command of the tax reports, from the file dialog to the envelope.
 * exportReport asks for the file and reports the outcome, while writeRecords does the writing
 * without any dialog, so it can also serve callers that handle several files. Before anything is
 * written, the values are made safe and each record is tested against Windows-1250, in that order.
 * The description table decides for each report whether a copy or the shown table is written, and
 * how lines end.
 */
#include "DavcniIzvoz.h"

#include "data/settings/DataSettingKeys.h"
#include "records/CompanyRecord.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    constexpr const char* exportReportTag = "DavcniIzvoz::exportReport";

    juce::String documentOf (const juce::XmlElement& row, const DavcniIzvoz::Description& description, int index)
    {
        // Without a label the message names the row by its position, counted from 1. Deleted rows
        // are skipped in the output but still count in this position.
        const auto label = row.getStringAttribute (description.labelColumn);
        return label.isNotEmpty() ? label : juce::String (index + 1);
    }

    // The values of the written columns that would break a record: made safe
    // in the table that is written, each logged by document and column.
    int makeRecordsSafe (PregledBaze& table, const DavcniIzvoz::Description& description)
    {
        int changed = 0;
        // Only visible columns are looked at, because hidden ones are not part of the record.
        const auto columns = table.getVisibleColumns();
        const auto& rows = table.getRows();
        for (size_t i = 0; i < rows.size(); ++i)
        {
            auto* row = rows[i];
            if (SQLtoXml::isDeleted (row))
                continue;
            const auto document = documentOf (*row, description, (int) i);
            for (auto* column : columns)
            {
                const auto name = column->getStringAttribute ("name");
                const auto value = row->getStringAttribute (name);
                const auto safe = DavcniIzvoz::makeFieldSafe (value);
                if (safe == value)
                    continue;
                // This changes the row itself. When the report writes its shown table, the
                // replacement also lands in the data behind the screen.
                row->setAttribute (name, safe);
                ++changed;
                MostrelLog::write (exportReportTag, "WARNING: document " + document + ", column " + name
                                                        + ": a separator or line break replaced");
            }
        }
        return changed;
    }

    struct Unwritable
    {
        juce::String document;
        // Zero means that no such character was found; a string cannot contain it, so it is free
        // for this use.
        juce::juce_wchar character = 0;
    };

    // The first record that Windows-1250 cannot hold, as the file would show it.
    Unwritable findUnwritableRecord (PregledBaze& table, const DavcniIzvoz::Description& description)
    {
        const auto columns = table.getVisibleColumns();
        const auto& rows = table.getRows();
        for (size_t i = 0; i < rows.size(); ++i)
        {
            auto* row = rows[i];
            if (SQLtoXml::isDeleted (row))
                continue;
            juce::String record;
            for (auto* column : columns)
            {
                auto justification = juce::Justification (juce::Justification::centred);
                // Uses the cell's display text, not the stored attribute, because formatting may
                // change what has to be encoded.
                record << table.getTextForCell (row, column->getStringAttribute ("name"), justification) << ";";
            }
            // A record is converted as a whole, so the search for the single character is needed
            // only in the row that fails.
            if (const auto c = DavcniIzvoz::findUnencodable (record))
                return {documentOf (*row, description, (int) i), c};
        }
        return {};
    }

    juce::String describe (juce::juce_wchar c)
    {
        // The code is padded to at least four digits: 0x3b1 is written as U+03B1.
        return "\"" + juce::String::charToString (c) + "\" (U+"
               + juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 4) + ")";
    }
} // namespace

const DavcniIzvoz::Description& DavcniIzvoz::getDescription (Report report)
{
    // Indexed by the value of Report, so the rows must stay in the order of that enum. The first
    // three reports end a record with a separator before the line break, the two extracts do not.
    static const Description descriptions[] = {
        {"IZPIS ODBITKA DDV.txt", true, ";\r\n", NEEDS_TRANS ("obrazec_porociloodbitek_ddv"), true, "p4"},
        {"IZPIS OBRACUNANEGA DDV.txt", true, ";\r\n", NEEDS_TRANS ("obrazec_porociloobracun_ddv"), true, "p3"},
        {"IZPIS GLAVNE KNJIGE.txt", true, ";\r\n", NEEDS_TRANS ("obrazec_porociloglavna"), true, "id"},
        {"IZPIS RACUNI GLAVE.txt", false, "\r\n", NEEDS_TRANS ("izvoz_ddv_naslov"), false, "id"},
        {"IZPIS RACUNI POSTAVKE.txt", false, "\r\n", NEEDS_TRANS ("izvoz_ddv_naslov"), false, "id"},
    };
    return descriptions[(int) report];
}

int DavcniIzvoz::writeRecords (PregledBaze& report, Report which, const ColumnSpec& exportLayout,
                               const juce::File& file, int& changed, juce::String& reason)
{
    const auto& description = getDescription (which);
    // Both results are reset first, so a caller that reuses its variables sees no values from an
    // earlier report.
    changed = 0;
    reason.clear();

    // Declared outside the branch because written may point into the copy until the export has
    // finished.
    std::unique_ptr<PregledBaze> copy;
    auto* written = &report;
    if (description.writesCopy)
    {
        copy = report.Clone (exportLayout);
        // A missing copy gives an empty reason, a failed one its own error text; either way no
        // file has been touched yet.
        if (copy == nullptr || !copy->isOk())
        {
            reason = copy != nullptr ? copy->getLastError() : juce::String();
            return -1;
        }

        // Every column of the layout goes to the file except the first of the
        // SELECT, in the order the query gives the rows.
        auto& header = copy->getTable().getHeader();
        // All columns are shown before the first is hidden, since the opposite order would bring
        // it back. Sort column 0 means no sorting in JUCE.
        copy->showAllColumns();
        header.setColumnVisible (1, false);
        header.setSortColumnId (0, true);
        written = copy.get();
    }

    // Has to precede the export, as the file has no quoting. The replacements and their count
    // remain even if the next check refuses the export.
    changed = makeRecordsSafe (*written, description);

    const auto unwritable = findUnwritableRecord (*written, description);
    if (unwritable.character != 0)
    {
        MostrelLog::write (exportReportTag, "ERROR: document " + unwritable.document + " holds "
                                                + describe (unwritable.character)
                                                + ", which Windows-1250 lacks; nothing written");
        reason = TRANS ("The export was not written. A character that Windows-1250 cannot hold, in document ")
                 + unwritable.document + ": " + describe (unwritable.character);
        // Returned before the file is opened, so an earlier export at the same path stays as it
        // was.
        return -4;
    }

    const auto path = file.getFullPathName();
    MostrelLog::write (exportReportTag, "file:" + path);
    const int records = written->exportToText (path, 1, ";", description.lineEnd, {}, true);

    // A file that lacks a record must not stay behind to be handed in.
    if (records == -4)
    {
        file.deleteFile();
        // The envelope goes as well, because it would otherwise describe a file that no longer
        // exists. Other negative results delete nothing and are passed on.
        getEnvelopeFile (file).deleteFile();
    }
    return records;
}

bool DavcniIzvoz::exportReport (PregledBaze& report, Report which, const ColumnSpec& exportLayout,
                                const juce::String& startSql, const juce::String& endSql)
{
    const auto& description = getDescription (which);
    const juce::String title (TRANS ("Report export"));

    // The three parts are joined as plain text, so the folder setting has to bring its own
    // separators.
    const juce::File suggested (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName()
                                + SettingsStore::current().getValue (DataSettingKeys::folderNw) + description.fileName);
    const auto chosen = chooseFileToSave (TRANS ("Choose a file to save..."), suggested, "*.txt", &report);
    // An empty file means the user cancelled; nothing is written and no message appears.
    if (chosen == juce::File())
        return true;

    // From here on only this file is used: choosing report.csv writes report.txt, and the messages
    // and the envelope follow that name.
    const auto file = withTextExtension (chosen);
    const auto path = file.getFullPathName();

    int changed = 0;
    juce::String reason;
    const int records = writeRecords (report, which, exportLayout, file, changed, reason);
    // Zero is a success: a period without records still gets its file and an envelope with the
    // count 0. A negative result ends here, before any envelope is made.
    if (records < 0)
    {
        auto text = TRANS ("Problems occured when exporting report to ") + path;
        if (reason.isNotEmpty())
            text << "\n" << reason;
        showMessage (2, title, text, &report);
        return true;
    }

    auto text = TRANS ("Report exported to ") + path;
    if (changed > 0)
        text << "\n"
             << TRANS ("Fields with a semicolon or line break made safe so that every record keeps its fields: ")
             << changed;
    showMessage (3, title, text, &report);

    juce::String error;
    // A failure here is logged and shown in a second box, but the export file stays in place.
    if (!writeEnvelope (file, records, makeEnvelope (which, startSql, endSql), error))
    {
        MostrelLog::write (exportReportTag, "ERROR: " + error);
        showMessage (2, title, error, &report);
    }
    return true;
}

DavcniIzvoz::Envelope DavcniIzvoz::makeEnvelope (Report which, const juce::String& startSql, const juce::String& endSql)
{
    const auto& description = getDescription (which);
    const auto& company = CompanyRecord::getPodjetje().facts;
    // The values follow the field order of Envelope. The tax number is passed as stored, since
    // makeEnvelopeText strips its prefix.
    return {description.longCompanyName ? company.dolgoime : company.ime, company.davcna, description.titleKey,
            startSql, endSql};
}
