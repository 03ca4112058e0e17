#pragma once

#include <gtest/gtest.h>

/** The program's Slovenian translation file for the whole run of a test
    program, with the comma as the decimal separator. The browsers' natural
    order reads its alphabet once, so a program that registers it has it in
    place before its first test:

        ::testing::AddGlobalTestEnvironment (new SlovenianTranslations());
*/
class SlovenianTranslations : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
};
