#pragma once

#include "RacunRecord.h"

#include "data/values/Decimal.h"
#include "data/session/LockedSection.h"
#include "data/session/SQLtoXml.h"

#include <memory>
#include <optional>

namespace juce
{
    class Component;
}

/**
    The locked section one payment operation runs in: the caller's, when it
    hands over a data object inside a locked section of its own, or else one of
    its own with the payment lock list, committed by finish(). The steps shared
    by the payment operations work on it. Used by one thread at a time.
*/
class RacunPlacajSection
{
public:
    RacunPlacajSection (SQLtoXml* callersSection, bool bank);

    /** Whether the section could be opened. */
    bool isOpen() const noexcept { return open; }

    /** Commits an own section (a caller's stays open); false when it failed.
        A section never finished is rolled back, with the caller's section. */
    bool finish();

    SQLtoXml& getDatabase() noexcept { return *database; }

    /** The rows of the amount query under that condition, or null when it failed. */
    std::unique_ptr<juce::XmlElement> fetchAmounts (const juce::String& condition);

    /** Whether the transaction is linked to a document already. */
    bool isLinked (int transakcijaId);

    /** What a payment or reversal leaves. */
    struct Outcome
    {
        juce::String refusal; ///< translated, empty on success
        bool paid = false;    ///< the result box says paid
    };

    Outcome pay (racun& document, Decimal amount);
    Outcome reverse (racun& document, Decimal amount);

    /** The record of a row of the amount query: `id`, `tip`, `oznaka`,
        `skupaj` (VAT and net), `opombaplacila` and `seznamplacil`. */
    static racun fromAmountRow (const juce::XmlElement& row);

    /** The amount due of a row of the amount query. */
    static Decimal dueOf (const juce::XmlElement& row, bool odbijDDV);

    /** The rows of a result tree. */
    static juce::Array<juce::XmlElement*> rowsOf (const juce::XmlElement* tree);

    /** Logs the refusal and gives it as a failed result, its text the one the
        user is shown. */
    static juce::Result refuse (const juce::String& text);

    /** The box that says what the document is now (paid, partly paid, or
        issued again after a reversal: its status), over the component. */
    static void showResult (const racun& document, bool paid, juce::Component* over);

private:
    bool readRow (racun& document, const char* tag, Outcome& outcome, juce::XmlElement*& row);
    bool save (juce::XmlElement& row, const char* tag, Outcome& outcome);
    bool hasEor (int racunId);

    std::unique_ptr<SQLtoXml> own;
    SQLtoXml* database = nullptr;
    std::optional<LockedSection> section;
    bool open = false;
};
