/*
 * Drives the receipt output against a pseudo terminal installed as the printer port and compares
 * the bytes that come out of it. The fixture supplies the terminal, a log capture, scripted
 * dialogs and a temporary folder name. A test stores settings, gets a target from initPOS,
 * initFile or initMemory, writes to it and calls save, or hands a stream straight to writeToPOS;
 * then it checks the bytes, the log and the dialogs. The port and the settings store are reached
 * through shared objects, so what one test sets there can outlive it.
 */
#include "PseudoTerminal.h"

#include "print/PrintSettingKeys.h"
#include "ReceiptRaster.h"
#include "ZbarReader.h"

#include "data/settings/SettingsStore.h"
#include "print/ComPort.h"
#include "print/DesktopViewer.h"
#include "print/QrSymbol.h"
#include "print/myPOS.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // "1B 45 01" -> the three bytes.
    std::string hex (const char* text)
    {
        std::string bytes;

        // Tokens are converted one by one and appended as single bytes, so zeros are kept: "1D 56
        // 42 00" gives four bytes, the last of them zero.
        for (const auto& pair : juce::StringArray::fromTokens (text, " ", ""))
            bytes += (char) pair.getHexValue32();

        return bytes;
    }

    // Expected in front of the receipt bytes on the port, with the feed behind them. A preview
    // file holds neither.
    const std::string printerSetup = hex ("1B 40 1B 21 01 1D 21 00 1B 33 18 1B 74 1E");
    const std::string feed = hex ("1B 64 03");

    // The literals join into one string of 39 + 8 + 12 + 1 = 60 digits. The band arithmetic in the
    // first test relies on this text giving a symbol of 25 by 25 modules.
    const juce::String fiscalData = "263842769017533082149375629013468205117"
                                    "10458231"
                                    "240315143007"
                                    "4";

    std::string fileBytes (const juce::File& file)
    {
        // The string is built with an explicit length, so a zero byte in the file, such as the
        // last one of a cut, does not end it early.
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return std::string ((const char*) bytes.getData(), bytes.getSize());
    }

    // The preview flag picks the destination: with false initPOS gives a target that sends to the
    // port and has no file, with true one that writes a file.
    MostrelPrintSettings receiptSettings (bool preview)
    {
        MostrelPrintSettings settings;
        settings.setDefaults ("printblagajna");
        settings.setValue ("preview", preview);
        settings.setValue ("title", "Racun");
        return settings;
    }
} // namespace

class myPOSTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // terminal. TearDown still runs.
        ASSERT_TRUE (pty.isOpen());
        ASSERT_GE (pty.installAsPrinterPort(), 0);
        // Shortened so that the tests whose printer reads nothing give up soon; TearDown puts the
        // default back.
        ComPort::getShared().setWriteTimeout (200);
    }

    void TearDown() override
    {
        ComPort::getShared().setWriteTimeout (ComPort::defaultWriteTimeoutMs);
        SettingsStore::current().removeValue (PrintSettingKeys::posprinterdevice);
        folder.deleteRecursively();
    }

    PseudoTerminal pty;
    LogCapture log;
    ScriptedDialogs dialogs;
    // Only an unused name at this point. The folder comes into being when a test creates it or
    // creates a file in it, because juce::File::create also makes the parent folder.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("pos-", "");
};

