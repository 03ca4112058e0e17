// The receipt of the quick cash register: the print dialog of its document
// type, the print of its copies into one receipt target, and the 42-character
// receipt itself.

#include "QRacun.h"

#include "invoices/InvoiceSettingKeys.h"
#include "records/CompanyRecord.h"
#include "data/values/DateTime.h"
#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"
#include "data/values/PaymentReference.h"
#include "data/settings/SettingsStore.h"
#include "invoices/DocumentPrintValues.h"
#include "invoices/NacinPlacila.h"
#include "invoices/PregledBazePostavka.h"
#include "invoices/PregledRacuniDDV.h"
#include "print/FiscalQr.h"
#include "print/myPOS.h"
#include "ui/UiSettingKeys.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/printdialog/PrintLanguage.h"

namespace
{
    // Exactly 42 dashes, so fitted, which breaks only lines longer than that, passes the rule
    // through whole.
    juce::String separator()
    {
        return juce::String::repeatedString ("-", QRacun::receiptWidth) + "\n";
    }

    // The value is padded to whatever the label leaves of the 42 characters, so amounts end in the
    // last column: a label of 10 characters and the value "12,50" get 27 blanks between them. When
    // the two together are longer than the line there is no padding, and fitted breaks the result.
    juce::String totalLine (const juce::String& label, const juce::String& value)
    {
        return label + value.paddedLeft (' ', QRacun::receiptWidth - label.length()) + "\n";
    }

    /** The text with every line longer than the receipt broken at its last
        blank within the width (or at the width when it has none), so that the
        printer's own wrap does not cut words. */
    juce::String fitted (const juce::String& text)
    {
        constexpr int width = QRacun::receiptWidth;
        juce::StringArray out;
        // Each line is broken on its own, so the newlines of the text survive. A closing newline
        // yields an empty last token, which the join turns back into that newline.
        for (const auto& line : juce::StringArray::fromTokens (text, "\n", ""))
        {
            // Indexed on UTF-32: a long note would otherwise be walked from its
            // start for every piece.
            const auto chars = line.toUTF32();
            const int length = (int) chars.length();
            auto piece = [&chars] (int a, int b) { return juce::String (chars + a, chars + b); };
            int from = 0;
            while (length - from > width)
            {
                int blank = -1;
                // The search starts one past the last character that fits, because a blank there
                // still leaves a full piece of 42. A line of 50 characters with blanks at 38 and
                // 45 is cut at 38, goes on from 39, and its remaining 11 characters are added
                // after the loop.
                for (int i = from + width; i > from; --i)
                    if (chars[i] == ' ')
                    {
                        blank = i;
                        break;
                    }
                const int cut = blank > 0 ? blank : from + width;
                out.add (piece (from, cut));
                // The blank at the cut is dropped, since the line break takes its place. Without a
                // blank the next piece starts at the cut itself, so no character of a long word is
                // lost.
                from = blank > 0 ? cut + 1 : cut;
            }
            out.add (piece (from, length));
        }
        return out.joinIntoString ("\n");
    }

    juce::String receiptDate (const juce::String& stored)
    {
        // The pattern itself goes through TRANS, so a translation can change the order of day,
        // month and year.
        return DateTime (stored).time.formatted (TRANS ("%Y-%m-%d"));
    }

    juce::String receiptPlace()
    {
        const auto& place = CompanyRecord::getPodjetje().facts.naselje;
        return place.isNotEmpty() ? place : TRANS ("Print_Racun_Kraj_manjka");
    }
} // namespace

bool QRacun::printAction()
{
    constexpr const char* tag = "QRacun::printAction";
    // Looked up before the dialog opens, because the window is filed under this index at the end.
    // Without an index no dialog opens, yet the answer is still true.
    const int index = toolboxCommands.indexOf (commandWithoutButton);
    if (index < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: AT_Print index -1");
        return true;
    }

    // Each document type gets a prefix of its own: type 0 gives "PrintDialogQRacun:tip0".
    const auto prefix = "PrintDialogQRacun:tip" + juce::String (head.tip);
    auto* dialogWindow = launchPrintDialog (this, 15, prefix);
    if (dialogWindow != nullptr)
        if (auto* dialog = getPrintDialog())
        {
            // Only the first two characters of the type's marking go in front of the number; the
            // receipt head prints the marking in full.
            const auto name = getOznaka (head, false).substring (0, 2) + head.oznaka;
            dialog->getSettings().setOptions ({.title = name, .printName = name});
        }

    setCommandWindow (index, dialogWindow);
    return true;
}

