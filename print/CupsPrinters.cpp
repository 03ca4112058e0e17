/*
 * Lists the print queues and sends a file to one of them through libcups. Names have the form
 * "queue" or "queue/instance": destinationName puts them together and printFile takes them apart
 * again for the lookup. printFile settles the name, gives way to an installed submitter, finds the
 * destination, asks for the queue's state and only then submits the job. Structures received from
 * libcups are freed here after the needed text has been copied out.
 */
#include "CupsPrinters.h"

#include "data/system/MostrelLog.h"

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

    // The reasons a job is refused are shown to the user under "PrintingFailed",
    // so they are in the user's language.
    juce::String refusedBy (const juce::String& printerName)
    {
        // The name goes in after the translation, so the lookup key is the same for every printer.
        return TRANS ("printer %s refused the job: ").replace ("%s", printerName);
    }

    juce::String lastCupsError()
    {
        return juce::String (juce::CharPointer_UTF8 (cupsLastErrorString()));
    }

    /** Why the queue would not print a job now, asked of the server: a stopped
        queue still takes jobs and only holds them, so taking a job is no sign
        that it is printed. Empty when the queue is ready or its state is not
        known. */
    juce::String whyQueueWillNotPrint (const char* queue)
    {
        char uri[HTTP_MAX_URI];
        // Encodes characters in the queue name that a URI cannot hold as they are.
        httpAssembleURIf (HTTP_URI_CODING_ALL, uri, sizeof (uri), "ipp", nullptr, "localhost", 0, "/printers/%s",
                          queue);

        static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-message"};
        // cupsDoRequest takes over the request and frees it, so no path here deletes it.
        ipp_t* request = ippNewRequest (IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString (request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddStrings (request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       (int) (sizeof (wanted) / sizeof (wanted[0])), nullptr, wanted);

        // A state that cannot be read (a queue the server makes only when a job
        // comes) leaves the decision to the job itself.
        ipp_t* response = cupsDoRequest (CUPS_HTTP_DEFAULT, request, "/");
        if (response == nullptr || ippGetStatusCode (response) > IPP_STATUS_OK_CONFLICTING)
        {
            MostrelLog::write ("CupsPrinters::printFile", "state of " + juce::String (juce::CharPointer_UTF8 (queue))
                                                              + " not read: " + lastCupsError());
            ippDelete (response);
            return {};
        }

        // An attribute that is absent or of another type comes back as null. Each use checks for
        // that, and without a readable state or accepting flag the reason stays empty and the job
        // goes ahead.
        auto* state = ippFindAttribute (response, "printer-state", IPP_TAG_ENUM);
        auto* accepting = ippFindAttribute (response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        auto* message = ippFindAttribute (response, "printer-state-message", IPP_TAG_TEXT);

        juce::String reason;
        if (state != nullptr && ippGetInteger (state, 0) == IPP_PSTATE_STOPPED)
            reason = TRANS ("the queue is stopped");
        else if (accepting != nullptr && !ippGetBoolean (accepting, 0))
            reason = TRANS ("the queue does not accept jobs");

        if (reason.isNotEmpty() && message != nullptr)
            if (const auto* text = ippGetString (message, 0, nullptr); text != nullptr && *text != 0)
                reason << " (" << juce::String (juce::CharPointer_UTF8 (text)) << ")";

        // The attributes and their text belong to the response, so the message had to be copied
        // into reason before this.
        ippDelete (response);
        return reason;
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

    // The true makes the order ignore upper and lower case.
    names.sort (true);
    return names;
}

juce::String CupsPrinters::getDefaultPrinterName()
{
    // Without a name libcups picks the default destination, which may be an instance, so the name
    // is built by destinationName as in the list.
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
        return juce::Result::fail (TRANS ("no printer is set up"));

    // Standing after the checks above, a replacement gets a file that existed and a name that is
    // not empty, and the steps below are skipped.
    if (auto& submitter = installedSubmitter())
        return submitter (name, file, title);

    // "receipt/draft" splits into queue "receipt" and instance "draft". Without a slash the queue
    // is the whole name and the instance is empty, which the lookup wants as null.
    const auto queue = name.upToFirstOccurrenceOf ("/", false, false);
    const auto instance = name.fromFirstOccurrenceOf ("/", false, false);
    cups_dest_t* dest =
        cupsGetNamedDest (CUPS_HTTP_DEFAULT, queue.toRawUTF8(), instance.isEmpty() ? nullptr : instance.toRawUTF8());
    if (dest == nullptr)
        return juce::Result::fail (TRANS ("printer %s not found: ").replace ("%s", name) + lastCupsError());

    if (const auto reason = whyQueueWillNotPrint (dest->name); reason.isNotEmpty())
    {
        cupsFreeDests (1, dest);
        return juce::Result::fail (refusedBy (name) + reason);
    }

    // The destination's own options go with the job, so an instance prints with its saved
    // settings. They belong to dest, which is therefore freed only after the call. A job id is
    // positive; 0 means refused.
    const int job = cupsPrintFile2 (CUPS_HTTP_DEFAULT, dest->name, file.getFullPathName().toRawUTF8(),
                                    title.toRawUTF8(), dest->num_options, dest->options);
    cupsFreeDests (1, dest);

    if (job <= 0)
        return juce::Result::fail (refusedBy (name) + lastCupsError());

    MostrelLog::write ("CupsPrinters::printFile", "job " + juce::String (job) + " sent to " + name);
    if (jobId != nullptr)
        *jobId = job;
    return juce::Result::ok();
}
