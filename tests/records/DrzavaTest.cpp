/*
 * Checks that a country record is read correctly from an XML row and that its comparison covers
 * the fields. A null row and a row without an id are kept apart: the first gives the default
 * record with id -1, the second a record with id 0.
 */
#include "records/drzava.h"

#include <gtest/gtest.h>

TEST (DrzavaRecord, readsARowAndGivesTheEmptyRecordWithoutOne)
{
    const auto empty = drzava::fromXml (nullptr);
    EXPECT_EQ (empty.id, -1);
    EXPECT_TRUE (empty.ime.isEmpty() && empty.kratica.isEmpty());
    EXPECT_FALSE (empty.eu || empty.active);
    EXPECT_EQ (empty, drzava());

    juce::XmlElement row ("ITEM");
    row.setAttribute ("id", "185");
    row.setAttribute ("ime", juce::String::fromUTF8 ("Slovenija"));
    row.setAttribute ("kratica", "SI");
    row.setAttribute ("eu", "1");
    row.setAttribute ("active", "1");
    const auto home = drzava::fromXml (&row);
    EXPECT_EQ (home.id, 185);
    EXPECT_EQ (home.ime, "Slovenija");
    EXPECT_EQ (home.kratica, "SI");
    EXPECT_TRUE (home.eu && home.active);

    // The empty eu attribute and the absent active attribute both have to read as false.
    juce::XmlElement sparse ("ITEM");
    sparse.setAttribute ("ime", "Nikjer");
    sparse.setAttribute ("eu", "");
    const auto partial = drzava::fromXml (&sparse);
    EXPECT_EQ (partial.id, 0) << "a row without an id is not the empty record";
    EXPECT_FALSE (partial.eu || partial.active);
}

TEST (DrzavaRecord, equalOnlyWhenEveryFieldIsEqual)
{
    drzava a;
    a.id = 185;
    a.ime = "Slovenija";
    a.kratica = "SI";
    a.eu = true;
    a.active = true;
    EXPECT_EQ (a, a);

    // Each change touches one field of a fresh copy, so a field left out of the comparison fails
    // under its own index. A new field needs an entry here.
    std::vector<std::function<void (drzava&)>> changes{
        [] (drzava& d) { d.id = 186; },   [] (drzava& d) { d.ime = "Slovenia"; }, [] (drzava& d) { d.kratica = "SL"; },
        [] (drzava& d) { d.eu = false; }, [] (drzava& d) { d.active = false; },
    };
    for (size_t i = 0; i < changes.size(); ++i)
    {
        auto b = a;
        changes[i](b);
        EXPECT_NE (a, b) << "change " << i;
    }
}
