/*
 * Builds a plain-text report on the machine and the running program, asking JUCE for most facts
 * and sysconf for the memory size. getAllSystemInfo joins everything in one pass; displays,
 * addresses and file-system roots come from functions that can also be called alone. The helpers
 * in the unnamed namespace turn single values into text. No reading is kept between calls, so two
 * calls can give different texts.
 */
#include "SystemInfo.h"

#include <cstdio>
#include <unistd.h>

namespace
{
    // Built during static initialisation, so a static initialiser in another source file must not
    // call the functions here that use it.
    const juce::String lineEnd ("\r\n");

    juce::String yesNo (bool flag)
    {
        return flag ? "yes" : "no";
    }

    // Up to six significant digits without trailing zeros.
    juce::String plainNumber (double value)
    {
        // %g gives 96.0 as "96" and 1.25 as "1.25", but goes over to an exponent from a million
        // on: 1234567 becomes "1.23457e+06".
        char text[64];
        std::snprintf (text, sizeof (text), "%g", value);
        return text;
    }

    juce::String areaText (juce::Rectangle<int> area)
    {
        return juce::String (area.getX()) + " " + juce::String (area.getY()) + " " + juce::String (area.getWidth())
               + " " + juce::String (area.getHeight());
    }

    juce::String timeText (const juce::Time& t)
    {
        // getMonth counts from 0 for January, so it indexes the table without a shift.
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const int hours = t.getHours();
        // The 12-hour clock has no hour 0, so a remainder of 0 is shown as 12: 0 gives 12 (am), 12
        // gives 12 (pm) and 13 gives 1 (pm). The suffix is chosen from the 24-hour value, since
        // hours12 no longer tells the halves of the day apart.
        const int hours12 = (hours % 12) == 0 ? 12 : hours % 12;
        return juce::String (t.getDayOfMonth()) + " " + months[t.getMonth()] + " " + juce::String (t.getYear()) + " "
               + juce::String (hours12) + ":" + juce::String (t.getMinutes()).paddedLeft ('0', 2) + ":"
               + juce::String (t.getSeconds()).paddedLeft ('0', 2) + (hours < 12 ? "am" : "pm");
    }

    juce::String locationPath (juce::File::SpecialLocationType type)
    {
        return juce::File::getSpecialLocation (type).getFullPathName();
    }

    juce::int64 physicalMemoryBytes()
    {
        // sysconf returns -1 for a value it cannot give; the test below then yields 0 instead of a
        // product with a negative factor.
        const long pages = ::sysconf (_SC_PHYS_PAGES);
        const long pageSize = ::sysconf (_SC_PAGESIZE);
        // The cast comes before the multiplication so that it is done in 64 bits even where long
        // has 32: 2097152 pages of 4096 bytes are 8589934592.
        return pages > 0 && pageSize > 0 ? (juce::int64) pages * pageSize : 0;
    }
} // namespace

juce::String getCompilerBuildDate()
{
    // The compiler pads a day below 10 with a second blank. Left in, it would make an empty token,
    // and getBuildDateText would take that for the day. The date is that of the last compilation
    // of this source file, not of the last link.
    return juce::String (__DATE__).replace ("  ", " ");
}

juce::String getBuildDateText()
{
    const auto parts = juce::StringArray::fromTokens (getCompilerBuildDate(), " ", {});
    return parts[1] + " " + parts[0] + " " + parts[2];
}

juce::int64 memoryMegabytesFor (juce::int64 bytes)
{
    // The division drops the remainder before 1 is added: 8589934592 bytes give 8193, and 0, which
    // physicalMemoryBytes returns when it has no figure, gives 1.
    return bytes / 1048576 + 1;
}

juce::String getDisplayOrientation()
{
    return "Upright";
}

juce::String getDisplayInfo()
{
    juce::String text;
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    for (int i = 0; i < displays.size(); ++i)
    {
        const auto& d = displays.getReference (i);
        text << "Display " << (i + 1) << (d.isMain ? " (main)" : "") << ":" << lineEnd
             << "  Total area: " << areaText (d.totalArea) << lineEnd << "  User area:  " << areaText (d.userArea)
             << lineEnd << "  DPI: " << plainNumber (d.dpi) << lineEnd << "  Scale: " << plainNumber (d.scale)
             << lineEnd << lineEnd;
    }
    // Stands outside the loop, so it is written even when the list of displays is empty.
    text << "Orientation: " << getDisplayOrientation() << lineEnd;
    return text;
}

juce::String getIPAddressList()
{
    juce::String text;
    for (auto& address : juce::IPAddress::getAllAddresses (false))
        text << "   " << address.toString() << lineEnd;
    return text;
}

