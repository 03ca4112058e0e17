/*
 * Ties the concrete report classes to the numbers and kinds by which the rest of the program asks
 * for them. One call fills three registries: the screen behind the report window, the table of
 * report types and the two kinds of closing tab. Nothing is built at that moment; a maker creates
 * a new object when it is called and hands over its ownership. The makers capture nothing, so they
 * depend on no object's lifetime and can be entered again with the same effect.
 */
#include "ReportsScreens.h"

#include "CashReport.h"
#include "DDVPregled.h"
#include "DDVPregledRacuni.h"
#include "DavcnaPorocilo.h"
#include "DavcnaPorocilo2.h"
#include "Porocilo.h"
#include "PorociloDobaveArtiklov.h"
#include "PorociloFADNVino.h"
#include "PorociloGlavna.h"
#include "PorociloProdajeArtiklov.h"
#include "PorociloProdajePoDobavitelju.h"
#include "PorociloProdajePoKupcu.h"
#include "PorociloTypes.h"
#include "PorociloZalogVina.h"
#include "PorociloZalogArtiklov.h"
#include "PrijavaZalogVina.h"
#include "RacuniIzdani.h"
#include "RacuniPrejeti.h"
#include "Rekapit.h"
#include "TrgatevPorocilo.h"

#include "PorociloFADNDenar.h"
#include "PorociloProdajaVinaTrgi.h"

#include "ui/windows/MainScreens.h"
#include "cellar/treatments/DnevnikSerija.h"
#include "ui/browser/ClosingTabFactory.h"

// The types 0 to 18 are each entered once. The number, not the order of the lines, ties a maker to
// its type, so lines may be moved but a number may not be given to two reports.
void registerReportsScreens()
{
    MainScreens::setScreen (10, [] { return std::make_unique<Porocilo>(); });

    // The pointer is converted to the base class inside the maker, so whatever class is built, the
    // caller gets a PregledBaze to own.
    PorociloTypes::setMaker (0, [] { return std::unique_ptr<PregledBaze> (std::make_unique<RacuniIzdani>()); });
    PorociloTypes::setMaker (1, [] { return std::unique_ptr<PregledBaze> (std::make_unique<RacuniPrejeti>()); });
    PorociloTypes::setMaker (5,
                             [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloZalogArtiklov>()); });
    PorociloTypes::setMaker (7,
                             [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloProdajeArtiklov>()); });
    PorociloTypes::setMaker (8,
                             [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloDobaveArtiklov>()); });
    PorociloTypes::setMaker (9,
                             [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloProdajePoKupcu>()); });
    PorociloTypes::setMaker (
        10, [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloProdajePoDobavitelju>()); });
    // This report and the next are obtained from their own create functions instead of a
    // constructor call; the result is owned in the same way.
    PorociloTypes::setMaker (12, [] { return std::unique_ptr<PregledBaze> (DavcnaPorocilo::create()); });
    PorociloTypes::setMaker (13, [] { return std::unique_ptr<PregledBaze> (DavcnaPorocilo2::create()); });
    PorociloTypes::setMaker (2, [] { return std::unique_ptr<PregledBaze> (std::make_unique<TrgatevPorocilo>()); });
    PorociloTypes::setMaker (4, [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloZalogVina>()); });
    PorociloTypes::setMaker (14, [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloGlavna>()); });
    PorociloTypes::setMaker (15, [] { return std::unique_ptr<PregledBaze> (std::make_unique<DDVPregled>()); });
    PorociloTypes::setMaker (16, [] { return std::unique_ptr<PregledBaze> (std::make_unique<Rekapit>()); });

    PorociloTypes::setMaker (6,
                             [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloProdajaVinaTrgi>()); });
    PorociloTypes::setMaker (17, [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloFADNDenar>()); });
    PorociloTypes::setMaker (3, [] { return std::unique_ptr<PregledBaze> (std::make_unique<PrijavaZalogVina>()); });
    PorociloTypes::setMaker (11, [] { return std::unique_ptr<PregledBaze> (createDnevnikSerija()); });
    // The FADN wine quantities.
    PorociloTypes::setMaker (18, [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloFADNVino>()); });

    // Both kinds take three numbers and pass them on in the same order. The kind decides what the
    // first one means: a method for the cash report, a group for the VAT report.
    ClosingTabFactory::install (
        ClosingTabFactory::Kind::cash, [] (int method, int premises, int reg)
        { return std::unique_ptr<PregledBaze> (std::make_unique<CashReport> (method, premises, reg)); });
    ClosingTabFactory::install (
        ClosingTabFactory::Kind::vatByRate, [] (int group, int premises, int reg)
        { return std::unique_ptr<PregledBaze> (std::make_unique<DDVPregledRacuni> (group, premises, reg)); });
}