bool QRacun::printAction (MostrelPrintSettings& settings)
{
    constexpr const char* tag = "QRacun::printAction";
    const int copies = (int) settings.getValue (juce::Identifier ("ncopies")).getValue();
    closeWindow = false;

    // The messages below are for the user of the program, in its own language.
    bool made = false, sent = true;
    {
        PrintLanguage language ((int) settings.getValue (juce::Identifier ("lang")).getValue());
        auto receipt = myPOS::initPOS (settings);
        made = receipt != nullptr;
        if (made && copies >= 1)
        {
            // All copies go into the same target, each closed by its own cut, and are saved
            // together: 3 copies make three receipts, three cuts and one save. With a count below
            // 1 nothing is written or saved, and sent keeps its initial true.
            for (int copy = 0; copy < copies; ++copy)
            {
                printReportPOS (receipt.get());
                receipt->writeCut();
            }
            receipt->save ({});
            sent = receipt->getSaveResult().wasOk();
        }
        if (made)
            MostrelLog::write (tag, "koncal printanje racuna");
    }

    // The target is checked before the count, so when both fail the user reads about the printer.
    if (!made)
    {
        setErrorMessage (TRANS ("Printer not OK!"));
        return false;
    }

    if (copies < 1)
    {
        setErrorMessage (TRANS ("Print_Error_01"));
        return false;
    }
    // A receipt the printer did not take, or a preview that was not written,
    // is not a printed receipt.
    if (!sent)
    {
        setErrorMessage (TRANS ("Printer not OK!"));
        return false;
    }
    return true;
}

int QRacun::printReportPOS (myPOS* target)
{
    if (target == nullptr)
        return 1;

    // Made anew from the document's id for each receipt, and shared by the totals and the fiscal
    // part. The order of the calls below is the order on the paper.
    DocumentPrintValues values (head.id);
    printReceiptCompany (*target);
    printReceiptHead (*target);
    printReceiptTotals (*target, values);
    printReceiptFiscal (*target, values);
    printReceiptNotes (*target);
    return 1;
}

void QRacun::printReceiptCompany (myPOS& target)
{
    const auto& company = CompanyRecord::getPodjetje().facts;
    auto write = [&target] (const juce::String& text) { target.writeText (fitted (text)); };
    write (company.ime + "\n");

    // Every optional field brings its own newline, so an empty one leaves no gap in the address.
    juce::String address = company.naslov + "\n";
    if (company.posta.isNotEmpty())
        address << company.posta << "\n";
    if (company.drzavaDolgo.isNotEmpty())
        address << company.drzavaDolgo << "\n";
    if (company.email.isNotEmpty())
        address << TRANS ("stranka_email") << ": " << company.email << "\n";
    if (company.web.isNotEmpty())
        address << TRANS ("stranka_web") << ": " << company.web << "\n";
    write (address);

    if (company.davcna.isNotEmpty())
        write ((company.tipdavka != 0 ? TRANS ("Stranka_Vat") : TRANS ("Stranka_davcna")) + ": " + company.davcna
               + "\n");
    if (company.maticna.isNotEmpty())
        write (TRANS ("stranka_maticna") + ": " + company.maticna + "\n");
    write ("\n");
}

void QRacun::printReceiptHead (myPOS& target)
{
    const bool invoice = head.tip == 0;
    auto write = [&target] (const juce::String& text) { target.writeText (fitted (text)); };
    write (TRANS ("Kupec") + ":\n" + kupecValue.toString() + "\n\n");
    target.writeBoldText (fitted (getOznaka (head, false) + head.oznaka + "\n"));

    // From status 30 on an invoice gets this line: kopija 2 prints the caption followed by 2,
    // while kopija 0 leaves an empty line.
    if (invoice && head.status >= 30)
        write ((head.kopija > 0 ? TRANS ("Print_Racun_kopija") + juce::String (head.kopija) : juce::String()) + "\n");

    // Type 1 gets neither date. The other types get the receive date, and an invoice without
    // nacinplacilafurs the due date too. Place and document date follow for every type.
    if (head.tip != 1)
    {
        juce::String dates = TRANS ("Receive date") + ": " + receiptDate (head.datumopravila) + "\n";
        if (invoice && !head.nacinplacilafurs)
            dates << TRANS ("Due date") << ": " << receiptDate (head.datumvalute) << "\n";
        write (dates);
    }

    write (TRANS ("Print_Racun_Kraj") + receiptPlace() + ", " + receiptDate (head.datum) + "\n");
    // The document holds only the number of the method; its caption comes from the editor's field
    // and is then translated. Without that field the label is printed with nothing after it.
    const auto method = nacinplacilaField != nullptr ? juce::translate (nacinplacilaField->getText (head.nacinplacila))
                                                     : juce::String();
    write (TRANS ("Nacin placila") + ": " + method + "\n\n");
}

