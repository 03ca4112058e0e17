#pragma once

#include "WebAjpes.h"

#include "records/PrsDataDetails.h"

/**
    The details of one company of the business register: its detail page
    (names, registration and tax numbers, address split into the parts of a
    partner address) and its accounts from the site's register of bank
    accounts. The whole fetch runs in the constructor, inside the site session
    that the search (WebFind) opened and left in the cookie file, and ends that
    session: it logs out at its end, and before it reports a failure. Blocks the
    message thread for at most the session's time-outs of three requests.
*/
class WebGet : public WebAjpes
{
public:
    /** Fetches the company of a hit's register id (the query part of its
        link, sent as it is). Throws myexceptions::curlException "Cannot
        initialize CURL!" (and the session's other set-up failures) when the
        session cannot be created, and myexceptions::AjpesException for every
        failure of the detail or account page, the translated "Ni zadetkov!"
        among them when the detail page lacks the company's block. A failure of
        the closing log-out reaches the caller as the session's
        myexceptions::curlException. */
    explicit WebGet (const juce::String& ajpesId);

    ~WebGet() override;

    /** A copy of the company record; complete only when the constructor
        returned. */
    PrsDataDetails getPrsDataDetails() const { return details; }

    /** Splits a VAT identifier at its first digit: the trimmed letters before
        it become `ddvpredpona`, the trimmed rest `davcna` ("SI 12345678" ->
        "SI", "12345678"; without a digit, all of it is `davcna`). */
    void parsajDavcno (const juce::String& text);

    /** Splits an address ("settlement, street and number, post number and
        name", or without the settlement) into `naselje`, `ulica`, `hisnast`,
        `hisnastdod`, `postnast` and `postaime`, replacing all six: the text
        before the first comma is the settlement, the one after the last the
        post part, and the street part lies between (or before the only
        comma). The settlement defaults to the post name. A street part without
        a digit is all street. */
    void parsajNaslov (const juce::String& text);

protected:
    /** Reads the detail page until the account lookup begins, the account
        links from then on. */
    void read_xpath_nodes (xmlNodeSetPtr nodes) override;

    /** Names, numbers and address from the cells of the detail block: four
        leading cells, then label and value cells in turn. Throws
        myexceptions::AjpesException "Ni zadetkov!" (translated) when there
        is no cell. */
    void read_xpath_nodes_get2 (xmlNodeSetPtr nodes);

    /** Asks the register of bank accounts for the registration number's
        accounts. */
    void getIBAN();

    /** Appends the cleaned account number of every link, the last link
        first; no link adds nothing. */
    void read_xpath_nodes_iban (xmlNodeSetPtr nodes);

private:
    PrsDataDetails details;
    bool ibanMode = false;
};
