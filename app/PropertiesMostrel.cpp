/*
 * Builds the settings page in eight sections and saves what is chosen on it. The constructor loads
 * a juce::Value for each key it handles, lets the rows share those Values and then listens to
 * them, so a change in a row arrives in valueChanged and is stored under its key. Rows that get
 * just a SettingKey do not take that path. The page also owns the look in force: installStartLook
 * parks a look, the constructor may take it over, and changeLookAndFeel swaps it. A look has to be
 * withdrawn as the default before its owner frees it.
 */
#include "PropertiesMostrel.h"

#include "BackupButtonPropertyComponent.h"
#include "app/AppSettingKeys.h"
#include "bank/BankSettingKeys.h"
#include "cellar/CellarSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "fiscal/FiscalSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "ui/UiSettingKeys.h"
#include "ui/forms/DisabledPropertyComponent.h"
#include "ui/windows/MainScreens.h"
#include "PNGFilenameButtonPropertyComponent.h"
#include "PrinterChoicePropertyComponent.h"
#include "RestoreButtonPropertyComponent.h"
#include "SoftwareSupplierPropertyComponent.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/system/PrivateFiles.h"
#include "data/settings/SettingValue.h"
#include "data/settings/SettingsStore.h"
#include "print/ComPort.h"
#include "print/PrintSettingKeys.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelColorButtonPropertyComponent.h"
#include "ui/forms/FolderButton.h"
#include "ui/forms/MostrelFolderPropertyComponent.h"
#include "ui/forms/MostrelPathPropertyComponent.h"
#include "ui/forms/MostrelSliderPropertyComponent.h"
#include "ui/forms/MostrelText2PropertyComponent.h"
#include "ui/browser/SpecialTableButtonPropertyComponent.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    constexpr const char* propertiesTag = "PropertiesMostrel::valueChanged";
    constexpr float folderButtonShare = 0.1f;

    // Holds the look from installStartLook until a settings page takes it over or releaseStartLook
    // frees it. It returns a reference so that the constructor can move the look out.
    std::unique_ptr<juce::LookAndFeel>& startLook()
    {
        static std::unique_ptr<juce::LookAndFeel> look;
        return look;
    }

    // Turns a kind outside 1 to 4 into 1, so a stored 0 or 7 gives 1 and the page never starts
    // with a kind that changeLookAndFeel refuses.
    int validLookKind (int kind)
    {
        return kind >= 1 && kind <= 4 ? kind : 1;
    }

    // Texts and stored numbers pair up by position: with {1, 10} the second text stores 10, so
    // both lists must have the same length. The label and texts arrive untranslated, marked with
    // NEEDS_TRANS at the call, and are translated here, in the language in force when the page is
    // built.
    std::unique_ptr<juce::PropertyComponent> choice (juce::Value& value, const char* label,
                                                     std::initializer_list<const char*> texts,
                                                     std::initializer_list<int> stored)
    {
        juce::StringArray choices;
        for (auto* t : texts)
            choices.add (juce::translate (t));
        juce::Array<juce::var> corresponding;
        for (int v : stored)
            corresponding.add (v);
        return std::make_unique<MostrelChoicePropertyComponent> (value, juce::translate (label), choices,
                                                                 corresponding);
    }

    std::unique_ptr<juce::PropertyComponent> folder (const SettingKey& key, const char* label)
    {
        return std::make_unique<MostrelFolderPropertyComponent> (key, juce::translate (label), folderButtonShare);
    }

    /** A folder row of the fiscal messages: a chosen folder must be able to
        keep the user's private files, and one that cannot is named with
        what to do, as an issue would name it. */
    std::unique_ptr<juce::PropertyComponent> fiscalFolder (const SettingKey& key, const char* label)
    {
        auto row = std::make_unique<MostrelFolderPropertyComponent> (key, juce::translate (label), folderButtonShare);
        // The check hangs on the button inside the row; if the inner component were of another
        // type, the cast would give null and the row would work without the check.
        if (auto* button = dynamic_cast<FolderButton*> (row->getInnerComponent()))
            button->checkChoice = [] (const juce::File& chosen)
            {
                const auto checked = PrivateFiles::checkFolder (chosen);
                if (checked.wasOk())
                    return checked;
                // The reason is the file system's, in English: the log keeps it.
                MostrelLog::write ("PropertiesMostrel::fiscalFolder", "ERROR: " + checked.getErrorMessage());
                return juce::Result::fail (TRANS ("Fiscal folder refused") + " " + chosen.getFullPathName() + ". "
                                           + TRANS ("Fiscal folder advice"));
            };
        return row;
    }

    std::unique_ptr<juce::PropertyComponent> text (const SettingKey& key, const char* label, bool secret = false)
    {
        return std::make_unique<MostrelText2PropertyComponent> (key, juce::translate (label), secret);
    }

    // A row that another part of the program makes, or a disabled stand-in.
    std::unique_ptr<juce::PropertyComponent> registered (const char* rowKey, const char* label, const char* buttonText,
                                                         juce::Component* parent)
    {
        // Makers are asked once, while the page is built. No maker and a maker that returns null
        // end the same way, in the disabled row below, so the section keeps its number and order
        // of rows.
        if (auto maker = MainScreens::getSettingsRow (rowKey))
            if (auto row = maker (parent))
                return row;
        return std::make_unique<DisabledPropertyComponent> (juce::translate (label), juce::translate (buttonText));
    }
} // namespace

