/*
 * Runs a quick sale form on top of Racun: a narrow head column, a strip of programmable article
 * buttons beside it and the line table. The constructor builds the fields, table and buttons,
 * loads document 0 and then presets payment, delivery and buyer. A click on a quick button passes
 * through buttonClicked to addQuickLines, which copies the button's stored rows into the sale as
 * new lines. Settings tie one session to the next: prepareToClose writes the buttons and head
 * choices, and the next constructor reads back the buttons and the two partners.
 */
#include "QRacun.h"

#include "DocumentFormRows.h"

#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "invoices/IzjavaValButton.h"
#include "invoices/NacinDostave.h"
#include "invoices/NacinPlacila.h"
#include "invoices/PregledBazePostavka.h"
#include "invoices/RacunStatus.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "partners/StrankaValButton.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/forms/RTextPropertyComponent.h"

namespace
{
    /** Partner kind of the buyer and recipient pickers. */
    constexpr int customerKindMask = 8;

    /** Over the counter a sale is paid in cash and taken away. */
    constexpr int counterPaymentMethod = 2, counterDeliveryMethod = 5;

    // Used when the settings hold no button count.
    constexpr int defaultButtonCount = 20;

    // A panel that does not exist counts as height 0, so resized can compare panels without
    // knowing which of them were created.
    int contentHeight (const std::unique_ptr<MostrelPropertyPanel>& panel)
    {
        return panel != nullptr ? panel->getTotalContentHeight() : 0;
    }
} // namespace

QRacun::QRacun() : Racun (0)
{
    tableitems = std::make_unique<PregledBazePostavka> (this, 0);
    tableitems->setEditMode (editing ? 1 : 0);

    createQuickFields();
    addAndMakeVisible (*tableitems);
    createToolbox();
    createQuickButtons();

    // These listeners are attached before the load below, unlike the head's listeners, which
    // follow it.
    for (auto* v : {&vsota, &vsotaDDV, &vsotaPopust, &vsotaPopustDDV})
        v->addListener (this);
    // referTo makes the table's sum share one underlying value with the form's. A sum the table
    // writes therefore shows in the form and reaches the listeners added above, with no copying in
    // between.
    tableitems->vsota.referTo (vsota);
    tableitems->vsotaDDV.referTo (vsotaDDV);
    tableitems->vsotaPopust.referTo (vsotaPopust);
    tableitems->vsotaPopustDDV.referTo (vsotaPopustDDV);

    reloadRacun (0);

    // The load above ran before these listeners, so it changed nothing in the head.
    for (auto* v : {&tipValue, &letoValue, &zaporednaValue, &nacindostaveValue, &nacinplacilaValue, &dobavnicaValue,
                    &narocilnicaValue, &popustValue, &besedilo})
        v->addListener (this);

    fiscalId = zoi = eor = {};
    // Value and head are both set because JUCE tells the listeners of a Value asynchronously.
    // Without the direct assignment, code that reads head further down would still see the loaded
    // method.
    nacinplacilaValue = counterPaymentMethod;
    head.nacinplacila = counterPaymentMethod;
    if (nacinplacilaField != nullptr)
        head.nacinplacilafurs = nacinplacilaField->getFurs (counterPaymentMethod);
    nacindostaveValue = counterDeliveryMethod;
    head.nacindostave = counterDeliveryMethod;

    const auto& settings = SettingsStore::current();
    // Without a stored partner the ids become 0, and the buyer's data is then not looked up.
    head.kupecracun = settings.getIntValue (DocumentSettingKeys::qRacunKupec, 0);
    head.kupecdostava = settings.getIntValue (DocumentSettingKeys::qRacunDostava, 0);
    if (head.kupecracun > 0)
    {
        SQLtoXml data;
        updateKupec (&data);
    }

    // The counter's choices are the register's own: an untouched register
    // has nothing to lose.
    rememberUserContent();

    // Setting the size triggers resized, which lays out the panels and buttons, so it comes after
    // they have been built.
    setSize (800, 800);
    MostrelLog::write ("QRacun::QRacun", "exiting");
}