juce::String getFileSystemRoots()
{
    juce::Array<juce::File> roots;
    juce::File::findFileSystemRoots (roots);
    juce::StringArray paths;
    for (auto& r : roots)
        paths.add (r.getFullPathName());
    return paths.joinIntoString (", ");
}

juce::String getMacAddressList()
{
    juce::String text;
    for (auto& address : juce::MACAddress::getAllAddresses())
    {
        juce::StringArray bytes;
        // Each byte is cast to int to print as a number and padded to two digits, so 0, 26 and 255
        // become "00", "1a" and "ff".
        for (int i = 0; i < 6; ++i)
            bytes.add (juce::String::toHexString ((int) address.getBytes()[i]).paddedLeft ('0', 2));
        text << "   " << bytes.joinIntoString ("-") << lineEnd;
    }
    return text;
}

juce::String getAllSystemInfo()
{
    using S = juce::SystemStats;
    using F = juce::File;

    // Kept because the block uses it twice, for the path and for the free space on its volume.
    const auto home = F::getSpecialLocation (F::userHomeDirectory);
    // The 64-bit cast matters: milliseconds in a 32-bit int would overflow after about 24 days.
    const auto upTime = juce::RelativeTime::milliseconds ((juce::int64) juce::Time::getMillisecondCounterHiRes());

    juce::String text;
    text << "Here are a few system statistics..." << lineEnd << lineEnd
         << "Time and date:    " << timeText (juce::Time::getCurrentTime()) << lineEnd
         << "System up-time:   " << upTime.getDescription ("0") << lineEnd << "Compilation date: " << getBuildDateText()
         << lineEnd << lineEnd << "Operating system: " << S::getOperatingSystemName() << lineEnd
         << "Host name:        " << S::getComputerName() << lineEnd << "Device type:      " << S::getDeviceDescription()
         << lineEnd << "User logon name:  " << S::getLogonName() << lineEnd << "Full user name:   " << S::getLogonName()
         << lineEnd << "User region:      " << S::getUserRegion() << lineEnd
         << "User language:    " << S::getUserLanguage() << lineEnd << "Display language: " << S::getDisplayLanguage()
         << lineEnd << lineEnd << "Number of CPUs: " << S::getNumCpus() << lineEnd
         << "Memory size:    " << memoryMegabytesFor (physicalMemoryBytes()) << " MB" << lineEnd
         << "CPU vendor:     " << S::getCpuVendor() << lineEnd << "CPU speed:      " << S::getCpuSpeedInMegahertz()
         << " MHz" << lineEnd << "CPU has MMX:    " << yesNo (S::hasMMX()) << lineEnd
         << "CPU has SSE:    " << yesNo (S::hasSSE()) << lineEnd << "CPU has SSE2:   " << yesNo (S::hasSSE2())
         << lineEnd << "CPU has SSE3:   " << yesNo (S::hasSSE3()) << lineEnd
         << "CPU has 3DNOW:  " << yesNo (S::has3DNow()) << lineEnd << lineEnd
         << "Current working directory:  " << F::getCurrentWorkingDirectory().getFullPathName() << lineEnd
         << "Current application file:   " << locationPath (F::currentApplicationFile) << lineEnd
         << "Current executable file:    " << locationPath (F::currentExecutableFile) << lineEnd
         << "Invoked executable file:    " << locationPath (F::invokedExecutableFile) << lineEnd << lineEnd
         << "User home folder:               " << home.getFullPathName() << lineEnd
         << "User desktop folder:            " << locationPath (F::userDesktopDirectory) << lineEnd
         << "User documents folder:          " << locationPath (F::userDocumentsDirectory) << lineEnd
         << "User application data folder:   " << locationPath (F::userApplicationDataDirectory) << lineEnd
         << "User music folder:              " << locationPath (F::userMusicDirectory) << lineEnd
         << "User movies folder:             " << locationPath (F::userMoviesDirectory) << lineEnd
         << "User pictures folder:           " << locationPath (F::userPicturesDirectory) << lineEnd
         << "Common application data folder: " << locationPath (F::commonApplicationDataDirectory) << lineEnd
         << "Common documents folder:        " << locationPath (F::commonDocumentsDirectory) << lineEnd
         << "Local temp folder:              " << locationPath (F::tempDirectory) << lineEnd << lineEnd
         << "File System roots: " << getFileSystemRoots() << lineEnd
         << "Free space in home folder: " << F::descriptionOfSizeInBytes (home.getBytesFreeOnVolume()) << lineEnd
         << lineEnd << getDisplayInfo() << lineEnd << "Network IP addresses: " << lineEnd << getIPAddressList()
         << lineEnd << "Network card MAC addresses: " << lineEnd << getMacAddressList() << lineEnd;
    return text;
}
