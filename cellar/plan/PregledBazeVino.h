#pragma once

#include "PosodaListener.h"

#include "records/VinoListener.h"
#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

/**
    The wines in one vessel, each with its volume and its share of the vessel,
    largest first: the content of the window a double click on a vessel of the
    cellar plan opens. Edit opens the correction of the selected wine
    (UrediZalog), Insert the entry of a new wine (VnosZalog), command 16 the
    journal of all wines listed and a double click the journal of one wine
    (DnevnikVino). After an edit or entry window closed with OK the list loads
    again and the browser tells its own opener (exit value 12) that the
    content changed.

    At most one child window at a time: while one is open every command only
    logs. Owned by its window's button bar; message thread only.
*/
class PregledBazeVino : public PregledBaze, public MostrelWindowSetup, public PosodaListener
{
public:
    /** How screens take a chosen wine. */
    using Listener = VinoListener;

    /** The browser of no vessel: no rows. */
    PregledBazeVino();

    /** The browser of the vessel's wines; the vessel is kept in slot 1. */
    explicit PregledBazeVino (const posoda& vessel);

    ~PregledBazeVino() override;

    /** The wine query without its vessel id. */
    static const juce::String& wineQuery();

    static const ColumnSpec& getLayout();

    /** The wine of a row of the wine query. */
    static vino interpretXml (const juce::XmlElement* row);

    /** Runs the query again for the vessel in slot 1. */
    void reloadPosoda();

    /** 16 the journal of all wines, 3 Edit; the others as every browser. */
    bool buttonAction (int command) override;

    /** Opens the correction of the selected wine over the vessel read afresh;
        a box says when no wine is selected. */
    bool editAction() override;

    /** Opens the entry of a new wine into the vessel read afresh. */
    bool insertAction() override;

    /** Opens the journal of every wine listed, or of the selected one. A box
        says when there is no wine to show. */
    void showZgodovinaVina (bool all);

    /** A double click opens the row's journal; a click on the row clicked
        last deselects it. */
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;

    /** The child window reports: after OK of an edit or entry the vessel and
        the list are read again and the opener is told. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void updateTableContent() override;

private:
    /** Whether a child window is open; logs when it is. */
    bool childOpen();

    /** The vessel of slot 1, read again when it is stored. */
    posoda freshVessel();

    juce::XmlElement* lastClicked = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledBazeVino)
};
