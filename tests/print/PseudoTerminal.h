#pragma once

#include <juce_core/juce_core.h>

#include <string>

/**
    A pseudo-terminal pair standing in for a receipt printer on a serial line:
    the program opens the slave side as its port, the test reads what arrived
    on the master side. The test keeps a slave descriptor of its own open, so
    the pair outlives the program's closing of the port and the test can stop
    the line as a busy printer would.
*/
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();

    PseudoTerminal (const PseudoTerminal&) = delete;
    PseudoTerminal& operator= (const PseudoTerminal&) = delete;

    bool isOpen() const noexcept { return master >= 0 && slave >= 0; }
    const juce::String& getSlavePath() const noexcept { return slavePath; }
    int getSlaveDescriptor() const noexcept { return slave; }

    /** Configures the slave as the printer's device and answers its port number
        (what the setting "posprinterport" holds), or -1 when it is not listed. */
    int installAsPrinterPort() const;

    /** Everything that arrives on the master side until no byte came for
        quietMs, or at most maxBytes. */
    std::string readAll (int quietMs = 150, size_t maxBytes = 1 << 20) const;

    /** Stops or restarts the line's output, as flow control from the printer would. */
    void stopOutput (bool stop) const;

private:
    int master = -1, slave = -1;
    juce::String slavePath;
};
