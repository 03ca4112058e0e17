/*
 * Repairs stored data one maintenance level at a time. Each function opens its own UpgradeStep,
 * calls beginRowChanges before its first statement and, unless asked to stop, ends through
 * outcomeOf, which turns finish() into done or failed. Where a value needs rules written in C++,
 * the rows are fetched, reworked and written back with one UPDATE per row; the other repairs are
 * statements over a whole table. The order of levels matters: the first step brings odd tipdavka
 * values to 0 or 1, and the third reads that column as a bool.
 */
#include "MaintenanceSteps.h"

#include "TaxNumberRule.h"
#include "UpgradeProgress.h"
#include "UpgradeStep.h"

#include "data/values/PaymentReference.h"

namespace
{
    const char* const digits = "0123456789";

    // Column widths of the address parts: a split that would not fit keeps the
    // address as it is rather than cutting a part off.
    constexpr int streetWidth = 128, houseNumberWidth = 32, suffixWidth = 8;

    /** Line breaks become blanks, each pair of blanks one blank (in one pass, so
        three or four in a row leave two), then trimmed. */
    juce::String tidyName (const juce::String& name)
    {
        // The breaks have to become blanks before pairs are joined: "Alfa\r\nBeta" first gets two
        // blanks, then one.
        return name.replaceCharacter ('\n', ' ').replaceCharacter ('\r', ' ').replace ("  ", " ").trim();
    }

    struct Address
    {
        juce::String street, houseNumber, suffix;
    };

    /** The house number and its suffix cut off the end of a street text that
        carries them, when the number columns are empty. */
    std::optional<Address> splitAddress (const juce::String& street, const juce::String& houseNumber,
                                         const juce::String& suffix)
    {
        // The empty text is ruled out before street[0] is read. A street that starts with a digit
        // has no name in front of the number, so a split would leave it empty; a number or suffix
        // already stored also prevents the split.
        if (street.isEmpty() || juce::String (digits).containsChar (street[0]) || houseNumber.trim().isNotEmpty()
            || suffix.trim().isNotEmpty())
            return std::nullopt;

        const int firstDigit = street.indexOfAnyOf (digits);
        if (firstDigit < 0)
            return std::nullopt;

        // Everything from the first to the last digit becomes the number, and what follows it the
        // suffix. For "Cesta 12-14 b" firstDigit is 6, rest is "12-14 b" and lastDigit is 4, which
        // gives "Cesta", "12-14" and "b".
        const auto rest = street.substring (firstDigit).trim();
        const int lastDigit = rest.lastIndexOfAnyOf (digits);

        Address split{street.substring (0, firstDigit).trim(), rest.substring (0, lastDigit + 1).trim(),
                      rest.substring (lastDigit + 1).trim()};

        if (split.street.length() > streetWidth || split.houseNumber.length() > houseNumberWidth
            || split.suffix.length() > suffixWidth)
            return std::nullopt;

        return split;
    }

    void tidyPartner (UpgradeStep& step, const juce::XmlElement& row)
    {
        const auto id = juce::String (row.getIntAttribute ("id"));

        const auto name = row.getStringAttribute ("ime"), longName = row.getStringAttribute ("dolgoime");
        const auto newName = tidyName (name), newLongName = tidyName (longName);
        if (newName != name || newLongName != longName)
            step.send ("UPDATE stranka SET ime=" + UpgradeStep::quoted (newName)
                       + ",dolgoime=" + UpgradeStep::quoted (newLongName) + " WHERE id=" + id);

        // Trimmed here so that splitAddress tests the first visible character. The cleaned street
        // is stored only as part of a split.
        const auto street = row.getStringAttribute ("ulica").removeCharacters ("\r\n").trim();
        if (const auto split =
                splitAddress (street, row.getStringAttribute ("hisnast"), row.getStringAttribute ("hisnastdod")))
        {
            step.log ("popravljam naslov:" + id + ". ulica prej:" + street + "->" + split->street + "/"
                      + split->houseNumber + "/" + split->suffix);
            step.send ("UPDATE stranka SET ulica=" + UpgradeStep::quoted (split->street)
                       + ",hisnast=" + UpgradeStep::quoted (split->houseNumber)
                       + ",hisnastdod=" + UpgradeStep::quoted (split->suffix) + " WHERE id=" + id);
        }
    }

    StepOutcome outcomeOf (UpgradeStep& step)
    {
        return step.finish() ? StepOutcome::done : StepOutcome::failed;
    }
} // namespace

