/*
 * Gives the fiscal tests their common ground: settings that point at a test PKI and temporary
 * folders, a capture of standard error, and one call that sends a message and gathers what came of
 * it. FiscalSettings writes to the process-wide settings store, so a later value replaces an
 * earlier one, and its destructor removes the folders but not the settings that name them.
 */
#include "FiscalTestKit.h"
#include "TestMessage.h"

#include "data/system/MyExceptions.h"
#include "fiscal/FiscalSettingKeys.h"
#include "tests/support/TestDatabase.h"

#include "data/settings/SettingsStore.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

const TestPki& fiscalPki()
{
    return TestPki::shared();
}

FiscalSettings::FiscalSettings (const juce::String& url, TestPki::Company company)
{
    folder = juce::File::createTempFile ("mostrel-furs");
    filledDir = folder.getChildFile ("poslana");
    signedDir = folder.getChildFile ("potrjena");
    replyDir = folder.getChildFile ("odgovori");
    // createTempFile only picks an unused name. createDirectory makes missing parents too, so the
    // first pass also makes the folder itself.
    for (auto* dir : {&filledDir, &signedDir, &replyDir})
        dir->createDirectory();

    auto& settings = SettingsStore::current();
    settings.setValue (FiscalSettingKeys::xmlFilledDir, filledDir.getFullPathName());
    settings.setValue (FiscalSettingKeys::xmlSignedDir, signedDir.getFullPathName());
    settings.setValue (FiscalSettingKeys::xmlReplyDir, replyDir.getFullPathName());
    settings.setValue (FiscalSettingKeys::fursUrl, url);
    settings.setValue (FiscalSettingKeys::trustedCertificatesFile, fiscalPki().rootCa().getFullPathName());
    settings.setValue (FiscalSettingKeys::caSignatureCheckCert, fiscalPki().signingCa().getFullPathName());
    useCompany (company);
}

FiscalSettings::~FiscalSettings()
{
    folder.deleteRecursively();
}

void FiscalSettings::useCompany (TestPki::Company company) const
{
    auto& settings = SettingsStore::current();
    settings.setValue (FiscalSettingKeys::p12File, fiscalPki().companyP12 (company).getFullPathName());
    settings.setValue (FiscalSettingKeys::fursPassword, TestPki::password);
}

StandardErrorCapture::StandardErrorCapture() : file (juce::File::createTempFile ("stderr"))
{
    // Anything still buffered belongs to the old target; without the flush it would end up in the
    // file.
    std::fflush (stderr);
    // Keeps the old target open under another number, so that the destructor can put it back on
    // descriptor 2.
    saved = ::dup (2);
    const int target = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2 (target, 2);
    ::close (target);
}

StandardErrorCapture::~StandardErrorCapture()
{
    // Must come before descriptor 2 is switched back, or the last captured text would go to the
    // real standard error.
    std::fflush (stderr);
    ::dup2 (saved, 2);
    ::close (saved);
    file.deleteFile();
}

juce::String StandardErrorCapture::getText() const
{
    std::fflush (stderr);
    return file.loadFileAsString();
}

ExchangeOutcome sendAndRead (TestMessage& message, TestDatabase& db)
{
    ExchangeOutcome outcome;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Only myException and types derived from it become text; another exception leaves the
    // function and fails the test.
    try
    {
        message.sendMessage();
    }
    catch (const myexceptions::myException& e)
    {
        outcome.thrown = juce::String::fromUTF8 (e.what());
    }
    outcome.seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    outcome.processed = message.getProcessed();

    const auto rows =
        db.rows ("SELECT opomba, datetime_r FROM fumessage WHERE id=" + std::to_string (message.getMessageID()));
    // Without exactly one row the note stays empty and the time unset. A NULL note reads as the
    // text "NULL", so the two can be told apart.
    if (rows.size() == 1)
    {
        outcome.note = juce::String::fromUTF8 (rows[0][0].value_or ("NULL").c_str());
        outcome.replyTime = rows[0][1];
    }
    return outcome;
}

// The first match counts. A void result is not an object, which lets a caller tell a missing
// record by isObject().
juce::var recordOf (const std::vector<juce::var>& records, const juce::String& uuid)
{
    for (auto& record : records)
        if (record["message_id"].toString() == uuid)
            return record;
    return {};
}