// The position of a key is the index that addSections passes to endSection, so a new or moved
// section needs both places changed. The keys stay untranslated here; endSection translates them
// for the title.
const juce::StringArray& PropertiesMostrel::getSectionKeys()
{
    static const juce::StringArray keys{NEEDS_TRANS ("Osnovne nastavitve"), NEEDS_TRANS ("Printer nastavitve"),
                                        NEEDS_TRANS ("Database"),           NEEDS_TRANS ("FURS data"),
                                        NEEDS_TRANS ("AJPES data"),         NEEDS_TRANS ("Nastavitve dokumentov"),
                                        NEEDS_TRANS ("eracun data"),        NEEDS_TRANS ("Dodatno")};
    return keys;
}

void PropertiesMostrel::installStartLook (std::unique_ptr<juce::LookAndFeel> look)
{
    // The default moves to the new look first. The assignment after it frees a look still held
    // from an earlier call, which by then is no longer the default.
    juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    startLook() = std::move (look);
}

void PropertiesMostrel::releaseStartLook()
{
    // Once a page has taken the look over, the holder is empty and the default is left as it is. A
    // look still held is withdrawn as the default before it is freed, so the framework is not left
    // with a deleted one.
    if (startLook() != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == startLook().get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    startLook().reset();
}

PropertiesMostrel::PropertiesMostrel (juce::Component* parentComponent) : parent (parentComponent)
{
    addAndMakeVisible (panel);

    // Ownership passes to the page only when the default look is the parked one and is a
    // LookAndFeel_Mostrel. Otherwise the parked look stays where it is, for releaseStartLook to
    // free, and currentLook stays empty until changeLookAndFeel fills it.
    auto* defaultLook = &juce::LookAndFeel::getDefaultLookAndFeel();
    if (dynamic_cast<LookAndFeel_Mostrel*> (defaultLook) != nullptr && startLook().get() == defaultLook)
    {
        currentLook = std::move (startLook());
        MostrelLog::write ("PropertiesMostrel::PropertiesMostrel", "Found LookAndFeel_Mostrel");
    }

    auto& settings = SettingsStore::current();
    // Puts a fresh Value under the key. All loads must run before addSections: the rows attach to
    // the Value's source, and replacing the Value later would leave them on the old source, where
    // their changes no longer reach this page.
    auto load = [this] (const SettingKey& key, const juce::var& initial) { values[key] = juce::Value (initial); };

    load (UpgradeSettingKeys::sklicMode, settings.getIntValue (UpgradeSettingKeys::sklicMode, 1));
    load (InvoiceSettingKeys::metodaObracuna, settings.getIntValue (InvoiceSettingKeys::metodaObracuna, 1));
    load (InvoiceSettingKeys::racunKupecPozicija, settings.getIntValue (InvoiceSettingKeys::racunKupecPozicija, 1));
    // These two modes are read through SettingValue, and valueChanged writes them through it as
    // well; keep both sides alike.
    load (InvoiceSettingKeys::racunDobavnicaMode, SettingValue (InvoiceSettingKeys::racunDobavnicaMode).loadInt());
    load (InvoiceSettingKeys::racunPopustMode, SettingValue (InvoiceSettingKeys::racunPopustMode).loadInt());
    // Accepts both spellings of a switch: "1" is true by its number and "true" by its text, while
    // "0" is false by both tests.
    load (CellarSettingKeys::dostavniplac, settings.getValue (CellarSettingKeys::dostavniplac, "0").getIntValue() != 0
                                               || settings.getValue (CellarSettingKeys::dostavniplac) == "true");
    load (UiSettingKeys::fontsizeMm, settings.getIntValue (UiSettingKeys::fontsizeMm, 6));
    load (WarehouseSettingKeys::artikelSelColor, settings.getIntValue (WarehouseSettingKeys::artikelSelColor, 0));
    load (AppSettingKeys::loggerMode, settings.getIntValue (AppSettingKeys::loggerMode, 1));
    load (PrintSettingKeys::receiptPort, settings.getIntValue (PrintSettingKeys::receiptPort, 0));
    load (DocumentSettingKeys::nqbuttons, settings.getIntValue (DocumentSettingKeys::nqbuttons, 20));
    load (PrintSettingKeys::printer, settings.getValue (PrintSettingKeys::printer));
    // Starts void on purpose: a Value reports a change only when the new content differs, and any
    // kind from 1 to 4 differs from void, so the assignment at the end of the constructor is
    // certain to be reported.
    values[AppSettingKeys::lookAndFeel] = juce::Value();

    // Needs the loaded Values, which the rows share and partly read while they are built.
    addSections();

    for (auto& [key, value] : values)
        value.addListener (this);

    // Loaded last, with the listener in place: the stored look passes once
    // through valueChanged when the message loop delivers the change, so a kind
    // that start-up does not install is in force as soon as the tabs are built.
    values[AppSettingKeys::lookAndFeel] = validLookKind (settings.getIntValue (AppSettingKeys::lookAndFeel, 1));
}

PropertiesMostrel::~PropertiesMostrel()
{
    // Listening stops first, so that nothing done while the page is taken apart is saved as a
    // choice of the user.
    for (auto& [key, value] : values)
        value.removeListener (this);
    // Removes the rows while currentLook still exists, since components may use their look until
    // they are gone.
    panel.clear();

    // currentLook is freed with the members after this body, so it must not stay the default.
    // Another look that has become the default in the meantime is left in place.
    if (currentLook != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == currentLook.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// A key that was not loaded gets an empty Value on first use. If that happens after construction,
// the Value has no listener, and changes to it are not saved by this page.
juce::Value& PropertiesMostrel::getValue (const SettingKey& key)
{
    return values[key];
}

// Builds the sections in the order of getSectionKeys. Two kinds of row meet here: rows bound to an
// entry of values, which valueChanged saves, and rows given a SettingKey alone, such as those of
// text and folder, which valueChanged never sees.
void PropertiesMostrel::addSections()
{
    // The rows of the section being built; the panel takes them at its end.
    juce::Array<juce::PropertyComponent*> rows;
    auto add = [&rows] (std::unique_ptr<juce::PropertyComponent> row)
    { MostrelPropertyPanel::addRow (rows, std::move (row)); };
    // Closes a section under the key at this index, counted from 0, so the section numbered 1 in
    // the comments passes 0. The clear is needed because the next section would otherwise hand the
    // same row pointers to the panel a second time.
    auto endSection = [this, &rows] (int index)
    {
        panel.addSection (juce::translate (getSectionKeys()[index]), rows, false);
        rows.clear();
    };

    // 1: the look of the program.
    add (std::make_unique<MostrelBooleanPropertyComponent> (
        values[CellarSettingKeys::dostavniplac], TRANS ("Skladisce dostavni"), TRANS ("Prikazi dostavni plac")));
    add (std::make_unique<MostrelSliderPropertyComponent> (values[UiSettingKeys::fontsizeMm],
                                                           TRANS ("Select LogFontsize"), 2, 25, 1));
    // The numbers are the kinds that changeLookAndFeel switches on; the two lists must change
    // together.
    add (choice (values[AppSettingKeys::lookAndFeel], NEEDS_TRANS ("Select LookAndFeel"),
                 {NEEDS_TRANS ("LookAndFeel_v1"), NEEDS_TRANS ("LookAndFeel_v2"), NEEDS_TRANS ("LookAndFeel_v3"),
                  NEEDS_TRANS ("LookAndFeel_v4")},
                 {1, 2, 3, 4}));
    add (std::make_unique<PNGFilenameButtonPropertyComponent> (UiSettingKeys::backgroundfile,
                                                               TRANS ("Background filename")));
    // The row belongs to the list and later to the panel; the pointer is borrowed to set the
    // colour and bind its Value.
    auto* colourRow = MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelColorButtonPropertyComponent> (TRANS ("Select selectioncolor"), parent));
    // The colour is stored as a signed int and its bits are reread as unsigned: -16776961 becomes
    // 0xff0000ff.
    colourRow->setColour ((juce::uint32) (int) values[WarehouseSettingKeys::artikelSelColor].getValue());
    // From here on the button's colour and the loaded Value share one source, so a picked colour
    // reaches valueChanged.
    colourRow->getColourButton().getColourValue().referTo (values[WarehouseSettingKeys::artikelSelColor]);
    add (folder (DataSettingKeys::resourcespath, NEEDS_TRANS ("Programske datoteke")));
    add (choice (values[AppSettingKeys::loggerMode], NEEDS_TRANS ("logger_label"),
                 {NEEDS_TRANS ("logger_mode_1"), NEEDS_TRANS ("logger_mode_2"), NEEDS_TRANS ("logger_mode_3")},
                 {1, 2, 3}));
    add (std::make_unique<MostrelSliderPropertyComponent> (values[DocumentSettingKeys::nqbuttons],
                                                           TRANS ("Select nqbuttons"), 1, 50, 1));
    endSection (0);

    // 2: printing and the receipt printer's port.
    juce::StringArray ports;
    juce::Array<juce::var> portIndexes;
    // The choice stores the port's index, not its name: picking the third port stores 2.
    for (int i = 0; i < getNumComPorts(); ++i)
    {
        ports.add (getComPortName (i));
        portIndexes.add (i);
    }
    // Without a port the choice is empty and must not write over the stored index.
    juce::Value portValue (ports.isEmpty() ? juce::Value (values[PrintSettingKeys::receiptPort].getValue())
                                           : values[PrintSettingKeys::receiptPort]);

    add (text (PrintSettingKeys::borderTop, NEEDS_TRANS ("PrintBorderTop")));
    add (text (PrintSettingKeys::borderBottom, NEEDS_TRANS ("PrintBorderBottom")));
    add (text (PrintSettingKeys::borderLeft, NEEDS_TRANS ("PrintBorderLeft")));
    add (text (PrintSettingKeys::borderRight, NEEDS_TRANS ("PrintBorderRight")));
    add (std::make_unique<MostrelChoicePropertyComponent> (portValue, TRANS ("posprinterport"), ports, portIndexes));
    // Bound to the loaded Value, so valueChanged saves the queue name; an empty name means the
    // default printer.
    add (std::make_unique<PrinterChoicePropertyComponent> (values[PrintSettingKeys::printer], TRANS ("Printer")));
    endSection (1);

    // 3: the database connection, backup and restore.
    add (text (DataSettingKeys::dbhost, NEEDS_TRANS ("Database host")));
    add (text (DataSettingKeys::dbport, NEEDS_TRANS ("Database port")));
    add (text (DataSettingKeys::dbname, NEEDS_TRANS ("Database name")));
    add (text (DataSettingKeys::dbuser, NEEDS_TRANS ("Database user")));
    add (text (DataSettingKeys::dbpassword, NEEDS_TRANS ("Database password"), true));
    add (std::make_unique<BackupButtonPropertyComponent> (TRANS ("Database backup")));
    add (std::make_unique<RestoreButtonPropertyComponent> (TRANS ("Database restore")));
    add (folder (AppSettingKeys::invoicesdir, NEEDS_TRANS ("Invoices")));
    endSection (2);

    // 4: the fiscal-verification service.
    add (fiscalFolder (FiscalSettingKeys::xmlFilledDir, NEEDS_TRANS ("FURS not signed messages dir")));
    // Like the rows beside it, this one goes through fiscalFolder, so a folder that cannot keep
    // private files is refused when it is chosen.
    add (fiscalFolder (FiscalSettingKeys::xmlSignedDir, NEEDS_TRANS ("FURS signed messages dir")));
    add (fiscalFolder (FiscalSettingKeys::xmlReplyDir, NEEDS_TRANS ("FURS reply messages dir")));
    add (text (FiscalSettingKeys::fursUrl, NEEDS_TRANS ("FURS server")));
    add (std::make_unique<MostrelPathPropertyComponent> (FiscalSettingKeys::trustedCertificatesFile,
                                                         TRANS ("Trusted certificates"), folderButtonShare, false));
    add (std::make_unique<MostrelPathPropertyComponent> (FiscalSettingKeys::caSignatureCheckCert,
                                                         TRANS ("CA certificate"), folderButtonShare, false));
    add (std::make_unique<SoftwareSupplierPropertyComponent>());
    endSection (3);

    // 5: the business register.
    add (folder (AppSettingKeys::xmlAjpesFilledDir, NEEDS_TRANS ("AJPES out messages dir")));
    add (folder (BankSettingKeys::xmlAjpesReplyDir, NEEDS_TRANS ("AJPES reply messages dir")));
    add (text (UpgradeSettingKeys::ajpesUrl, NEEDS_TRANS ("AJPES server")));
    endSection (4);

    // 6: document modes (the second choice stores 10, except for the VAT method).
    add (choice (values[UpgradeSettingKeys::sklicMode], NEEDS_TRANS ("sklic_mode"),
                 {NEEDS_TRANS ("sklic_mode_1"), NEEDS_TRANS ("sklic_mode_2")}, {1, 10}));
    // Unlike the other modes in this section, a change here is stored only after the user confirms
    // it in valueChanged.
    add (choice (values[InvoiceSettingKeys::metodaObracuna], NEEDS_TRANS ("metoda_obracuna"),
                 {NEEDS_TRANS ("metoda_mode_1"), NEEDS_TRANS ("metoda_mode_2")}, {1, 2}));
    add (choice (values[InvoiceSettingKeys::racunKupecPozicija], NEEDS_TRANS ("racun_kupec_pozicija"),
                 {NEEDS_TRANS ("racun_kupec_desno"), NEEDS_TRANS ("racun_kupec_levo")}, {1, 10}));
    add (choice (values[InvoiceSettingKeys::racunDobavnicaMode], NEEDS_TRANS ("racun_dobavnica_mode"),
                 {NEEDS_TRANS ("racun_dobavnica_auto"), NEEDS_TRANS ("racun_dobavnica_manual")}, {1, 10}));
    add (choice (values[InvoiceSettingKeys::racunPopustMode], NEEDS_TRANS ("racun_popust_mode"),
                 {NEEDS_TRANS ("racun_popust_skupnipopust"), NEEDS_TRANS ("racun_popust_rabatpopust")}, {1, 10}));
    endSection (5);

    // 7: e-invoices.
    add (folder (FiscalSettingKeys::xmlEracunEslogDir, NEEDS_TRANS ("eracun eslog dir")));
    add (folder (FiscalSettingKeys::xmlEracunSignedEslogDir, NEEDS_TRANS ("eracun eslog signed dir")));
    endSection (6);

    // 8: the editors of code lists kept by other parts of the program.
    add (registered ("Sorta1", NEEDS_TRANS ("Belo brez oznake sorte"), NEEDS_TRANS ("Izberi sorto"), parent));
    add (registered ("Sorta2", NEEDS_TRANS ("Rdece brez oznake sorte"), "Izberi sorto", parent));
    add (registered ("Analiza", NEEDS_TRANS ("Analiza"), NEEDS_TRANS ("Analiza_Login"), parent));
    add (registered ("Model", NEEDS_TRANS ("Edit"), NEEDS_TRANS ("Steklenica"), parent));
    add (std::make_unique<SpecialTableButtonPropertyComponent> (TRANS ("Edit"), TRANS ("Kvaliteta"), "kvaliteta",
                                                                parent));
    // The label is passed as plain "Edit" because registered translates it; translating it at the
    // call as well would look up an already translated text.
    add (registered ("DDV", "Edit", NEEDS_TRANS ("ddv_naslov_okna"), parent));
    add (registered ("Drzava", "Edit", NEEDS_TRANS ("drzava_naslov_okna"), parent));
    add (registered ("Klavzule", "Edit", NEEDS_TRANS ("DDV klavzule"), parent));
    add (registered ("Serija", "Edit", NEEDS_TRANS ("Serija"), parent));
    add (registered ("Terjatev", "Edit", NEEDS_TRANS ("Terjatve"), parent));
    add (registered ("Obveznost", "Edit", NEEDS_TRANS ("Obveznosti"), parent));
    add (registered ("QuickEditRacun", NEEDS_TRANS ("QuickEditRacun_Password"), NEEDS_TRANS ("QuickEditRacun_Login"),
                     parent));
    endSection (7);
}

// Saves a changed Value under its key. JUCE passes the listener a copy of the Value, so the key is
// found by comparing sources, not addresses. A Value that matches no entry is ignored.
void PropertiesMostrel::valueChanged (juce::Value& changed)
{
    const SettingKey* found = nullptr;
    for (auto& [k, v] : values)
        if (v.refersToSameSourceAs (changed))
            found = &k;
    if (found == nullptr)
        return;
    const auto& key = *found;

    auto& settings = SettingsStore::current();
    const juce::var newValue = changed.getValue();

    if (key == InvoiceSettingKeys::racunDobavnicaMode || key == InvoiceSettingKeys::racunPopustMode)
    {
        SettingValue (key).setInt ((int) newValue);
    }
    else if (key == InvoiceSettingKeys::racunKupecPozicija || key == UpgradeSettingKeys::sklicMode
             || key == DocumentSettingKeys::nqbuttons || key == WarehouseSettingKeys::artikelSelColor)
    {
        settings.setValue (key, (int) newValue);
    }
    else if (key == CellarSettingKeys::dostavniplac)
    {
        settings.setValue (key, (bool) newValue);
    }
    else if (key == PrintSettingKeys::printer)
    {
        settings.setValue (key, newValue.toString());
    }
    else if (key == InvoiceSettingKeys::metodaObracuna)
    {
        // Compares with the store, not with an earlier Value. This also ends the round started by
        // a refusal below: with 1 stored, picking 2 and refusing sets the Value back to 1, the
        // listener is called again, and 1 equals 1 returns without a second question.
        const int stored = settings.getIntValue (key, 1);
        if ((int) newValue == stored)
            return;
        // The page may be deleted while the question is open. After that, key, which refers into
        // values, and the other members are gone, so the method must leave at once.
        juce::Component::SafePointer<PropertiesMostrel> alive (this);
        const int answer = askYesNoCancel (2, TRANS ("metoda_obracuna"), TRANS ("metoda_obracuna_opozorilo"), this);
        if (alive == nullptr)
            return;
        if (answer == 1)
        {
            MostrelLog::write (propertiesTag, "nov nacin metoda_obracuna:" + juce::String ((int) newValue));
            settings.setValue (key, (int) newValue);
        }
        else
        {
            // Writes through the shared source, so the row goes back to showing the stored method.
            changed = stored;
        }
    }
    else if (key == AppSettingKeys::lookAndFeel)
    {
        const int kind = (int) newValue;
        MostrelLog::writeFormatted (propertiesTag, "Stil %d je bil izbran", kind);
        // The kind is stored only after the look has been installed. The change reported after
        // construction passes here too, so a stored 7, loaded as 1, is corrected in the store to
        // 1.
        if (changeLookAndFeel (kind))
            settings.setValue (key, kind);
    }
    else if (key == AppSettingKeys::loggerMode)
    {
        MostrelLog::write (propertiesTag, "Logger model " + juce::String ((int) newValue) + " je bil izbran");
        // Only stores the mode: start-up opens the log file, so the choice takes effect at the
        // next start.
        settings.setValue (key, (int) newValue);
    }
    else if (key == PrintSettingKeys::receiptPort)
    {
        MostrelLog::write (propertiesTag, "POS printer port " + juce::String ((int) newValue) + " je bil izbran");
        settings.setValue (key, (int) newValue);
    }
    else if (key == UiSettingKeys::fontsizeMm)
    {
        settings.setValue (key, (int) newValue);
        showMessage (3, TRANS ("Fontsize"), TRANS ("fontsize changed after restart"), this);
    }
}

// Makes the look of the given kind, installs it as the default and on the parent, and takes
// ownership of it. Returns false, with the old look still in force, when the kind is not 1 to 4.
bool PropertiesMostrel::changeLookAndFeel (int kind)
{
    // Keeps the old look alive while components still use it; it is freed after the default, the
    // parent and the parent's children have the new one.
    auto previous = std::move (currentLook);

    std::unique_ptr<juce::LookAndFeel> look;
    switch (kind)
    {
        case 1:
            look = std::make_unique<LookAndFeel_Mostrel>();
            break;
        // From here the numbers run against the framework's versions: kind 2 is V3, 3 is V2 and 4
        // is V1.
        case 2:
            look = std::make_unique<juce::LookAndFeel_V3>();
            break;
        case 3:
            look = std::make_unique<juce::LookAndFeel_V2>();
            break;
        case 4:
            look = std::make_unique<juce::LookAndFeel_V1>();
            break;
        default:
            MostrelLog::write ("PropertiesMostrel::changeLookAndFeel", "ERROR: napaka pri nastavitvi novega stila");
            // Nothing has been installed yet, so giving the old look back to currentLook restores
            // the state before the call.
            currentLook = std::move (previous);
            return false;
    }

    juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    currentLook = std::move (look);

    // setLookAndFeel tells a component only when the look differs from its own.
    if (parent != nullptr)
    {
        // The direct children are set as well, because a component with a look of its own does not
        // take its parent's. Deeper components without their own look inherit this one.
        parent->setLookAndFeel (currentLook.get());
        for (auto* child : parent->getChildren())
            child->setLookAndFeel (currentLook.get());
    }

    previous.reset();
    MostrelLog::write ("PropertiesMostrel::changeLookAndFeel", "nov stil nastavljen");
    return true;
}

void PropertiesMostrel::paint (juce::Graphics& g)
{
    // Looks the colour up when none is held and keeps it for later paints. It uses the same colour
    // id as the tabs, so page and tab match.
    if (!background.has_value())
        background = findColour (juce::TabbedComponent::backgroundColourId);
    g.fillAll (*background);
}

void PropertiesMostrel::resized()
{
    // Leaves a margin of 4 on each side: a page of 400 by 300 gives the panel 392 by 292.
    panel.setBounds (getLocalBounds().reduced (4));
}
