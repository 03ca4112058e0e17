/*
 * Fills a correction form from a browser row and a vessel, and on OK turns its rows into a
 * Popravek that UrediZalogPosting::shrani books. The vessel and wine read at opening stay in
 * odprta and vinoOdprto, while the edited ones live in the listener slots, so the posting can
 * compare the two. setPosodaIDN and setIDN carry a stored record into the rows; save reads rows
 * and slots back, checks them and posts. okAction lets the window close only when save succeeded.
 */
#include "UrediZalog.h"

#include "PosodaButtonPropertyComponent.h"
#include "WineFormSections.h"
#include "UrediZalogPosting.h"

#include "cellar/Quantity.h"
#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    // Counted from 0 in the order the constructor adds the sections: transfer first, typing
    // second. A section added before the typing one changes this number.
    constexpr int urediTipizacijaSection = 1;
} // namespace

UrediZalog::UrediZalog (const juce::XmlElement* browserRow, const posoda& vessel)
    : PosodaListener (1), SortaListener (2), panel (std::make_unique<MostrelPropertyPanel>()), odprta (vessel),
      row (browserRow != nullptr ? std::make_unique<juce::XmlElement> (*browserRow) : nullptr)
{
    setName (TRANS ("UrediZalog"));
    addAndMakeVisible (*panel);

    stanje = juce::String();
    letnik = juce::String();
    kolicina = formatNumber2 (0.0);
    tipLetnik = juce::String();
    kvaliteta = 2;
    opomba = juce::String();

    juce::Array<juce::PropertyComponent*> transfer;
    posodaPicker = PosodaButtonPropertyComponent::addWithState (transfer, TRANS ("Cistern label in"), this, 1, stanje);
    sortaPicker = WineFormSections::addVarietyAndVintage (transfer, this, letnik);
    MostrelPropertyPanel::addRow (transfer,
                                  std::make_unique<MostrelNumberPropertyComponent> (
                                      kolicina, TRANS ("Quantity"), 200, MostrelNumberPropertyComponent::Kind::decimal,
                                      MostrelNumberPropertyComponent::Limits{Quantity::decimals, {}, {}}));
    panel->addSection (TRANS ("Transfer Section"), transfer, true);

    const auto typing = WineFormSections::addTyping (*panel, this, 2, tipLetnik, kvaliteta);
    tipSortaPicker = typing.picker;
    kvalitetaChoice = typing.quality;

    parcelaPicker = WineFormSections::addPlotAndNotes (*panel, this, opomba);

    // The rows are filled after the sections are built, because setPosodaIDN uses tipSortaPicker
    // and opens a section of the panel. A virtual call from a constructor stays in this class, so
    // a subclass's override is not reached here.
    posodaPicker->setPosoda (odprta);
    setPosodaIDN (odprta, 1);

    // vinoOdprto stays as read and is the base of the booking: opened at 500 litres and saved at
    // 480 in the same vessel, shrani writes off 20.
    vinoOdprto = vino::interpretXml (row.get());
    setIDN (vinoOdprto, 1);
    parcelaPicker->setIDN (vinoOdprto.parcela);
    sortaPicker->setIDN (vinoOdprto.sorta);

    letnik.addListener (this);
    setSize (800, 600);
    MostrelLog::write ("UrediZalog::UrediZalog", "exiting");
}

UrediZalog::~UrediZalog()
{
    letnik.removeListener (this);
    panel = nullptr;
}

SortaButtonPropertyComponent* UrediZalog::getSortaPicker (int slot) const noexcept
{
    return slot == 1 ? sortaPicker : slot == 2 ? tipSortaPicker : nullptr;
}

void UrediZalog::resized()
{
    panel->setBounds (getLocalBounds());
}

void UrediZalog::setPosodaIDN (posoda vessel, int which)
{
    constexpr const char* tag = "UrediZalog::setPosodaIDN";
    PosodaListener::setPosodaIDN (vessel, which);
    MostrelLog::writeFormatted (tag, "inside which:%d", which);

    const auto shown = getPosoda (which);
    stanje = posoda::getText (shown);

    MostrelLog::write (tag, "pred tipizacijo");
    const auto& typing = shown.tipizacija;
    if (typing.sorta.id > 1)
        tipSortaPicker->setIDN (typing.sorta);
    // An untyped vessel has vintage 0, which is no vintage to offer.
    tipLetnik = typing.letnik > 0 ? juce::String (typing.letnik) : juce::String();
    kvaliteta = typing.kvalitetaid;
    // save passes on whether this section is open, and odloci takes another branch for a closed
    // one. A vessel typed with variety 7 and holding 300 litres opens it; the same vessel empty
    // leaves it closed.
    panel->setSectionOpen (urediTipizacijaSection, typing.sorta.id > 1 && shown.zaloga > 0);
    MostrelLog::write (tag, "po tipizacijo");

    izbrana = shown;
    MostrelLog::write (tag, "end");
}