QRacun::~QRacun()
{
    // The viewport owns the toolbox, and the toolbox was given plain pointers to the buttons. It
    // has to go first, or it would outlive the buttons it refers to.
    qaviewport.reset();
    for (int i = qbuttons.size(); --i >= 0;)
        qbuttons.remove (i);
    MostrelLog::write ("QRacun::~QRacun", "in the destructor of QRacun");
}

void QRacun::createQuickFields()
{
    // The rows are collected in display order and handed to the panel at the end. addRow also
    // returns the new row, which is kept in a member where other code needs it, as the constructor
    // does when it asks nacinplacilaField for a code.
    headPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        addDocumentRows (rows, tipRacunaChoices(), false);
        addDateRows (rows, TRANS ("Due date"), 3);
        dobavnicaField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<MostrelTextPropertyComponent> (dobavnicaValue, TRANS ("Delivery nr."),
                                                                  DocumentFormRows::textLength, false));
        nacinplacilaField =
            MostrelPropertyPanel::addRow (rows, NacinPlacila::create (nacinplacilaValue, TRANS ("Nacin placila")));
        kupecField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<StrankaValButton> (customerKindMask, kupecValue, TRANS ("Kupec"), this, 1, 1));
        nacindostaveField =
            MostrelPropertyPanel::addRow (rows, NacinDostave::create (nacindostaveValue, TRANS ("Nacin dostave")));
        prejemnikField =
            MostrelPropertyPanel::addRow (rows, std::make_unique<StrankaValButton> (customerKindMask, prejemnikValue,
                                                                                    TRANS ("Prejemnik"), this, 2, 2));
        headPanel->addProperties (rows);
    }

    // The editor's second head panel stays as an empty child; the third one's
    // place holds the quick buttons.
    buyerPanel = std::make_unique<MostrelPropertyPanel> (this);

    createTotalsPanel();
    createNotesPanel();
    createStatusPanel();
    createPaymentNotesPanel();

    // The loop dereferences its panels, so the create calls above must all have run before it.
    for (auto* panel : {statusPanel.get(), paymentNotesPanel.get(), totalsPanel.get(), notesPanel.get(),
                        headPanel.get(), buyerPanel.get()})
        addAndMakeVisible (*panel);
}

void QRacun::createQuickButtons()
{
    auto& settings = SettingsStore::current();
    const int count = settings.getIntValue (DocumentSettingKeys::nqbuttons, defaultButtonCount);
    juce::Array<QButton*> buttons;
    for (int i = 0; i < count; ++i)
    {
        auto* button = qbuttons.add (new QButton (TRANS ("Gumb ni dolocen")));
        // The position is the button's identity: button 3 is stored as "QButton:3", the same key
        // that prepareToClose writes. If the count is lowered, the entries beyond it are neither
        // read nor overwritten.
        const auto stored = settings.getValue (SettingKey::composed ("QRacun", "QButton:" + juce::String (i)));
        // Without a stored text the button keeps its placeholder caption and holds no article, so
        // a click on it adds nothing.
        if (stored.isNotEmpty())
            button->setArtikel (stored);
        button->setWantsKeyboardFocus (true);
        button->addListener (this);
        // The second array only lends the pointers to the toolbox; qbuttons remains the owner.
        buttons.add (button);
    }

    qaviewport = std::make_unique<juce::Viewport>();
    // Vertical scrolling only: the buttons wrap to the width, so the strip can grow downwards but
    // not sideways.
    qaviewport->setScrollBarsShown (true, false);
    addAndMakeVisible (*qaviewport);
    // The true makes the viewport delete the toolbox together with itself.
    qaviewport->setViewedComponent (new qatoolbox (buttons, *this), true);
}

