#pragma once

#include <juce_core/juce_core.h>

/**
    One business premises as the pickers hand it over: the row id of the
    premises version and its label (`oznakapp`), which the tax administration
    knows and which begins every invoice number. Versions of one premises share
    the label; settings and cash registers name a version by its id.
*/
class fubprem
{
public:
    /** No premises: id -1, empty label. */
    fubprem() = default;

    /** The premises of one result row: "id" (0 when absent) and the trimmed
        "oznakapp" (empty when absent). */
    explicit fubprem (const juce::XmlElement& row);

    fubprem (int id, const juce::String& oznakapp);

    int id = -1;
    juce::String oznakapp;
};
