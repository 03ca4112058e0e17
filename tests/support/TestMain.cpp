#include "SettingsSandbox.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
    // Every test process runs with a private HOME and settings store, so no test
    // ever reads or writes the settings of the person running it.
    class SandboxEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override    { sandbox = std::make_unique<SettingsSandbox>(); }
        void TearDown() override { sandbox.reset(); }

    private:
        std::unique_ptr<SettingsSandbox> sandbox;
    };
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new SandboxEnvironment());
    return RUN_ALL_TESTS();
}
