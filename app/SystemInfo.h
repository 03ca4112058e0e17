#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    The block of facts about the machine that start-up writes to the log: time,
    system, user, processor, the program's files and folders, displays and
    network addresses. Every line ends with "\r\n"; the labels pad the values
    into columns. Each function returns a new text and reads system state only;
    the display functions need the GUI framework to be initialised.
*/

/** The whole block. */
juce::String getAllSystemInfo();

/** One block per display ("Display n (main):", total area, user area, DPI,
    scale, an empty line), then the orientation line. */
juce::String getDisplayInfo();

/** Always "Upright". */
juce::String getDisplayOrientation();

/** "   " + address + "\r\n" for every IPv4 address of the machine. */
juce::String getIPAddressList();

/** The file-system roots joined by ", " on one line. */
juce::String getFileSystemRoots();

/** "   " + the six bytes in lower-case hex joined by "-" + "\r\n" per address. */
juce::String getMacAddressList();

/** The program's build date, "15 Dec 2026" (day, month abbreviation, year). */
juce::String getBuildDateText();

/** The build date as the compiler gives it with its double blank made one:
    "Dec 5 2026". */
juce::String getCompilerBuildDate();

/** The physical memory in megabytes as the block shows it: bytes / 1048576 + 1. */
juce::int64 memoryMegabytesFor (juce::int64 bytes);
