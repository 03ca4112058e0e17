#pragma once

#include "WineCellarFixture.h"

#include "reports/PrijavaZalogVina.h"

#include <memory>
#include <vector>

/**
    The cellar of WineCellarTest with a warehouse and bottled wine: bottle
    models, bottling batches, their articles, stored lots and kits. The two
    label-less varieties of the settings are the schema's generic white (2)
    and red (3) wines; translations give the colours and place words short
    texts of their own.
*/
class WineDeclarationTest : public WineCellarTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** A bottle model of that volume in the unit. */
    int bottle (double volumen, int enota = 7);

    /** A bottling batch and its bottled-wine article (kind 2); returns the article. */
    int bottledWine (const std::string& name, int sorta, int letnik, int kvaliteta, int model);

    /** A stored lot; kit 0 is a plain lot. */
    int lot (int artikel, int stevilo, int kosovnica = 0, int active = 1);

    /** A kit of these articles and counts per kit. */
    int kit (const std::vector<std::pair<int, double>>& lines);

    /** An untyped vessel holding that wine. */
    int bulk (const std::string& label, int vino, double volumen);

    /** A vessel of that current typing (quality too) holding that wine. */
    int typedBulk (const std::string& label, int vino, double volumen, int sorta, int letnik, int kvaliteta);

    /** The fixture's translations and these lines ("key" = "value"). */
    static void useTexts (const juce::String& extra);

    /** A report loaded as the report window loads it. */
    std::unique_ptr<PrijavaZalogVina> load (const juce::String& start = "2026-03-31 00:00:00");

    int warehouse = 0;
    int plainBottle = 0;
};
