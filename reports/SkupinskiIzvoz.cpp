/*
 * Writes a set of tax report files and one envelope covering them into a folder the user picks.
 * The run asks for the envelope file, takes its folder and sends the reports one after another
 * through writeOne, which adds name, record count and bytes to a shared list. The envelope text is
 * made from that list, so it can only be written after the last file. A single ok flag carries a
 * failure past the remaining steps to the closing message.
 */
#include "SkupinskiIzvoz.h"

#include "data/settings/DataSettingKeys.h"
#include "records/CompanyRecord.h"
#include "records/stranka.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    constexpr const char* runTag = "SkupinskiIzvoz::run";

    /** One file written into the folder; false (after a log line) when it
        failed. The file's bytes are read back for the envelope. */
    bool writeOne (PregledBaze& report, const SkupinskiIzvoz::File& file, const juce::File& folder,
                   std::vector<SkupinskiIzvoz::Written>& written, int& changed)
    {
        const auto& description = DavcniIzvoz::getDescription (file.report);
        const auto target = folder.getChildFile (description.fileName);

        // Added to the group's total only at the end, so a file that fails adds nothing to it.
        int changedHere = 0;
        juce::String reason;
        const int records =
            DavcniIzvoz::writeRecords (report, file.report, *file.exportLayout, target, changedHere, reason);
        // Only a negative count means failure; a file with 0 records is valid and gets its lines
        // in the envelope.
        if (records < 0)
        {
            MostrelLog::write (runTag, "ERROR: " + target.getFullPathName() + " not written (" + juce::String (records)
                                           + ") " + reason);
            return false;
        }

        SkupinskiIzvoz::Written entry;
        entry.fileName = target.getFileName();
        entry.records = records;
        // The digests are computed from these bytes, so they describe what is really on the disk
        // and not what was meant to be written.
        if (!target.loadFileAsData (entry.bytes))
        {
            MostrelLog::write (runTag, "ERROR: cannot read back " + target.getFullPathName());
            return false;
        }
        written.push_back (std::move (entry));
        changed += changedHere;
        return true;
    }
} // namespace

// Three heading lines and four lines per file, so a group of two files gives 3 + 2 * 4 = 11 lines.
// The files keep the order of the list.
juce::String SkupinskiIzvoz::makeEnvelopeText (const DavcniIzvoz::Envelope& envelope, const std::vector<Written>& files)
{
    const juce::String crlf ("\r\n");
    auto text = envelope.companyName + ", " + stranka::stripVatPrefix (envelope.taxNumber) + crlf
                + juce::translate (envelope.titleKey) + crlf
                + DavcniIzvoz::getPeriodText (envelope.startSql, envelope.endSql) + crlf;
    for (auto& file : files)
        text << file.fileName << crlf << juce::translate ("nzapisov_ddv_report") << "=" << file.records << crlf
             << "MD5=" << DavcniIzvoz::digestHex ("md5", file.bytes) << crlf
             << "SHA1=" << DavcniIzvoz::digestHex ("sha1", file.bytes) << crlf;
    return text;
}

bool SkupinskiIzvoz::run (PregledBaze& start, PorociloPogoj& period, const char* folderKey,
                          const std::vector<File>& files)
{
    const juce::String title (TRANS ("Report export"));

    const auto name = juce::translate (folderKey) + juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d"));
    // The parts are joined as plain text and no separator is added here, so the setting's value
    // has to bring its own.
    const juce::File suggested (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName()
                                + SettingsStore::current().getValue (DataSettingKeys::folderNw) + name);
    const auto chosen = chooseFileToSave (TRANS ("Open folder and create file to save..."), suggested, "*.txt", &start);
    if (chosen == juce::File())
        return true;

    // Only the envelope gets the name the user chose; the report files take their fixed names in
    // the same folder.
    const auto envelopeFile = DavcniIzvoz::withTextExtension (chosen);
    const auto folder = envelopeFile.getParentDirectory();
    const auto path = folder.getFullPathName();
    MostrelLog::write (runTag, "folder:" + path);

    std::vector<Written> written;
    int changed = 0;
    bool ok = true;
    for (auto& file : files)
    {
        // The starting report is written with the rows it already holds; it is not loaded again.
        if (file.make == nullptr)
        {
            ok = writeOne (start, file, folder, written, changed);
        }
        else
        {
            auto report = file.make();
            // The condition side is a separate base class, reached by a cast across the object. A
            // null report also gives a null condition here.
            auto* condition = dynamic_cast<PorociloPogoj*> (report.get());
            if (report == nullptr || condition == nullptr)
            {
                MostrelLog::write (runTag, juce::String ("ERROR: the report of ")
                                               + DavcniIzvoz::getDescription (file.report).fileName
                                               + " could not be made");
                ok = false;
            }
            else
            {
                // The dates must be in place before the reload, because the reload queries with
                // them, and the reload must come before the writing.
                condition->copyDates (&period);
                report->reloadData();
                ok = writeOne (*report, file, folder, written, changed);
            }
        }
        if (!ok)
            break;
    }

    if (ok)
    {
        const auto& company = CompanyRecord::getPodjetje().facts;
        // NEEDS_TRANS only marks the key for the translation files; makeEnvelopeText does the
        // translating.
        const DavcniIzvoz::Envelope envelope{company.dolgoime, company.davcna, NEEDS_TRANS ("obrazec_porociloglavna"),
                                             period.getStartDate(), period.getEndDate()};
        const auto text = makeEnvelopeText (envelope, written);
        envelopeFile.deleteFile();
        // The byte count leaves out the terminating zero, so none ends up in the file.
        ok = envelopeFile.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());
        if (!ok)
            MostrelLog::write (runTag, "ERROR: cannot write the group envelope " + envelopeFile.getFullPathName());
    }

    if (!ok)
    {
        // Files written before the failure stay in the folder.
        showMessage (2, title, TRANS ("Problems occured when exporting report to ") + path, &start);
        return true;
    }

    auto text = TRANS ("Report exported to folder ") + path;
    if (changed > 0)
        text << "\n"
             << TRANS ("Fields with a semicolon or line break made safe so that every record keeps its fields: ")
             << changed;
    showMessage (3, title, text, &start);
    return true;
}
