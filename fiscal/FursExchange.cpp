/*
 * Runs a message's exchange: posts the signed file over the handle that prepareTransfer set up,
 * collects the reply in memory, keeps a copy on disk, then has it verified and processed.
 * signedFile, soapAction and uuid must be set before. A failed transfer is noted in the journal
 * and throws before the reply member is touched, and a throw from the signature check or from
 * processReply skips the final "OK".
 */
#include "Furs.h"
#include "ReplyBuffer.h"

#include "data/system/MostrelLog.h"
#include "data/system/PrivateFiles.h"
#include "data/system/MyExceptions.h"

#include <cstdio>

namespace
{
    constexpr const char* exchangeTag = "Furs::sendMessage";

    [[maybe_unused]] const char* const exchangeShownTexts[] = {
        NEEDS_TRANS ("Error: Sending the message to Furs server failed!"),
        NEEDS_TRANS ("Error: cannot save reply from server to file "),
    };

    struct HeaderListDeleter
    {
        void operator() (curl_slist* list) const noexcept { curl_slist_free_all (list); }
    };
} // namespace

void Furs::sendMessage()
{
    MostrelLog::write (exchangeTag, "here");
    const auto body = fileAt (signedFile).loadFileAsString().toStdString();
    auto* handle = curl.get();

    curl_easy_setopt (handle, CURLOPT_POST, 1L);
    // libcurl does not copy these bytes, so body has to live until the transfer is over. The size
    // is passed as well, so that libcurl need not look for a terminating zero.
    curl_easy_setopt (handle, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt (handle, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) body.size());

    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (auto* line : {"Accept: text/xml", "Content-Type: text/xml; charset=utf-8", "Cache-Control: no-cache",
                       "Pragma: no-cache", soapAction.toRawUTF8()})
    {
        auto* longer = curl_slist_append (headers.get(), line);
        if (longer == nullptr)
            break;
        // Once the list has an entry, append returns the same head again. Without the release,
        // reset would free the very list it is about to hold.
        headers.release();
        headers.reset (longer);
    }
    curl_easy_setopt (handle, CURLOPT_HTTPHEADER, headers.get());

    ReplyBuffer received;
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, &WriteMemoryCallback);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, &received);

    juce::String failure;
    const auto result = curl_easy_perform (handle);
    if (result != CURLE_OK)
    {
        failure = "curl_easy_perform() failed: " + juce::String (curl_easy_strerror (result));
    }
    else
    {
        std::fprintf (stderr, "curl_easy_perform(): %i %s\n", (int) result, curl_easy_strerror (result));
        // libcurl reports success for any complete HTTP answer, so a status such as 500 arrives
        // here with CURLE_OK and has to be turned into a failure separately.
        long status = 0;
        curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200)
        {
            std::fprintf (stderr, "http error: %li\n", status);
            failure = "curl_easy_perform() failed: http error code = " + juce::String ((juce::int64) status);
        }
    }

    // The handle outlives this exchange: it must not point at what goes now.
    curl_easy_setopt (handle, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt (handle, CURLOPT_POSTFIELDS, nullptr);
    headers.reset();

    if (failure.isNotEmpty())
    {
        MostrelLog::write (exchangeTag, failure);
        writeNote ("curl_easy_perform() failed: " + failure);
        received.discard();
        throw myexceptions::curlException ("Error: Sending the message to Furs server failed!");
    }

    // The reply is taken from memory: the service has answered, and a folder
    // that is gone or full must not turn a confirmed message into a failed
    // one that the user then sends again.
    reply.replaceAll (received.getData(), received.getSize());
    received.discard();
    replyFileProblem = {};
    // The path is set before the write, so getReplyFile names it even when no file came about;
    // replyFileProblem tells the difference.
    replyFile = replyDir + "/" + uuid + "_reply.xml";
    // A folder removed since the request was written is made again.
    PrivateFiles::makeFolder (fileAt (replyDir));
    if (!writeFileBytes (replyFile, reply.getData(), reply.getSize()))
    {
        replyFileProblem = "Error: cannot save reply from server to file " + replyFile;
        MostrelLog::write (exchangeTag, "ERROR: " + replyFileProblem);
    }

    // The file is written before this check, so a reply that is refused can still be read in its
    // folder.
    checkReturnSignature();
    processReply();

    writeNote ("OK");
    MostrelLog::write (exchangeTag, "Message sent/received successfully!");
}

juce::String Furs::replyText() const
{
    // A byte-order mark decides the encoding when there is one, and an empty reply gives an empty
    // text.
    return juce::String::createStringFromData (reply.getData(), (int) reply.getSize());
}
