// The bank window's import of statement files.

#include "BankaManager.h"

#include "BankaProgressThread.h"

#include "ui/forms/ChooserFolder.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MyExceptions.h"

namespace
{
    constexpr const char* chooserPurpose = "bank_import";
} // namespace

void BankaManager::importStatements()
{
    // The summary box waits in a loop of its own; the window may go in it.
    juce::Component::SafePointer<BankaManager> alive (this);
    bool completed = false;
    try
    {
        const auto files =
            chooseFilesToOpen (TRANS ("Choose a file ..."), ChooserFolder::startFor (chooserPurpose), this);
        if (files.isEmpty())
            return;
        ChooserFolder::remember (chooserPurpose, files.getFirst());

        juce::StringArray paths;
        for (const auto& file : files)
            paths.add (file.getFullPathName());

        auto progress = std::make_unique<BankaProgressThread> (paths, this);
        completed = progress->runThread();
        // A cancel after some files were stored still lists what they hold.
        completed = completed || !progress->getIzpisekIds().isEmpty();
        progress.reset();
        if (alive == nullptr)
            return;
    }
    catch (const myexceptions::myException& e)
    {
        showMessage (3, TRANS ("Message"),
                     myexceptions::myException::translateMessage (juce::String::fromUTF8 (e.what())).trim());
        return;
    }

    if (completed)
    {
        reload();
        updateTableContent();
    }
}
