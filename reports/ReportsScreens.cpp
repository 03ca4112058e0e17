#include "ReportsScreens.h"

#include "CashReport.h"
#include "DDVPregled.h"
#include "DDVPregledRacuni.h"
#include "Porocilo.h"
#include "PorociloGlavna.h"
#include "PorociloTypes.h"
#include "PorociloZalogVina.h"
#include "RacuniIzdani.h"
#include "RacuniPrejeti.h"
#include "Rekapit.h"
#include "TrgatevPorocilo.h"

#include "app/MainScreens.h"
#include "ui/browser/ClosingTabFactory.h"

void registerReportsScreens()
{
    MainScreens::setScreen (10, [] { return std::make_unique<Porocilo>(); });

    PorociloTypes::setMaker (0, [] { return std::unique_ptr<PregledBaze> (std::make_unique<RacuniIzdani>()); });
    PorociloTypes::setMaker (1, [] { return std::unique_ptr<PregledBaze> (std::make_unique<RacuniPrejeti>()); });
    PorociloTypes::setMaker (2, [] { return std::unique_ptr<PregledBaze> (std::make_unique<TrgatevPorocilo>()); });
    PorociloTypes::setMaker (4, [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloZalogVina>()); });
    PorociloTypes::setMaker (14, [] { return std::unique_ptr<PregledBaze> (std::make_unique<PorociloGlavna>()); });
    PorociloTypes::setMaker (15, [] { return std::unique_ptr<PregledBaze> (std::make_unique<DDVPregled>()); });
    PorociloTypes::setMaker (16, [] { return std::unique_ptr<PregledBaze> (std::make_unique<Rekapit>()); });

    ClosingTabFactory::install (
        ClosingTabFactory::Kind::cash, [] (int method, int premises, int reg)
        { return std::unique_ptr<PregledBaze> (std::make_unique<CashReport> (method, premises, reg)); });
    ClosingTabFactory::install (
        ClosingTabFactory::Kind::vatByRate, [] (int group, int premises, int reg)
        { return std::unique_ptr<PregledBaze> (std::make_unique<DDVPregledRacuni> (group, premises, reg)); });
}
