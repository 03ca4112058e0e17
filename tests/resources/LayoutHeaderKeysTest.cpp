/*
 * Checks that the column headers of the listed layouts have their keys in each translation file.
 * layouts() gathers the layouts with a name for the messages, and missingHeaderKeys holds one
 * layout against one parsed file. The first test runs that comparison for each pair of file and
 * layout. The second takes one key out of the English text in memory and expects exactly that key
 * to be reported, which shows that the comparison can fail.
 */
#include "TranslationFiles.h"

#include "bank/BIzpisek.h"
#include "bank/PregledBazeTransakcija.h"
#include "cellar/plan/DnevnikVino.h"
#include "cellar/plan/PregledBazeVino.h"
#include "cellar/treatments/DnevnikSerija.h"
#include "cellar/treatments/Kompozicija.h"
#include "cellar/treatments/PregledBazeAnaliza.h"
#include "cellar/treatments/PregledBazeModel.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "cellar/treatments/PregledBazeSredstvo.h"
#include "data/settings/MostrelLanguage.h"
#include "fiscal/PregledBazeBlagajna.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "fiscal/PregledBazeProstor.h"
#include "partners/PostaValButton.h"
#include "partners/PregledBazeDDV.h"
#include "partners/PregledBazeDrzava.h"
#include "partners/PregledBazeIBAN.h"
#include "partners/PregledBazeKlavzule.h"
#include "partners/PregledBazeParcela.h"
#include "partners/PregledBazeSorta.h"
#include "partners/PregledBazeStranka.h"
#include "invoices/PregledRacuniDDV.h"
#include "records/PregledBazeAjpes.h"
#include "reports/DavcnaPorocilo.h"
#include "reports/DavcnaPorocilo2.h"
#include "reports/PorociloZalogVina.h"
#include "reports/PrijavaZalogVina.h"
#include "reports/PorociloFADNVino.h"
#include "reports/PorociloProdaje.h"
#include "reports/RacuniIzdani.h"
#include "reports/TrgatevPorocilo.h"
#include "reports/PorociloFADNDenar.h"
#include "reports/PorociloProdajaVinaTrgi.h"
#include "reports/RacuniPrejeti.h"
#include "warehouse/PregledBazeArtikel.h"
#include "warehouse/PregledBazeKosovnica.h"

#include <gtest/gtest.h>

namespace
{

    struct NamedLayout
    {
        // Used only in failure messages. Where one class has several layouts, an added word tells
        // them apart, as in "PregledBazeRacun issued".
        const char* owner;
        // A reference, not a copy: the layout has to outlive the vector that layouts() returns.
        const ColumnSpec& layout;
    };

