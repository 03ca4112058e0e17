#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/**
    The machine's printers, as the CUPS queues the user can print on, and the
    hand-over of a finished print file to one of them by name.

    Everything goes through libcups to the CUPS server the user's environment
    names (CUPS_SERVER, client.conf, else the local scheduler); nothing is
    started through a shell. Calls block until the server answers. Any
    thread (the printing of a document hands its file over on a worker).
*/
class CupsPrinters
{
public:
    /** The names of the queues (with "/instance" for instances), sorted; empty
        when there is no server or no queue. */
    static juce::StringArray getPrinterNames();

    /** The queue that prints when none is named; empty when there is none. */
    static juce::String getDefaultPrinterName();

    /** Sends the file as one job to the named queue (the default queue when the
        name is empty) under the title. The job id is stored when asked for.
        Fails, with the server's reason (in the user's language where it is
        the queue's state), when the queue does not exist, is
        stopped or does not accept jobs (asked before the job is sent, since a
        stopped queue takes a job and only holds it), or the server refuses the
        job. */
    static juce::Result printFile (const juce::String& printerName, const juce::File& file, const juce::String& title,
                                   int* jobId = nullptr);

    /** Replaces the hand-over to the server (tests check the job instead of
        printing it); an empty function puts the real one back. */
    using Submitter = std::function<juce::Result (const juce::String& printerName, const juce::File& file,
                                                  const juce::String& title)>;
    static void setSubmitter (Submitter submitter);

private:
    static Submitter& installedSubmitter();
};
