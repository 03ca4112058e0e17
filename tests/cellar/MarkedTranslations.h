/*
 * Supplies the translation table that the journal tests compare against. The constructor builds
 * the table's text from a list of keys and hands it to ScopedTranslations, while mark gives tests
 * the same bracketed form for their expected strings, so both sides follow one rule.
 */
#pragma once

#include "tests/data/TranslationFixture.h"

/** A translation table in which every text of the journal shows its own key in
    brackets ("log_l" reads "[log_l]"), so that composed texts can be compared
    exactly. The date format stays "%Y-%m-%d". */
struct MarkedTranslations : public ScopedTranslations
{
    /* table() is static because it runs before the base class, and so before this object, is
       constructed. */
    MarkedTranslations() : ScopedTranslations (table()) {}

    static juce::String mark (const juce::String& key) { return "[" + key + "]"; }

    /* Writes the text form that JUCE reads translations from: a language header, then one "key" =
       "value" pair on each line. */
    static juce::String table()
    {
        /* Keys must match the program's texts exactly, including a space at the end: "log_v kleti
           " and "log_v klet " are separate entries. JUCE returns a text unchanged when it has no
           entry, so a key left out here shows up in a test without its brackets. */
        static const char* const keys[] = {"log_trgatev: ",
                                           "log_l",
                                           "log_v posodi ",
                                           "log_v kleti ",
                                           "log_sladkanje",
                                           "log_ciscenje",
                                           "log_kvasovke",
                                           "log_encimi",
                                           "log_zascita",
                                           "log_filtracija",
                                           "log_korekcija",
                                           "log_stabilizacija",
                                           "log_maceracija",
                                           "log_na_kolicino",
                                           "log_dokument ",
                                           "log_kupec ",
                                           "log_konsignator ",
                                           "log_dobavitelj ",
                                           "log_kos ",
                                           "log_v skladisce ",
                                           "log_pretok: ",
                                           "log_v posodo ",
                                           "log_v klet ",
                                           "log_iz posode ",
                                           "log_iz kleti ",
                                           "log_letnik: ",
                                           "log_parcela: ",
                                           "log_iz skladisca ",
                                           "log_prenos: ",
                                           "log_prepakiranje_artikel_prej",
                                           "log_prepakiranje_artikel_po",
                                           "log_prepakiranje_serija_prej",
                                           "log_prepakiranje_serija_po",
                                           "log_kalo: ",
                                           "log_kalo_opomba",
                                           "log_prenosposode",
                                           "log_tipizacija",
                                           "Opomin title",
                                           "log_opomin_za_racune",
                                           "log_Analiza vina",
                                           "log_Analiza_odlocba",
                                           "logbullet",
                                           "Next Page",
                                           "Prev Page",
                                           "no journal rows",
                                           "Connection to database failed. Please check username and password."};

        /* The date format is mapped to itself because brackets would become part of every
           formatted date; headings therefore read like 2017-05-04. */
        juce::String text ("language: marked\n\n\"%Y-%m-%d\" = \"%Y-%m-%d\"\n");
        /* For "log_l" this writes the line "log_l" = "[log_l]". The keys go in as they are, so one
           with a quotation mark would first have to be escaped. */
        for (auto* key : keys)
            text << "\"" << key << "\" = \"" << mark (key) << "\"\n";
        return text;
    }
};
