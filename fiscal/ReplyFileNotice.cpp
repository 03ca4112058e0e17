/*
 * Turns a reply-file problem noted in the message into a box for the user, and returns silently
 * when none is noted.
 */
#include "ReplyFileNotice.h"

#include "ui/windows/Dialogs.h"

void ReplyFileNotice::tell (const Furs& message, Confirmed confirmed, juce::Component* over)
{
    if (message.getReplyFileProblem().isEmpty())
        return;

    // The reply file takes the place of %s in the translated text.
    const auto text = (confirmed == Confirmed::invoice ? TRANS ("furs_reply_not_kept_invoice")
                                                       : TRANS ("furs_reply_not_kept_premises"))
                          .replace ("%s", message.getReplyFile());
    showMessage (2, TRANS ("Message"), text, over);
}
