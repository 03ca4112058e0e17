/*
 * Runs the serial port functions against a pseudo terminal, so that what is written to the port
 * can be read back at the other end. The fixture installs the terminal as the printer port; a test
 * then opens it, writes, closes and compares the bytes. The port object and the settings are
 * shared between tests, so the fixture puts the timeout back and removes the device setting
 * afterwards.
 */
#include "PseudoTerminal.h"

#include "data/settings/SettingsStore.h"
#include "print/ComPort.h"
#include "print/PrintSettingKeys.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace
{
    std::string everyByteValue()
    {
        std::string bytes;

        // The counter is an int because a char cannot reach 256, and the loop would not end.
        for (int i = 0; i < 256; ++i)
            bytes += (char) i;

        return bytes;
    }
} // namespace

class ComPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (pty.isOpen());
        port = pty.installAsPrinterPort();
        ASSERT_GE (port, 0);
        ComPort::getShared().setWriteTimeout (200);
    }

    void TearDown() override
    {
        // Output is resumed before the close, since closing a terminal with stopped output can
        // wait for bytes that do not drain.
        pty.stopOutput (false);
        closeComPort();
        ComPort::getShared().setWriteTimeout (ComPort::defaultWriteTimeoutMs);
        SettingsStore::current().removeValue (PrintSettingKeys::posprinterdevice);
    }

    PseudoTerminal pty;
    int port = -1;
};

TEST_F (ComPortTest, theConfiguredDeviceIsTheLastPortAndTakesEveryByteUnchanged)
{
    EXPECT_EQ (getNumComPorts() - 1, port);
    EXPECT_EQ (pty.getSlavePath(), getComPortName (port));
    EXPECT_EQ (juce::String(), getComPortName (getNumComPorts()));

    ASSERT_EQ (0, initComPort (port));

    // A cooked line would turn 0A into 0D 0A and eat 11 and 13 as flow control.
    const auto bytes = everyByteValue() + "\n\x11\x13\n";
    EXPECT_EQ ((int) bytes.size(), writeToComPort (bytes.data(), (int) bytes.size()));
    closeComPort();

    EXPECT_EQ (bytes, pty.readAll());

    // Together these settings are 9600 baud with 8 data bits, no parity, one stop bit and no
    // hardware flow control.
    termios line{};
    ASSERT_EQ (0, ::tcgetattr (pty.getSlaveDescriptor(), &line));
    EXPECT_EQ (B9600, ::cfgetospeed (&line));
    EXPECT_EQ ((tcflag_t) CS8, line.c_cflag & CSIZE);
    EXPECT_EQ (0u, line.c_cflag & (PARENB | CSTOPB | CRTSCTS));
}

TEST_F (ComPortTest, aStalledPortTimesOutAndReportsWhatItTook)
{
    LogCapture log;
    ASSERT_EQ (0, initComPort (port));
    pty.stopOutput (true);

    const auto started = juce::Time::getMillisecondCounter();
    const std::string bytes (500, 'x');
    EXPECT_EQ (0, writeToComPort (bytes.data(), (int) bytes.size()));
    // The bound is ten times the 200 ms timeout, which leaves room for a slow machine.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2000u);
    EXPECT_TRUE (log.contains ("took no bytes for 200 ms"));
    EXPECT_TRUE (log.contains ("port took 0 of 500 bytes"));

    pty.stopOutput (false);
    EXPECT_EQ (3, writeToComPort ("abc", 3));
    closeComPort();
    // Reading "abc" alone also shows that nothing of the 500 stalled bytes was left queued.
    EXPECT_EQ ("abc", pty.readAll());
}

TEST_F (ComPortTest, refusesWhatIsNoPort)
{
    LogCapture log;
    EXPECT_EQ (-1, writeToComPort ("abc", 3)) << "nothing is open yet";
    EXPECT_EQ (-1, initComPort (-1));
    EXPECT_EQ (-1, initComPort (getNumComPorts()));

    const auto plainFile = juce::File::createTempFile (".txt");
    ASSERT_TRUE (plainFile.replaceWithText ("not a printer"));
    SettingsStore::current().setValue (PrintSettingKeys::posprinterdevice, plainFile.getFullPathName());
    EXPECT_EQ (-1, initComPort (getNumComPorts() - 1));
    EXPECT_TRUE (log.contains ("not a character device"));
    // A refused open must leave no port behind that a write could reach.
    EXPECT_EQ (-1, writeToComPort ("abc", 3));
    plainFile.deleteFile();

    SettingsStore::current().setValue (PrintSettingKeys::posprinterdevice, "/dev/no-such-printer");
    EXPECT_EQ (-1, initComPort (getNumComPorts() - 1));
    EXPECT_EQ (0, closeComPort());
}
