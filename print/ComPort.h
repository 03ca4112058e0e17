#pragma once

#include <juce_core/juce_core.h>

/**
    A serial port opened for writing to a receipt printer.

    The line is set raw at 9600 baud, 8 data bits, no parity, one stop bit and no
    flow control, the factory setting of common ESC/POS printers. A character
    device that is not a terminal (a USB printer's /dev/usb/lp0) is written to
    as it is.

    Writes never block for longer than the write time-out without progress: a
    printer that is switched off or stalled makes write() return what it took
    so far instead of hanging the message thread.

    One port is used by one thread at a time.
*/
class ComPort
{
public:
    /** How long a write waits for the port to take more bytes, by default. */
    static constexpr int defaultWriteTimeoutMs = 5000;

    ComPort() = default;
    ~ComPort();

    ComPort (const ComPort&) = delete;
    ComPort& operator= (const ComPort&) = delete;

    /** The machine's serial ports in the order of their numbers: /dev/ttyS*,
        /dev/ttyUSB* and /dev/ttyACM*, each kind in numeric order, leaving out
        the ttyS lines that have no UART behind them. A device path in the
        setting "posprinterdevice" (for a printer with a name of its own, or a
        pseudo-terminal) comes last when it is not already listed. */
    static juce::StringArray findPorts();

    /** Opens a character device, closing any port opened before; false (and a
        log line) when it cannot be opened or set up. */
    bool open (const juce::String& devicePath);

    /** Writes the bytes in order and answers how many the port took: count when
        all went, fewer when the port stopped taking bytes for the write time-out
        or failed after taking some, -1 when it took none because no port is
        open or the port failed. A shortfall is logged. */
    int write (const void* bytes, int count);

    /** Lets the bytes written so far leave (waiting at most the write time-out,
        then discarding the rest) and closes the port. Does nothing when closed. */
    void close();

    bool isOpen() const noexcept { return fd >= 0; }
    const juce::String& getPath() const noexcept { return path; }

    void setWriteTimeout (int milliseconds) noexcept { writeTimeoutMs = milliseconds; }
    int getWriteTimeout() const noexcept { return writeTimeoutMs; }

    /** The port behind initComPort() and its kin. Message thread only. */
    static ComPort& getShared();

private:
    void waitUntilDrained();

    int fd = -1;
    juce::String path;
    int writeTimeoutMs = defaultWriteTimeoutMs;
};

/** Opens the port with the given number of getComPortName(), the program's
    receipt-printer port. Answers 0, or -1 when there is no such port or it
    cannot be opened. */
int initComPort (int portNumber);

/** Writes bytes to the port that initComPort() opened; answers the number of
    bytes taken (see ComPort::write), -1 when no port is open. */
int writeToComPort (const void* bytes, int count);

/** Closes the port opened by initComPort(); always 0. */
int closeComPort();

/** The number of serial ports (see ComPort::findPorts). */
int getNumComPorts();

/** The device path of port number index, or an empty string. */
juce::String getComPortName (int index);
