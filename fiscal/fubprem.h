#pragma once

#include "data/values/DateTime.h"

#include <juce_core/juce_core.h>

/**
    One version of a business premises (a row of `fubprem`) in memory. The
    premises label (`oznakapp`) is what the tax administration knows and what
    begins every invoice number; the versions of one premises share it, and
    settings and cash registers name a version by its id. The record carries
    no tax number, kind, registration flag or message key. A plain value type.
*/
class fubprem
{
public:
    /** No premises: id -1, every text empty, veljava now (with its time of
        day), status 0, not active. */
    fubprem() = default;

    /** The premises of one result row: "id", "status" as integers (0 when
        absent), each text trimmed (empty when absent), "veljava" as a date
        (10 characters) or date and time (19; anything else: now), "active" as
        a boolean attribute. */
    explicit fubprem (const juce::XmlElement& row);

    /** A premises known only by its id and label (a stored setting). */
    fubprem (int id, const juce::String& oznakapp);

    /** Row id; -1: no premises. */
    int id = -1;
    juce::String oznakapp, kataster, stavba, delstavbe, ulica, hisna, hisnadodatno, obcina, mesto, postna, opombe;
    DateTime veljava;
    /** 1 registered with the tax administration; 0 not, or deregistered. */
    int status = 0;
    /** The current version (false for a superseded or deleted one). */
    bool active = false;
};
