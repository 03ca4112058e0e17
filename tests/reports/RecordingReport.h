#pragma once

#include "cellar/plan/KletListener.h"
#include "cellar/treatments/SerijaListener.h"
#include "partners/StrankaListener.h"
#include "records/SkladisceListener.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"
#include "warehouse/ArtikelListener.h"

/**
    A small report of the tests: lists rows of a numbered sequence (the
    Sequence engine's seq_1_to_N) and records what the report window hands it
    before each reload. What it declares (filters, partner kind and caption,
    own print, group export, slow load) is set per test in its options.
*/
class RecordingReport : public PregledBaze,
                        public PorociloPogoj,
                        public StrankaListener,
                        public SerijaListener,
                        public ArtikelListener,
                        public SkladisceListener,
                        public KletListener
{
public:
    struct Options
    {
        bool start = true, end = true, serija = false, stranka = false, artikel = false, skladisce = false,
             klet = false;
        int strankaKind = -1;
        juce::String strankaLabel;
        bool ownPrint = false, group = false;
        int rows = 5;
        /** The full load sleeps on the server for this many seconds. */
        int sleepSeconds = 0;
        /** Rows from this one on are left out of the statistics (0: none). */
        int ignoredFrom = 0;
        /** The report type it stands for in the window. */
        int type = -1;
    };

    /** What the report had at one reload. */
    struct Reload
    {
        juce::String pogoj, limit, start, end;
        int serija, stranka, artikel, skladisce, klet;
    };

    explicit RecordingReport (const Options& options);

    void reloadData() override;

    bool usesStartDate() override { return options.start; }
    bool usesEndDate() override { return options.end; }
    bool usesSerija() override { return options.serija; }
    bool usesStranka() override { return options.stranka; }
    bool usesArtikel() override { return options.artikel; }
    bool usesSkladisce() override { return options.skladisce; }
    bool usesKlet() override { return options.klet; }
    int getStrankaKind() override { return options.strankaKind; }
    juce::String getStrankaLabel() override { return options.strankaLabel; }
    bool hasOwnPrint() override { return options.ownPrint; }

    bool hasGroupExport() override { return options.group; }
    bool groupExport() override;
    bool exportAction() override;

    /** The report's own form print: only counted. */
    bool printAction (MostrelPrintSettings& settings) override;
    using PregledBaze::printAction;

    Options options;
    std::vector<Reload> reloads;
    int groupExports = 0, singleExports = 0, ownPrints = 0;

    /** The SQL text of every full load carries this mark, so a test finds it in the server's process list. */
    static constexpr const char* mark = "recording_report_load";
};