//==============================================================================
namespace
{
    /** Whether a row's caption is drawn whole: the program's look fits it
        over at most two lines into the row's label, breaking at blanks. */
    bool captionWhole (juce::PropertyComponent& row)
    {
        auto* look = dynamic_cast<LookAndFeel_Mostrel*> (&row.getLookAndFeel());
        // With another look, or before the row has a width, nothing can be measured. Answering
        // true keeps resized from widening the column for no reason.
        if (look == nullptr || row.getWidth() <= 0)
            return true;
        // The font shrinks in low rows: a height of 23 allows at most 0.9 * 20 = 18, a height of
        // 13 at most 9.
        const juce::Font font (juce::jmin (look->getDefaultFontSize(), 0.9f * (float) (row.getHeight() - 3)));
        const auto width = (float) (look->getPropertyComponentContentPosition (row).getX() - 5);
        juce::StringArray words;
        words.addTokens (row.getName(), " ", "");
        words.removeEmptyStrings();
        int lines = 0;
        float line = 0.0f;
        for (const auto& word : words)
        {
            const auto wordWidth = font.getStringWidthFloat (word);
            // Lines break only at blanks, so one word wider than the label can never be shown
            // whole.
            if (wordWidth > width)
                return false;
            // With a width of 100, a blank of 5 and words of 60, 30 and 50, the first two share a
            // line of 95. The third would make 150 and opens a second line, so the caption fits.
            // The test on lines makes the first word open a line of its own.
            const auto longer = line + font.getStringWidthFloat (" ") + wordWidth;
            if (lines > 0 && longer <= width)
                line = longer;
            else
            {
                ++lines;
                line = wordWidth;
            }
        }
        return lines <= 2;
    }

    // Property rows may sit several levels below the panel, so the children are searched
    // recursively. Hidden rows do not count, and the first caption that is cut ends the search.
    bool captionsWhole (juce::Component& panel)
    {
        for (auto* child : panel.getChildren())
        {
            if (auto* row = dynamic_cast<juce::PropertyComponent*> (child); row != nullptr && row->isVisible())
                if (!captionWhole (*row))
                    return false;
            if (!captionsWhole (*child))
                return false;
        }
        return true;
    }
} // namespace

void QRacun::resized()
{
    // The base lays out the whole form first; the bounds set below then replace its placing of the
    // head and buyer panels.
    Racun::resized();

    const int w = getWidth(), h = getHeight();
    // The strip is as high as the tallest head panel needs, but at most a quarter of the window:
    // 200 in a window 800 high.
    const int stripHeight =
        juce::jmin (juce::jmax (contentHeight (buyerPanel), contentHeight (headPanel), contentHeight (orderPanel)),
                    (int) (0.25 * h));
    auto strip = getLocalBounds().withHeight (stripHeight);
    if (headPanel != nullptr)
    {
        // A fifth of the width, or as much more as its captions need to be
        // read whole, up to half of it; the quick buttons wrap into the rest.
        int headWidth = (int) (0.2 * w);
        // The bounds are set before each measurement because captionWhole reads the widths of the
        // rows as laid out. At a width of 800 the column starts at 160 and grows in steps of 8 up
        // to at most 400, so the loop ends even when a caption never fits.
        headPanel->setBounds (strip.withWidth (headWidth));
        while (headWidth < w / 2 && !captionsWhole (*headPanel))
        {
            headWidth = juce::jmin (w / 2, headWidth + 8);
            headPanel->setBounds (strip.withWidth (headWidth));
        }
        strip.removeFromLeft (headWidth);
    }
    // Empty bounds take the unused panel off the screen without removing it as a child.
    if (buyerPanel != nullptr)
        buyerPanel->setBounds ({});
    quickButtonArea = strip;

    if (qaviewport != nullptr)
    {
        qaviewport->setBounds (quickButtonArea);
        if (auto* holder = qaviewport->getViewedComponent())
        {
            // setSize does not call resized when the size is unchanged, so it is called here as
            // well to have the buttons laid out in either case.
            holder->setSize (quickButtonArea.getWidth(), quickButtonArea.getHeight());
            holder->resized();
        }
    }
}

