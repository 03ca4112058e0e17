#pragma once

#include <juce_core/juce_core.h>

/**
    What the journal records about the computer a posting comes from: the text
    that identifies this workstation in table `host` (column `hash`), its name
    and its IPv4 addresses.

    The identifier is never empty and stays the same for one machine. It is
    derived from the system's machine id (/etc/machine-id), which is not shown
    to other computers as it stands: the journal stores a keyed SHA-256 of it,
    as the system documents for programs that need a stable machine identity.
    Without a readable machine id the identifier is a random one, made once and
    kept in the settings under `Workstation:hash`. Safe on any thread.

    A plain value: the three texts as the journal stores them in `host`.
*/
class Workstation
{
public:
    /** This computer, as the journal records it. */
    static Workstation thisComputer();

    /** Column `hash`: the identifier. */
    juce::String identifier;

    /** Column `hostname`: the computer's name. */
    juce::String computerName;

    /** Column `address`: the computer's IPv4 addresses (see getAddressList). */
    juce::String addressList;

    //==============================================================================
    /** This computer's identifier (64 lower-case hex digits, or the kept random one). */
    static juce::String getIdentifier();

    /** The identifier for a machine whose id is in that file; the random one
        kept in the settings when the file holds none. */
    static juce::String identifierFrom (const juce::File& machineIdFile);

    /** The operating system's name of the computer. */
    static juce::String getComputerName();

    /** Every IPv4 address of the computer in dotted form, each followed by ";",
        the loopback address 127.0.0.1 first ("127.0.0.1;192.168.1.20;"). */
    static juce::String getAddressList();
};