// Covers a whole receipt: text, bold text, a QR symbol and a cut. The received stream is split
// into a head, seven bands and a tail; head and tail are compared byte for byte, the bands by
// their layout and then by decoding them.
TEST_F (myPOSTest, aReceiptReachesThePrinterAsTheExpectedEscPosStream)
{
    ASSERT_TRUE (ZbarReader::isAvailable()) << ZbarReader::program << " is missing (package zbar-tools)";
    SettingsStore::current().setValue (PrintSettingKeys::printer, "Blagajna 1");

    auto receipt = myPOS::initPOS (receiptSettings (false));
    ASSERT_NE (nullptr, receipt);
    EXPECT_EQ (juce::File(), receipt->getFile());

    receipt->writeText (juce::CharPointer_UTF8 ("Ra\xc4\x8d"
                                                "un \xc5\xa1t. 15, \xc5\xbe"
                                                "ig\n"));
    receipt->writeBoldText ("SKUPAJ 12,50 EUR");
    receipt->writeText ("\n");
    receipt->printQR (QrSymbol (fiscalData).toReceiptText());
    receipt->writeText ("\n");
    receipt->writeCut();
    receipt->save ({});

    const auto received = pty.readAll();
    // Each accented letter is two bytes in the UTF-8 input and one CP1250 byte here, for example
    // C4 8D becomes E8. The head includes the commands that open the QR block, so that the first
    // band starts directly behind it.
    const auto expectedHead = printerSetup + "Ra\xe8un \x9at. 15, \x9eig\n" + hex ("1B 45 01") + "SKUPAJ 12,50 EUR"
                              + hex ("1B 45 00") + "\n" + hex ("1B 61 01 1B 33 00");
    const auto expectedTail = hex ("1B 61 00 1B 33 18") + "\n" + hex ("1D 56 42 00") + feed;
    // Five command bytes, 25 modules of 3 columns each, and a newline make 81 bytes, so the seven
    // bands take 567.
    constexpr size_t bandSize = 5 + 75 + 1;

    // Must be fatal: the substr offsets below are computed from these sizes and would be out of
    // range in a shorter stream.
    ASSERT_EQ (expectedHead.size() + 7 * bandSize + expectedTail.size(), received.size());
    EXPECT_EQ (expectedHead, received.substr (0, expectedHead.size()));
    EXPECT_EQ (expectedTail, received.substr (received.size() - expectedTail.size()));

    // Seven bands of four module rows, each module three dots wide; the last
    // band holds row 24 only.
    const auto bands = received.substr (expectedHead.size(), 7 * bandSize);

    for (size_t b = 0; b < 7; ++b)
    {
        SCOPED_TRACE ("band " + std::to_string (b));
        const auto band = bands.substr (b * bandSize, bandSize);
        // 4B 00 is the column count, low byte first: 75 columns.
        EXPECT_EQ (hex ("1B 2A 00 4B 00"), band.substr (0, 5));
        EXPECT_EQ ('\n', band.back());

        for (size_t c = 0; c < 25; ++c)
        {
            // A module's three dot columns must be the same byte. For c = 1 that is bytes 8, 9 and
            // 10 of the band, compared with byte 8 taken three times.
            EXPECT_EQ (band.substr (5 + 3 * c, 1) + band.substr (5 + 3 * c, 1) + band.substr (5 + 3 * c, 1),
                       band.substr (5 + 3 * c, 3));

            if (b == 6)
            {
                // A module row takes two bits of the byte, so seven bands have room for 28 rows
                // while the symbol has 25. Row 24 uses the top two bits and the six under the mask
                // 3f stay clear.
                EXPECT_EQ (0, band[5 + 3 * c] & 0x3f) << "column " << c;
            }
        }
    }

    // The layout checks above would accept a wrong pattern of modules. Drawing the bands and
    // decoding them shows that the modules really carry the fiscal data.
    EXPECT_EQ (fiscalData.toStdString(), ZbarReader::read (ReceiptRaster::print (bands).image));

    EXPECT_TRUE (log.contains ("printing memory to printer Blagajna 1"));
    EXPECT_TRUE (log.contains ("printing finished"));
    EXPECT_FALSE (log.contains ("ERROR"));
}

