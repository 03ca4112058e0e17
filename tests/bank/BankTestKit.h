#pragma once

#include "bank/WebAjpes.h"
#include "tests/support/AjpesSite.h"
#include "tests/support/TestPki.h"

#include <functional>

/** The test PKI of this process, made on first use in a temporary folder
    that is removed at exit. */
const TestPki& bankPki();

/**
    Points the register settings at a site address and a fresh temporary
    folder: `xml_ajpes_reply_dir` names its subfolder "ajpes", which does not
    exist yet; `trusted_certificates_file` is the test root CA. The folder goes
    at the end.
*/
class AjpesSettings
{
public:
    AjpesSettings (const juce::String& url, const juce::String& user, const juce::String& password);
    ~AjpesSettings();

    juce::File folder, replyDir;
};

/** A register session that keeps the text of every node its last setData
    found, and whether the node set was absent. */
class TestSession : public WebAjpes
{
public:
    /** Evaluates the expression on the last reply; the nodes' texts. */
    std::vector<juce::String> find (const juce::String& expression);

    bool sawAbsentSet = false;
    std::vector<juce::String> texts;
    /** Run by read_xpath_nodes after it has read the nodes, when set. */
    std::function<void()> afterReading;

protected:
    void read_xpath_nodes (xmlNodeSetPtr nodes) override;
};

/** The form body of the log-in, encoded as the session encodes it. */
juce::String loginBody (const juce::String& user, const juce::String& password);

/** The permission bits of a file or folder, or -1 when it is missing. */
int modeOf (const juce::File& file);
