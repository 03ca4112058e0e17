/*
 * Loads the rates into one vector and answers lookups by VAT id or by position in it. getInstance
 * builds the object under a lock and publishes the pointer only once the constructor has finished;
 * the vector is not written after that, so the lookups take no lock. A lookup that finds nothing
 * returns a neutral value instead of failing.
 */
#include "DDV.h"

#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/session/SQLtoXml.h"

#include <atomic>

namespace
{
    // Every rate, deleted ones too: lines keep naming them.
    const char* const loadQuery = "SELECT id,opis,stopnja,tip,active FROM ddv ORDER BY id";

    // The pointer is published with release and read with acquire, so a thread
    // that finds it set also sees the loaded lists.
    std::atomic<DDV*> instance{nullptr};
    juce::CriticalSection creationLock;
    // Read and written only while creationLock is held, so a plain bool is enough.
    bool constructing = false;
} // namespace

DDV* DDV::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock sl (creationLock);
    // Looked at again under the lock: another thread may have created the object while this one
    // waited.
    auto* current = instance.load (std::memory_order_relaxed);
    if (current == nullptr && !constructing)
    {
        // The lock is re-entrant: a call from inside the load finds the flag
        // and gets null instead of a second load.
        constructing = true;
        current = new DDV();
        constructing = false;
        instance.store (current, std::memory_order_release);
    }
    return current;
}

DDV::DDV()
{
    SQLtoXml data;
    // A failed query leaves the list empty, and the object is published all the same: later calls
    // get it without a new load.
    if (data.sqlQuery (loadQuery) == nullptr)
        return;

    entries.reserve ((size_t) data.getNumRows());
    for (auto* row : data.getRows())
    {
        Entry entry;
        entry.id = row->getIntAttribute ("id", 0);
        entry.stopnja = row->getDoubleAttribute ("stopnja", 0.0);
        entry.tip = row->getIntAttribute ("tip", 0);
        entry.active = row->getBoolAttribute ("active", false);
        entry.label = row->getStringAttribute ("opis").trim() + " - " + formatNumber (entry.stopnja, 1) + "%";
        entries.push_back (entry);
    }
}

DDV::~DDV()
{
    // Clears the pointer only if it still names this object. The exchange needs a variable it may
    // overwrite, hence the local copy.
    auto* self = this;
    instance.compare_exchange_strong (self, nullptr, std::memory_order_acq_rel);
}

const DDV::Entry* DDV::entryOfID (int id) const
{
    for (auto& entry : entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

int DDV::findID (int tip) const
{
    // Entries are in id order, so of several active rates of one kind the lowest id wins.
    for (auto& entry : entries)
        if (entry.active && entry.tip == tip)
            return entry.id;

    MostrelLog::write ("DDV::findID", "FATAL ERROR: index -1");
    return -1;
}

double DDV::findStopnja (int id) const
{
    if (auto* entry = entryOfID (id))
        return entry->stopnja;

    MostrelLog::write ("DDV::findStopnja", "FATAL ERROR: index -1");
    return 0.0;
}

int DDV::findTip (int id) const
{
    if (auto* entry = entryOfID (id))
        return entry->tip;

    MostrelLog::write ("DDV::findTip", "FATAL ERROR: index -1");
    return -1;
}

juce::String DDV::getLabel (int index) const
{
    return juce::isPositiveAndBelow (index, getNumEntries()) ? entries[(size_t) index].label : juce::String();
}

int DDV::getID (int index) const
{
    return juce::isPositiveAndBelow (index, getNumEntries()) ? entries[(size_t) index].id : -1;
}

double DDV::getStopnja (int index) const
{
    return juce::isPositiveAndBelow (index, getNumEntries()) ? entries[(size_t) index].stopnja : 0.0;
}

int DDV::getTip (int index) const
{
    return juce::isPositiveAndBelow (index, getNumEntries()) ? entries[(size_t) index].tip : -1;
}

bool DDV::isActive (int index) const
{
    return juce::isPositiveAndBelow (index, getNumEntries()) && entries[(size_t) index].active;
}

int DDV::indexOfID (int id) const
{
    // The entries lie next to each other in the vector, so the pointer difference is the index.
    if (auto* entry = entryOfID (id))
        return (int) (entry - entries.data());
    return -1;
}