TEST_F (myPOSTest, aPreviewFileHoldsExactlyTheReceiptBytes)
{
    // The expected string is the entire file, without the setup and feed used on the port. In the
    // two-module symbol the first row is dark on the left and the second on the right: 06 00
    // announces 2 x 3 columns, C0 sets the top two bits for row 0 and 30 the next two for row 1.
    const struct
    {
        const char* what;
        std::function<void (myPOS&)> write;
        std::string expected;
    } cases[] = {
        {"bold text", [] (myPOS& p) { p.writeBoldText ("abc"); }, hex ("1B 45 01 61 62 63 1B 45 00")},
        {"Slovenian letters", [] (myPOS& p) { p.writeText (juce::CharPointer_UTF8 ("\xc4\x8d\xc5\xa1\xc5\xbe")); },
         hex ("E8 9A 9E")},
        {"euro sign and dash",
         [] (myPOS& p) { p.writeText (juce::CharPointer_UTF8 ("5 \xe2\x82\xac \xe2\x80\x93 x")); }, "5 \x80 \x96 x"},
        {"letters the code page lacks", [] (myPOS& p) { p.writeText (juce::CharPointer_UTF8 ("a\xce\xa9\xc3\xb8z")); },
         "a??z"},
        {"program line", [] (myPOS& p) { p.printProgramLine(); }, "Mostrel 2.2.0"},
        {"cut", [] (myPOS& p) { p.writeCut(); }, hex ("1D 56 42 00")},
        {"two-module symbol", [] (myPOS& p) { p.printQR ("# \n #"); },
         hex ("1B 61 01 1B 33 00 1B 2A 00 06 00 C0 C0 C0 30 30 30 0A 1B 61 00 1B 33 18")},
        {"page drawing",
         [] (myPOS& p)
         {
             // The page drawing calls have to be accepted by a receipt target and add nothing to
             // its bytes.
             p.startDocument (2);
             p.setFill (juce::Colours::black);
             p.fillRect ({0.0f, 0.0f, 10.0f, 10.0f});
             p.drawBox ({0.0f, 0.0f, 10.0f, 10.0f});
             p.newPage (2);
         },
         ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder.getChildFile ("receipt.txt");
        // Every case uses the same path, so the file is there before the target is opened. The
        // exact comparison below therefore also shows that nothing of the previous case is left in
        // it.
        ASSERT_TRUE (file.create());
        auto target = myPOS::initFile (file, "preview");
        ASSERT_NE (nullptr, target);
        EXPECT_EQ (file, target->getFile());

        c.write (*target);
        target->save ({});
        target->writeText ("after save"); // nowhere to go: ignored
        EXPECT_EQ (c.expected, fileBytes (file));
    }

    // Both entries come from the one case with letters outside the code page: U+03A9 and U+00F8,
    // one entry for each letter replaced.
    EXPECT_EQ (2, log.count ("has no CP1250 code, printed as ?"));
    EXPECT_TRUE (log.contains ("U+03A9"));
    EXPECT_TRUE (log.contains ("File deleted:" + folder.getChildFile ("receipt.txt").getFullPathName()));
    EXPECT_FALSE (log.contains ("Starting preview"));
    EXPECT_EQ ("", pty.readAll (50)) << "a preview never goes to the printer";
}

TEST_F (myPOSTest, aPrinterThatStopsTakingBytesEndsTheSendingAndTheShortfallIsLogged)
{
    // Far more than the line's buffers hold while the printer reads nothing.
    const std::string text (300000, 'x');
    // The terminal is not read until save has returned, which is what makes the printer look
    // stuck.
    auto receipt = myPOS::initMemory ("long");
    receipt->writeText (text);

    const auto started = juce::Time::getMillisecondCounter();
    receipt->save ({});
    // The bound is generous against the 200 ms write timeout from SetUp, but it catches a save
    // that goes on waiting or trying again.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);

    const auto shortfall = log.getLines().joinIntoString ("\n").fromFirstOccurrenceOf (
        "ERROR: ni poslalo vseh znakov na POS vrata. Za poslat:300000 poslalo:", false, false);
    ASSERT_TRUE (shortfall.isNotEmpty());
    // The text starts with the number of bytes sent, and the conversion stops at the first
    // character that is not a digit. The count covers receipt bytes only: the port is expected to
    // hold the setup plus this many characters, and no feed.
    const auto sent = (size_t) shortfall.getLargeIntValue();
    EXPECT_GT (sent, 0u);
    EXPECT_LT (sent, text.size());

    // What the port took arrived whole and in order; nothing was retried.
    EXPECT_EQ (printerSetup + text.substr (0, sent), pty.readAll());
    EXPECT_FALSE (ComPort::getShared().isOpen());
}

TEST_F (myPOSTest, anEmptyReceiptSendsTheFramingAndFailuresAreLogged)
{
    // The temporary stream lives until the end of the full expression, so the reference passed to
    // writeToPOS is valid for the whole call.
    EXPECT_TRUE (myPOS::writeToPOS (*std::make_unique<juce::MemoryOutputStream>()));
    EXPECT_EQ (printerSetup + feed, pty.readAll());
    EXPECT_FALSE (log.contains ("ERROR"));

    // Port numbers count from zero, so the number of ports is one past the last valid one and
    // there is nothing to open.
    SettingsStore::current().setValue (PrintSettingKeys::receiptPort, getNumComPorts());
    juce::MemoryOutputStream lost;
    lost.write ("abc", 3);
    EXPECT_FALSE (myPOS::writeToPOS (lost));
    EXPECT_TRUE (log.contains ("ERROR: ne morem inicializirat POS vrat"));

    const auto file = folder.getChildFile ("x.txt");
    ASSERT_TRUE (file.create());
    // A stream of another type is refused even though it is a valid output stream. The final check
    // covers both failures: neither may leave a byte on the port.
    juce::FileOutputStream notMemory (file);
    EXPECT_FALSE (myPOS::writeToPOS (notMemory));
    EXPECT_TRUE (log.contains ("ERROR: stream ni memory stream. Ignoring"));
    EXPECT_EQ ("", pty.readAll (50));
}

TEST_F (myPOSTest, aPreviewIsWrittenIntoTheTemporaryFolderUnderItsPrintName)
{
    ASSERT_TRUE (folder.createDirectory());
    SettingsStore::current().setValue (PrintSettingKeys::tempfolder, folder.getFullPathName() + "/");

    auto settings = receiptSettings (true);
    // The slash would otherwise be taken as a folder separator; in the file name it becomes an
    // underscore.
    settings.setValue ("printname", "Racun 2024/15");
    const auto expected = folder.getChildFile ("Racun 2024_15.txt");
    // Older content under the same name must be replaced, not appended to: the file is later
    // expected to hold "nova" alone.
    ASSERT_TRUE (expected.replaceWithText ("an earlier receipt"));

    juce::Array<juce::File> opened;
    // The recorder stands in for the desktop program, so saving a preview opens no window and the
    // test can see which file was passed on.
    DesktopViewer::setOpener (
        [&opened] (const juce::File& f)
        {
            opened.add (f);
            return juce::Result::ok();
        });

    auto target = myPOS::initPOS (settings);
    ASSERT_NE (nullptr, target);
    EXPECT_EQ (expected, target->getFile());
    target->writeText ("nova");
    target->save ({});
    // Taken out before the local array goes out of scope, because the recorder holds a reference
    // to it.
    DesktopViewer::setOpener ({});

    EXPECT_EQ (juce::Array<juce::File>{expected}, opened);
    EXPECT_EQ ("nova", fileBytes (expected));
    EXPECT_TRUE (log.contains ("image will be stored to" + expected.getFullPathName()));

    // The setting now names a regular file as the folder. Nothing can be created below it, so
    // initPOS has to return null and log the failure.
    SettingsStore::current().setValue (PrintSettingKeys::tempfolder, expected.getFullPathName() + "/");
    EXPECT_EQ (nullptr, myPOS::initPOS (settings));
    EXPECT_TRUE (log.contains ("cant open file for POS:"));
    EXPECT_TRUE (log.contains ("ERROR: failed to init print stream"));
}

TEST_F (myPOSTest, aReceiptThatDidNotReachThePrinterFailsAndTellsTheUserWhere)
{
    const auto missing = folder.getChildFile ("no-printer");
    // The total counts the framing as well: 14 setup bytes and 3 feed bytes turn a receipt of 10
    // bytes into 27, and one of 300000 into 300017.
    const auto planned = [] (size_t receipt)
    { return juce::String ((juce::int64) (printerSetup.size() + receipt + feed.size())); };

    struct Case
    {
        const char* what;
        size_t receiptBytes;
        std::function<void()> arrange;
        juce::String reason, taken;
    };
    // For the printer that reads nothing the taken count is left empty, since it depends on how
    // much the line buffers; only its label and the planned total are checked there.
    const Case cases[] = {
        {"a printer that reads nothing", 300000, [] {}, TRANS ("ReceiptPortStopped") + " " + pty.getSlavePath(), {}},
        {"a device that is not there", 10,
         [&]
         {
             // The expected message names this path, so the stored index has to lead to the
             // missing device and the failure has to come from opening it.
             SettingsStore::current().setValue (PrintSettingKeys::posprinterdevice, missing.getFullPathName());
             SettingsStore::current().setValue (PrintSettingKeys::receiptPort,
                                                ComPort::findPorts().indexOf (missing.getFullPathName()));
         },
         TRANS ("ReceiptPortNotOpened") + " " + missing.getFullPathName(), "0 / " + planned (10)},
        {"a port number beyond the list", 10,
         [] { SettingsStore::current().setValue (PrintSettingKeys::receiptPort, 999); },
         TRANS ("ReceiptNoSuchPort") + " 999", "0 / " + planned (10)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Points the settings back at the terminal, undoing what the previous case arranged.
        pty.installAsPrinterPort();
        c.arrange();
        // The dialogs collect over all cases, so each one is judged by the growth from this count.
        const auto before = dialogs.getShown().size();

        auto receipt = myPOS::initPOS (receiptSettings (false));
        ASSERT_NE (nullptr, receipt);
        receipt->writeText (juce::String::repeatedString ("x", (int) c.receiptBytes));
        receipt->save ({});
        // Empties the terminal, so that leftovers of the long receipt are not read as part of the
        // successful one at the end.
        pty.readAll (50);

        EXPECT_TRUE (receipt->getSaveResult().failed());
        const auto& error = receipt->getSaveResult().getErrorMessage();
        // The message is checked in three pieces: the reason first, then on a new line the label
        // with the bytes taken, and the planned total at the very end.
        EXPECT_TRUE (error.startsWith (c.reason)) << error;
        EXPECT_TRUE (error.contains ("\n" + TRANS ("ReceiptBytesTaken") + " " + c.taken)) << error;
        EXPECT_TRUE (error.endsWith (" / " + planned (c.receiptBytes))) << error;

        ASSERT_EQ (dialogs.getShown().size(), before + 1);
        const auto& shown = dialogs.getShown().back();
        EXPECT_EQ (shown.kind, DialogScript::Kind::message);
        EXPECT_EQ (shown.iconKind, 2);
        EXPECT_EQ (shown.text, TRANS ("ReceiptNotPrinted") + "\n" + error);
    }

    // A receipt the printer took whole is no failure and shows nothing.
    pty.installAsPrinterPort();
    auto receipt = myPOS::initPOS (receiptSettings (false));
    receipt->writeText ("ok");
    receipt->save ({});
    EXPECT_TRUE (receipt->getSaveResult().wasOk());
    EXPECT_EQ (printerSetup + "ok" + feed, pty.readAll());
    // One dialog from each of the three cases and none from the receipt that was printed.
    EXPECT_EQ (dialogs.getShown().size(), 3u);
}
