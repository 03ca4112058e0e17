#pragma once

#include "DavcniIzvoz.h"

#include <functional>
#include <memory>
#include <vector>

class ColumnSpec;
class PorociloPogoj;
class PregledBaze;

/**
    The group export of the tax reports: a set of tax export files written
    into one chosen folder, each exactly as its report's Export command writes
    it (DavcniIzvoz::writeRecords) but without a box and without its own
    envelope, followed by one envelope for the whole group in the chosen file.

    The first file comes from the report the user started on; each later
    report is made for its file, given the starting report's period, loaded,
    written and destroyed. The first file that fails ends the group: no later
    file and no group envelope is written, and one warning names the folder.
    Message thread only; the boxes are modal.
*/
class SkupinskiIzvoz
{
public:
    /** One file of a group, in the order written. */
    struct File
    {
        DavcniIzvoz::Report report;
        /** Makes the report of a later file (owned by the group export while
            it writes); null for the first file, the starting report's. */
        std::function<std::unique_ptr<PregledBaze>()> make;
        const ColumnSpec* exportLayout; ///< the layout of a copy (DavcniIzvoz::Description::writesCopy)
    };

    /** Asks for the envelope file (the translation of folderKey and today's
        date in the documents folder suggested), writes the files and the
        envelope and tells the user how it went. A cancelled chooser writes
        nothing and tells nothing. period is the starting report's condition
        side. Always true. */
    static bool run (PregledBaze& start, PorociloPogoj& period, const char* folderKey, const std::vector<File>& files);

    /** A written file as its envelope lines describe it. */
    struct Written
    {
        juce::String fileName; ///< without its folder
        int records = 0;
        juce::MemoryBlock bytes; ///< read back from disk
    };

    /** The group envelope: the company's long name and tax number, the
        translation of "obrazec_porociloglavna", the period, then for each
        file its name, record count and MD5 and SHA-1 digests; CR LF after
        every line. */
    static juce::String makeEnvelopeText (const DavcniIzvoz::Envelope& envelope, const std::vector<Written>& files);
};