void UrediZalog::setIDN (const vino& wine, int which)
{
    MostrelLog::write ("UrediZalog::setIDN", "pred vinoidn");
    VinoListener::setIDN (wine, which);
    if (which == 1)
    {
        const auto stored = getVino (1);
        vintage = stored.letnik;
        letnik = juce::String (stored.letnik);
        kolicina = formatNumber2 (stored.volumen);
    }
    MostrelLog::write ("UrediZalog::setIDN", "po vinoidn");
}

void UrediZalog::valueChanged (juce::Value& value)
{
    // juce::Value hands its listeners another Value object on the same source, so the source is
    // compared, not the address.
    if (!value.refersToSameSourceAs (letnik))
        return;

    auto wine = getVino (1);
    // The second test ends the round: setIDN writes letnik again, and a repeated call then finds
    // the year already in the wine.
    if (DateTime::checkLetnik (letnik, vintage) && vintage != wine.letnik)
    {
        wine.letnik = vintage;
        setIDN (wine, 1);
    }
}

bool UrediZalog::okAction()
{
    const bool saved = save();
    setCloseWindow (saved);
    if (saved)
        notifyMWindowListener();
    return saved;
}

bool UrediZalog::cancelAction()
{
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

bool UrediZalog::save()
{
    constexpr const char* tag = "UrediZalog::save";
    UrediZalogPosting::Popravek p;
    p.posoda = getPosoda (1);
    if (p.posoda.id < 1)
    {
        MostrelLog::write (tag, "ERROR: posoda not set");
        setErrorMessage (TRANS ("Posoda ni izbrana"));
        return false;
    }

    p.vino = getVino (1);
    if (p.vino.sorta.id < 1)
    {
        MostrelLog::writeFormatted (tag, "ERROR: sorta id is %d", p.vino.sorta.id);
        setErrorMessage (TRANS ("Sorta ni izbrana"));
        return false;
    }

    if (p.vino.parcela.id < 0)
    {
        p.vino.parcela.id = 1;
        MostrelLog::write (tag, "INFO: parcela postavljena na id 1");
    }

    // The row takes only numbers; an empty or negative one is no quantity of
    // the wine and is refused, not booked as nought.
    const auto typed = kolicina.toString().trim();
    // Only the text is tested, so 0 passes: a wine of 500 litres set to 0 in its own vessel is
    // written off whole.
    if (typed.isEmpty() || typed.startsWithChar ('-'))
    {
        MostrelLog::write (tag, "ERROR: kolicina ni podana ali je negativna");
        // The upper end of this range is only shown; shrani compares what comes in with the free
        // space.
        setErrorMessage (TRANS ("Quantity") + ": \"" + typed + "\" " + TRANS ("ni v obsegu") + " " + formatNumber2 (0.0)
                         + " - " + formatNumber2 (Quantity::round2 (p.posoda.volumen)));
        return false;
    }
    p.vino.volumen = parseNumber2 (typed);

    p.odprta = odprta;
    p.vinoOdprto = vinoOdprto;
    p.opomba = opomba.toString();
    // stara and drugeSorte keep their defaults here; shrani fills them once it holds the lock.
    p.tipizacija.odprta = panel->isSectionOpen (urediTipizacijaSection);
    p.tipizacija.sorta = getSorta (2);
    p.tipizacija.letnik = tipLetnik.toString().trim();
    p.tipizacija.kvalitetaid = (int) kvaliteta.getValue();

    // When the chosen vessel has changed meanwhile, shrani calls setPosodaIDN on this form before
    // it returns, so the rows already show the fresh vessel when the failure arrives.
    const auto posted = UrediZalogPosting::shrani (p, this);
    if (posted.failed())
    {
        MostrelLog::write (tag, "ERROR: " + posted.getErrorMessage());
        return showResult (posted);
    }

    // The opener reloads the vessel it showed, wherever the wine went.
    PosodaListener::setPosodaIDN (odprta, 1);
    return true;
}