    // A browser's header is the translation of its layout's prefix + the shown
    // column, a key no literal lookup names: every folder lists its layouts here.
    std::vector<NamedLayout> layouts()
    {
        // Kept by hand, so a layout that is not entered here goes unchecked. A getter that takes a
        // flag needs a line for each value, as PregledBazeRacun::getLayout does for true and
        // false.
        return {
            {"PregledBazeDDV", PregledBazeDDV::getLayout()},
            {"PregledRacuniDDV", PregledRacuniDDV::getLayout()},
            {"PregledBazeDrzava", PregledBazeDrzava::getLayout()},
            {"PregledBazeKlavzule", PregledBazeKlavzule::getLayout()},
            {"PostaValButton", PostaValButton::getLayout()},
            {"PregledBazeStranka", PregledBazeStranka::getLayout()},
            {"PregledBazeIBAN", PregledBazeIBAN::getLayout()},
            {"PregledBazeAjpes", PregledBazeAjpes::getLayout()},
            {"PregledBazeSorta", PregledBazeSorta::getLayout()},
            {"PregledBazeParcela", PregledBazeParcela::getLayout()},
            {"PregledBazeProstor", PregledBazeProstor::getListLayout()},
            {"PregledBazeBlagajna", PregledBazeBlagajna::getListLayout()},
            {"PregledBazeModel", PregledBazeModel::getLayout()},
            {"PregledBazeSredstvo", PregledBazeSredstvo::getLayout()},
            {"PregledBazeAnaliza", PregledBazeAnaliza::getLayout()},
            {"PregledBazeVino", PregledBazeVino::getLayout()},
            {"DnevnikVino", DnevnikVino::getLayout()},
            {"PregledBazeSerija", PregledBazeSerija::getLayout()},
            {"Kompozicija", Kompozicija::getLayout()},
            {"DnevnikSerija", DnevnikSerija::getLayout()},
            {"RacuniIzdani", RacuniIzdani::columnSpec()},
            {"RacuniIzdani export", RacuniIzdani::exportColumnSpec()},
            {"RacuniPrejeti", RacuniPrejeti::columnSpec()},
            {"RacuniPrejeti export", RacuniPrejeti::exportColumnSpec()},
            {"DavcnaPorocilo", DavcnaPorocilo::columnSpec()},
            {"DavcnaPorocilo2", DavcnaPorocilo2::columnSpec()},
            {"PorociloZalogVina", PorociloZalogVina::columnSpec()},
            {"PrijavaZalogVina", PrijavaZalogVina::columnSpec()},
            {"PorociloFADNVino", PorociloFADNVino::columnSpec()},
            {"PorociloProdaje lines", PorociloProdaje::lineLayout()},
            {"PorociloProdaje sales", PorociloProdaje::documentLayout (false)},
            {"PorociloProdaje purchases", PorociloProdaje::documentLayout (true)},
            {"TrgatevPorocilo", TrgatevPorocilo::columnSpec()},
            {"PregledBazeArtikel", PregledBazeArtikel::getArtikelLayout()},
            {"PregledBazeArtikel statistics", PregledBazeArtikel::getArtikelStatsLayout()},
            {"PregledBazeArtikel sales", PregledBazeArtikel::getProdajaLayout()},
            {"PregledBazeRacun issued", PregledBazeRacun::getLayout (true)},
            {"PregledBazeRacun received", PregledBazeRacun::getLayout (false)},
            {"PregledBazeKosovnica", PregledBazeKosovnica::getLayout()},

            {"PorociloProdajaVinaTrgi", PorociloProdajaVinaTrgi::columnSpec()},
            {"PorociloFADNDenar", PorociloFADNDenar::columnSpec()},

            {"BIzpisek", BIzpisek::getLayout()},
            {"PregledBazeTransakcija", PregledBazeTransakcija::getLayout()},
        };
    }

    // Returns the full header keys, not the bare column names, in the order of the layout. It
    // looks into the mappings because translating a missing key would just return the key and hide
    // the gap. Hidden columns are not looked up.
    juce::StringArray missingHeaderKeys (const ColumnSpec& layout, const juce::LocalisedStrings& table)
    {
        juce::StringArray missing;
        for (auto& column : layout.shownColumns)
            if (!table.getMappings().containsKey (layout.getHeaderKey (column)))
                missing.add (layout.getHeaderKey (column));
        return missing;
    }

    // A file that cannot be read gives an empty text, not an error.
    juce::String fileText (const char* name)
    {
        return juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name).loadFileAsString();
    }
} // namespace

TEST (LayoutHeaderKeys, everyLayoutHasItsHeaderKeysInEveryFile)
{
    // Each file is parsed once and then compared with all the layouts. The checks are EXPECTs, so
    // one run reports the gaps of all files and layouts together.
    for (auto* name : translationFiles)
    {
        const auto table = MostrelLanguage::parse (fileText (name));
        for (auto& named : layouts())
        {
            // A layout with no shown columns would pass the key check with nothing to look up, so
            // its validity is asked for separately.
            EXPECT_TRUE (named.layout.valid) << named.owner;
            EXPECT_EQ (missingHeaderKeys (named.layout, *table), juce::StringArray())
                << name << " lacks header keys of " << named.owner;
        }
    }
}

// Works on a changed copy of the text, so the file on disk stays as it is.
TEST (LayoutHeaderKeys, aHeaderKeyMissingFromAFileIsFound)
{
    juce::StringArray lines;
    lines.addLines (fileText ("english.txt"));
    for (int i = lines.size(); --i >= 0;)
        if (lines[i].startsWith ("\"drzava_kratica\""))
            lines.remove (i);
    // addLines drops the line breaks, so they are put back to give the parser one entry to a line
    // again.
    const auto table = MostrelLanguage::parse (lines.joinIntoString ("\n"));

    // The exact list also requires the other shown columns of this layout to have their keys in
    // the English file.
    EXPECT_EQ (missingHeaderKeys (PregledBazeDrzava::getLayout(), *table), juce::StringArray ({"drzava_kratica"}));
    // A layout that does not use the removed key must still come out complete, so the gap is
    // reported only where it belongs.
    EXPECT_EQ (missingHeaderKeys (PregledBazeDDV::getLayout(), *table), juce::StringArray());
}
