#pragma once

#include "TreatmentsFixture.h"

#include "cellar/treatments/SredstvoListener.h"

/** Treatment agents, treatments and analyses over a new database, with the
    comma as the translated decimal separator and no unit remembered. */
class AgentsTest : public TreatmentsTest
{
protected:
    void SetUp() override;

    /** Inserts an agent; returns its id. */
    int addAgent (const std::string& oznaka, const std::string& opis, int tip, int active = 1);

    /** Posts a journal row directly; returns its id. */
    int addJournalRow();

    /** The number of rows of a table. */
    int count (const std::string& table);
};

/** An operation editor as far as the treatments see it: a form with nine
    agent slots, one per treatment kind. */
class AgentOwner : public juce::Component, public SredstvoListener
{
public:
    AgentOwner() : SredstvoListener (9) { setSize (600, 400); }
};

/** The point as the translated decimal separator while it lives; the
    program's Slovenian table again afterwards. */
struct PointSeparator
{
    PointSeparator();
    ~PointSeparator();
};