void QRacun::buttonClicked (juce::Button* button)
{
    constexpr const char* tag = "QRacun::buttonClicked";
    // While a command window is open the click is dropped, whichever button it came from, and that
    // window is brought to the front instead.
    if (const int open = firstOpenCommandWindow(); open >= 0)
    {
        MostrelLog::writeFormatted (tag, "okno idx:%d je se odprto", open);
        if (auto* child = dynamic_cast<juce::Component*> (commandWindows.getReference (open).get()))
            child->toFront (true);
        return;
    }

    auto* quick = dynamic_cast<QButton*> (button);
    // Only a button from this form's own array adds lines; other buttons, such as those of the
    // toolbox, keep the behaviour of Racun.
    if (quick == nullptr || !qbuttons.contains (quick))
    {
        Racun::buttonClicked (button);
        return;
    }
    if (tableitems == nullptr)
    {
        MostrelLog::write (tag, "ERROR:tableitems ni dolocen");
        return;
    }
    addQuickLines (*quick);
}

void QRacun::addQuickLines (const QButton& button)
{
    constexpr const char* tag = "QRacun::addQuickLines";
    if (button.getNumArtikel() < 1 || tableitems->getData() == nullptr)
        return;

    // Only the line's own values travel: a row dragged from another document
    // keeps that document's key, which would make saving this sale rewrite it.
    static const char* const lineAttributes[] = {
        "artikel", "link", "ddvid", "zaloga",   "atip",   "Ident",          "Naziv",     "Kolicina", "EM",
        "Cena",    "R",    "DDV",   "Vrednost", "Popust", "VrednostPopust", "skladisce", "kosovnica"};
    // Remembers the first line really added, since the leading stored rows may be skipped.
    juce::XmlElement* first = nullptr;
    for (int i = 0; i < button.getNumArtikel(); ++i)
    {
        const auto* stored = button.getArtikel (i);
        // A row without an article is skipped and logged, and the remaining rows of the button are
        // still added.
        if (!stored->hasAttribute ("artikel"))
        {
            MostrelLog::write (tag,
                               "ERROR: stored row without artikel skipped: " + stored->getStringAttribute ("Naziv"));
            continue;
        }
        auto line = SQLtoXml::createRow();
        // The placeholder id and the inserted mark below belong together: they make this a new
        // line of the current sale and not a change to an existing one.
        line->setAttribute ("id", "auto");
        line->setAttribute ("racun", head.id);
        for (const auto* name : lineAttributes)
            if (stored->hasAttribute (name))
                line->setAttribute (name, stored->getStringAttribute (name));
        // Document id and type come from this sale's head, not from the stored row, which may stem
        // from another kind of document.
        line->setAttribute ("rtip", head.tip);
        MySQLtoXml::setInserted (line.get());
        auto* added = tableitems->appendRow (std::move (line));
        if (first == nullptr)
            first = added;
    }
    // When all rows were skipped there is nothing to recompute, and no line to open in the editor.
    if (first == nullptr)
        return;

    // This runs once after all lines are in place and before the refresh, so the table is drawn
    // with its outcome. The editor then opens on the first new line.
    urediDDV();
    tableitems->updateTableContent();
    tableitems->repaint();
    tableitems->showEditor (first, {});
}

void QRacun::prepareToClose()
{
    auto& settings = SettingsStore::current();
    auto format = juce::XmlElement::TextFormat().withoutHeader();
    format.lineWrapLength = 60;
    for (int i = 0; i < qbuttons.size(); ++i)
    {
        // A button without content writes an empty text, which overwrites an earlier assignment;
        // createQuickButtons then leaves that button unassigned.
        const auto* stored = qbuttons[i]->getStored();
        settings.setValue (SettingKey::composed ("QRacun", "QButton:" + juce::String (i)),
                           stored != nullptr ? stored->toString (format) : juce::String());
    }
    // Taken from head as it stands at closing. The constructor reads the last two of these back,
    // so the next sale starts with the same buyer and recipient.
    settings.setValue (DocumentSettingKeys::qRacunTip, head.tip);
    settings.setValue (DocumentSettingKeys::qRacunNacinplacila, head.nacinplacila);
    settings.setValue (DocumentSettingKeys::qRacunNacindostave, head.nacindostave);
    settings.setValue (DocumentSettingKeys::qRacunZaporedna, head.zaporedna);
    settings.setValue (DocumentSettingKeys::qRacunKupec, head.kupecracun);
    settings.setValue (DocumentSettingKeys::qRacunDostava, head.kupecdostava);
}
