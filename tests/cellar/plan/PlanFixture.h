#pragma once

#include "cellar/plan/Posoda.h"
#include "cellar/plan/PosodaListener.h"
#include "tests/support/TestDatabase.h"
#include "ui/windows/MostrelWindowAction.h"

#include <string>

/**
    A fresh database with two cellars ("Klet A" 1, "Klet B" 2) and two
    varieties with colours of their own, and helpers that add vessels, wines,
    stock and typings through the test's own connection and read rows back as
    short texts. The Slovenian translation is loaded for the whole run.
*/
class PlanData
{
public:
    PlanData();

    /** A vessel of the cellar at a position; returns its id. */
    int addVessel (const std::string& label, double volumen = 1000, int cellar = 1, double x = 0, double y = 0,
                   int z = 0, int tip = 2);

    int addWine (int variety, int letnik);
    void setStock (int vessel, int wine, const std::string& volumen);

    /** A typing row (under journal row 1); returns its id. */
    int addTyping (int variety, int letnik, int quality);
    void setTyping (int vessel, int typing);

    /** The vessel as the vessel query reads it now. */
    posoda read (int vessel);

    /** The rows of a query, fields joined by ":" and rows by " ". */
    std::string text (const std::string& sql) { return db.text (sql); }

    /** The number of rows of a table. */
    int count (const std::string& table) { return db.count (table); }

    /** Makes the server refuse every statement of the event on the table. */
    void refuse (const std::string& table, const std::string& event) { db.refuse (table, event); }

    TestDatabase db;
    const int rebula, merlot;
    static constexpr juce::uint32 rebulaColour = 0xFFFF0000, merlotColour = 0xFF0000FF;

private:
    int addVariety (const std::string& name, juce::uint32 colour);
};

/** An editor as a saving screen is one: a window action that takes vessels
    into one slot. */
class VesselEditor : public juce::Component, public MostrelWindowAction, public PosodaListener
{
public:
    VesselEditor() : PosodaListener (1) {}
};