void QRacun::printReceiptTotals (myPOS& target, DocumentPrintValues& printed)
{
    auto write = [&target] (const juce::String& text) { target.writeText (fitted (text)); };
    if (tableitems != nullptr)
        write (tableitems->printTablePOS (receiptWidth, {"Ident:5:L", "Naziv:27:L", "EM:3:L", "DDV:4:R", "Kolicina:8:R",
                                                         "Cena:8:R", "R:4:C", "Vrednost:19:R"}));

    // Labels and values are paired by index, so both lists must keep the same order. The amount to
    // pay comes last, between the other totals and the closing separator.
    juce::String totals = separator();
    const auto labels = getTotalLabels(), values = getTotalValues();
    for (int i = 0; i < labels.size(); ++i)
        totals << totalLine (labels[i], values[i]);
    totals << totalLine (TRANS ("Print_Racun_topay"), finalText.toString()) << separator();
    write (totals);

    // Without VAT rows the table is left out altogether. Its widths of 10, 10 and 20 add up to 40
    // and so stay within the 42 of the line.
    auto& breakdown = printed.getVatBreakdown();
    if (breakdown.getNumRows() > 0)
        write (breakdown.printTablePOS (receiptWidth, {"Stopnja:10:L", "Osnova:10:R", "Znesek:20:R"}) + "\n");

    // The payment reference is printed only on invoices, and only for payment methods 5 and 6.
    if (head.tip == 0 && (head.nacinplacila == 5 || head.nacinplacila == 6))
        write (TRANS ("Print_Racun_sklic") + formatSklic (head.sklic) + "\n");
}

void QRacun::printReceiptFiscal (myPOS& target, DocumentPrintValues& printed)
{
    if (head.tip != 0 || !head.nacinplacilafurs)
        return;
    auto write = [&target] (const juce::String& text) { target.writeText (fitted (text)); };
    const auto& protectiveCode = printed.getProtectiveCode();
    // Both codes and the QR code depend on the protective code: while it is empty, only the blank
    // line below is written.
    if (protectiveCode.isNotEmpty())
    {
        write (TRANS ("Print_Racun_ZOI") + protectiveCode + "\n");
        write (TRANS ("Print_Racun_EOR") + printed.getUniqueInvoiceId() + "\n");
        target.printQR (FiscalQr::createQRString (printed.getQrCode()));
    }
    write ("\n");
}

void QRacun::printReceiptNotes (myPOS& target)
{
    const auto& store = SettingsStore::current();
    auto write = [&target] (const juce::String& text) { target.writeText (fitted (text)); };
    if (const auto notes = besedilo.toString(); notes.isNotEmpty())
        write ("\n" + notes + "\n");

    if (head.tip == 0)
    {
        // Buyers from EU countries count as domestic here, so they get the same standing note and
        // signature setting as country 185.
        const bool domestic = kupec.drzava == 185 || kupec.DrzavaEU;
        const auto standing =
            store.getValue (domestic ? InvoiceSettingKeys::bOpombaDomaci : InvoiceSettingKeys::bOpombaTuji);
        if (standing.isNotEmpty())
            write ("\n" + standing + "\n");
        // The signature line is off unless its setting is a number other than 0. It carries the
        // day of printing, not the document's date.
        if (store.getIntValue (
                domestic ? InvoiceSettingKeys::bOpombaDomaciPodpis : InvoiceSettingKeys::bOpombaTujiPodpis, 0)
            != 0)
            write ("\n" + store.getValue (UiSettingKeys::uporabnikdolgoime) + ", " + receiptPlace() + ", "
                   + juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d")) + "\n");
        const auto fixed = store.getValue (InvoiceSettingKeys::bFiksnaOpomba);
        if (fixed.isNotEmpty())
            write ("\n" + fixed + "\n");
    }

    // Written for every document type, with the type's caption in front; the standing, signature
    // and fixed notes above are for type 0 only.
    write ("\n" + tipRacunaFilterChoices().getCaptionFor (head.tip) + TRANS ("Print_Racun_issued_by") + " "
           + store.getValue (UiSettingKeys::uporabnikdolgoime) + "\n\n");
}