StepOutcome manteinance_from_0_to_1 (UpgradeProgress& progress, int total)
{
    UpgradeStep step ("manteinance_from_0_to_1", UpgradeStep::Kind::maintenance, 0);
    step.beginRowChanges();

    // Before each phase: a stop request ends the step, and the connection
    // closing with it takes back what the phases before did.
    auto startPhase = [&] (int phase)
    {
        if (progress.stopRequested())
            return false;
        // With a total of 100, phase 2 shows as 0.02; jmax keeps a total of 0 from becoming the
        // divisor.
        progress.setProgress ((double) phase / juce::jmax (1, total));
        return true;
    };

    if (!startPhase (1))
        return StepOutcome::stopped;
    // IFNULL gives link2 the value 0 when the link finds no posoda row.
    step.send ("UPDATE artikel SET link2=IFNULL((SELECT posoda.tipizacija FROM posoda WHERE posoda.id=artikel.link),0) "
               "WHERE artikel.tip=4");

    if (!startPhase (2))
        return StepOutcome::stopped;
    {
        auto accounts = step.fetch ("SELECT id,iban FROM iban");
        const auto rows = UpgradeStep::rowsOf (accounts.get());
        // Once the step has stopped, the remaining rows are skipped. The rows are taken from
        // accounts, so it has to outlive the loop.
        for (size_t i = 0; i < rows.size() && !step.hasStopped(); ++i)
        {
            progress.setProgress ((double) (i + 1) / (double) rows.size());
            step.send ("UPDATE iban SET iban=" + UpgradeStep::quoted (cleanIBAN (rows[i]->getStringAttribute ("iban")))
                       + " WHERE id=" + juce::String (rows[i]->getIntAttribute ("id")));
        }
    }

    if (!startPhase (3))
        return StepOutcome::stopped;
    {
        auto partners = step.fetch ("SELECT id,ulica,hisnast,hisnastdod,ime,dolgoime,drzava FROM stranka");
        const auto rows = UpgradeStep::rowsOf (partners.get());
        for (size_t i = 0; i < rows.size() && !step.hasStopped(); ++i)
        {
            progress.setProgress ((double) (i + 1) / (double) rows.size());
            // Partners with another drzava still count in the progress, but their names and
            // addresses are left alone.
            if (rows[i]->getIntAttribute ("drzava") == 185)
                tidyPartner (step, *rows[i]);
        }
    }

    if (!startPhase (4))
        return StepOutcome::stopped;

    if (!startPhase (5))
        return StepOutcome::stopped;
    // The first two statements settle values other than 0 and 1 by whether a tax number is there:
    // 2 with an empty davcna becomes 0, 2 with "123" becomes 1. The third takes the 1 from
    // partners with an empty number; a 0 beside a filled number stays.
    step.send ("UPDATE stranka SET tipdavka=0 WHERE tipdavka!=0 AND tipdavka!=1 AND length(davcna)<1");
    step.send ("UPDATE stranka SET tipdavka=1 WHERE tipdavka!=0 AND tipdavka!=1 AND length(davcna)>0");
    step.send ("UPDATE stranka SET tipdavka=0 WHERE tipdavka=1 AND length(davcna)<1");

    return outcomeOf (step);
}

// 0xFF112233, stored as -15654349, becomes 0xFF332211, stored as -13426159: the masks build the
// value as a positive number, and subtracting 4294967296 restores the sign. A second run would
// swap the bytes back, so the change and the new level must be kept together.
StepOutcome manteinance_from_1_to_2()
{
    UpgradeStep step ("manteinance_from_1_to_2", UpgradeStep::Kind::maintenance, 1);
    step.beginRowChanges();
    // Red and blue change places within the 32-bit ARGB value; the alpha byte
    // (and so the sign of the stored number) stays.
    step.send ("UPDATE sorta SET barva=CAST(((barva&0xFF000000)|((barva&0xFF)<<16)|(barva&0xFF00)|((barva>>16)&0xFF)) "
               "AS SIGNED)-IF(barva<0,4294967296,0)");
    return outcomeOf (step);
}

StepOutcome manteinance_from_2_to_3 (UpgradeProgress& progress)
{
    UpgradeStep step ("manteinance_from_2_to_3", UpgradeStep::Kind::maintenance, 2);
    step.beginRowChanges();

    // The LEFT JOIN keeps partners whose drzava matches no country; their DrzavaEU reads as false,
    // so their number is only trimmed and freed of line breaks.
    auto partners = step.fetch ("SELECT s.id AS id,d.kratica AS Drzava,s.davcna AS davcna,s.tipdavka AS tipdavka,"
                                "d.eu AS DrzavaEU FROM stranka AS s LEFT JOIN drzava AS d ON d.id=s.drzava "
                                "WHERE s.active=1");
    const auto rows = UpgradeStep::rowsOf (partners.get());
    for (size_t i = 0; i < rows.size() && !step.hasStopped(); ++i)
    {
        progress.setProgress ((double) (i + 1) / (double) rows.size());

        const auto& row = *rows[i];
        const auto stored = row.getStringAttribute ("davcna");
        const auto normal = normaliseTaxNumber (stored, row.getBoolAttribute ("tipdavka"),
                                                row.getBoolAttribute ("DrzavaEU"), row.getStringAttribute ("Drzava"));
        // Numbers already in normal form cause no statement.
        if (normal != stored)
            step.send ("UPDATE stranka SET davcna=" + UpgradeStep::quoted (normal)
                       + " WHERE id=" + juce::String (row.getIntAttribute ("id")));
    }

    return outcomeOf (step);
}
