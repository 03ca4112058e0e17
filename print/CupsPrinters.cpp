#include "CupsPrinters.h"

#include "data/MostrelLog.h"

#include <cups/cups.h>

namespace
{
    juce::String destinationName (const cups_dest_t& dest)
    {
        juce::String name (juce::CharPointer_UTF8 (dest.name));
        if (dest.instance != nullptr)
            name << "/" << juce::String (juce::CharPointer_UTF8 (dest.instance));
        return name;
    }

    juce::String lastCupsError()
    {
        return juce::String (juce::CharPointer_UTF8 (cupsLastErrorString()));
    }
} // namespace

CupsPrinters::Submitter& CupsPrinters::installedSubmitter()
{
    static Submitter submitter;
    return submitter;
}

void CupsPrinters::setSubmitter (Submitter submitter)
{
    installedSubmitter() = std::move (submitter);
}

juce::StringArray CupsPrinters::getPrinterNames()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2 (CUPS_HTTP_DEFAULT, &dests);

    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (destinationName (dests[i]));
    cupsFreeDests (count, dests);

    names.sort (true);
    return names;
}

juce::String CupsPrinters::getDefaultPrinterName()
{
    cups_dest_t* dest = cupsGetNamedDest (CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr)
        return {};

    const auto name = destinationName (*dest);
    cupsFreeDests (1, dest);
    return name;
}

juce::Result CupsPrinters::printFile (const juce::String& printerName, const juce::File& file,
                                      const juce::String& title, int* jobId)
{
    if (!file.existsAsFile())
        return juce::Result::fail ("no such file: " + file.getFullPathName());

    const auto name = printerName.isNotEmpty() ? printerName : getDefaultPrinterName();
    if (name.isEmpty())
        return juce::Result::fail ("no printer is set up");

    if (auto& submitter = installedSubmitter())
        return submitter (name, file, title);

    const auto queue = name.upToFirstOccurrenceOf ("/", false, false);
    const auto instance = name.fromFirstOccurrenceOf ("/", false, false);
    cups_dest_t* dest =
        cupsGetNamedDest (CUPS_HTTP_DEFAULT, queue.toRawUTF8(), instance.isEmpty() ? nullptr : instance.toRawUTF8());
    if (dest == nullptr)
        return juce::Result::fail ("printer " + name + " not found: " + lastCupsError());

    const int job = cupsPrintFile2 (CUPS_HTTP_DEFAULT, dest->name, file.getFullPathName().toRawUTF8(),
                                    title.toRawUTF8(), dest->num_options, dest->options);
    cupsFreeDests (1, dest);

    if (job <= 0)
        return juce::Result::fail ("printer " + name + " refused the job: " + lastCupsError());

    MostrelLog::write ("CupsPrinters::printFile", "job " + juce::String (job) + " sent to " + name);
    if (jobId != nullptr)
        *jobId = job;
    return juce::Result::ok();
}
