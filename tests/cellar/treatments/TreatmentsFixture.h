#pragma once

#include "cellar/treatments/CreateSerijaAction.h"
#include "cellar/treatments/ModelButtonPropertyComponent.h"
#include "tests/partners/PartnerFixture.h"
#include "ui/windows/MostrelWindowSetup.h"

/** Bottle models and batches over a new database (models and batches hold
    only their placeholder row 1; qualities 1 to 5, varieties 1 to 3). */
class TreatmentsTest : public PartnerTest
{
protected:
    void SetUp() override;

    /** Inserts a model; returns its id. */
    int addModel (const std::string& oznaka, double volumen, int enota = 7, int active = 1);

    /** Inserts an active variety; returns its id. */
    int addVariety (const std::string& name);

    /** Inserts a batch; returns its id. */
    int addBatch (const std::string& oznaka, int letnik, int stevilo, int sorta, int model, int kvaliteta = 1,
                  int active = 1, const std::string& datum = "2019-05-05 10:00:00");

    /** The batch's row as the batch browser lists it (copied). */
    std::unique_ptr<juce::XmlElement> batchRow (int id);

    /** The number of rows of table serija. */
    int batchCount();

    /** Adds a bottle model through the list that row opens, as a user does:
        Dodaj a row, Uredi on it names it, a double click in its size's cell
        opens the cell's own editor for the size, Save stores both. The list
        stays open in the row's child window. */
    void addModelThroughList (ModelButtonPropertyComponent& row, const juce::String& label, const juce::String& size);
};

/** A screen that opens a batch form the way the batch browser does: in a
    window with Cancel (0) and Save (4), itself as the listener. It keeps the
    batch of the form each time the form tells it. */
class FormOpener : public juce::Component, public MostrelWindowSetup
{
public:
    FormOpener() { setSize (600, 400); }
    ~FormOpener() override;

    /** Opens the form; returns its window (kept as the current child). */
    MWindow* open (std::unique_ptr<CreateSerijaAction> form, const juce::String& title = "Nova serija");

    /** The form shown in the window still open, or null. */
    CreateSerijaAction* form() const;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    serija told;
    int tellings = 0;
};
