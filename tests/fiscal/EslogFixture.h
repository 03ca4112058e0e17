#pragma once

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

/** Whether a block or document passes xmllint against the project's e-invoice
    schema; the tool's complaint is added to the failure. */
::testing::AssertionResult matchesSchema (const juce::XmlElement& element);

/** The text of the element at a path of child names below an element, such as
    "NazivNaslovPodjetja/NazivPartnerja/NazivPartnerja1"; "-" when it is missing. */
juce::String textAt (const juce::XmlElement& element, const juce::String& path);

/** A private database with the parties, premises and register of an e-invoice. */
class EslogTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override { db.reset(); }

    /** A partner with a country (900), an account and a bank; returns its id. */
    int addPartner (const std::string& ime, const std::string& iban = "SI56 0201 0001 2345 678",
                    const std::string& swift = "LJBASI2X", const std::string& extra = "");

    std::unique_ptr<TestDatabase> db;
};
