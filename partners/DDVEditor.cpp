/*
 * Builds the form of one VAT rate and writes it to table ddv. The constructor puts description,
 * rate and kind into juce::Value objects that the property rows edit. save() reads them back in
 * that order, stops at the first one that fails its check, and then runs a single INSERT or
 * UPDATE. okAction() is the button's way in: it calls save() and turns the result into closeWindow
 * for the window.
 */
#include "DDVEditor.h"

#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

#include <locale>
#include <sstream>

namespace
{
    // SQL wants a point, whatever separator the user types.
    juce::String sqlNumber (double value)
    {
        std::ostringstream out;
        // A stream starts with the global C++ locale, which may print 9.5 as 9,5; the classic
        // locale keeps the point and adds no grouping.
        out.imbue (std::locale::classic());
        out << value;
        return out.str();
    }

    // The description is free text and goes through escapeSQL; the other values are built from
    // numbers and cannot hold a quote.
    juce::String ddvInsert (const ddv& r)
    {
        return "INSERT INTO ddv(opis,tip,stopnja,active) VALUES('" + escapeSQL (r.opis) + "','" + juce::String (r.tip)
               + "','" + sqlNumber (r.stopnja) + "','1')";
    }

    juce::String ddvUpdate (const ddv& r)
    {
        return "UPDATE ddv SET active=1,opis='" + escapeSQL (r.opis) + "',tip=" + juce::String (r.tip) + ",stopnja='"
               + sqlNumber (r.stopnja) + "' WHERE id = " + juce::String (r.id);
    }
} // namespace

DDVEditor::DDVEditor (const ddv& r, bool isNewRate)
    : record (r), opis (r.opis), stopnja (formatNumber0 (r.stopnja)), tip (r.tip), isNew (isNewRate)
{
    juce::StringArray tipTexts;
    juce::Array<juce::var> tipValues;
    // Text and value must be added in step, since the choice row gets them as two parallel lists.
    // With maxTip 6 there are seven entries; kind 0 is among them although save() refuses it, so a
    // record of kind 0 still has a matching entry.
    for (int kind = 0; kind <= ddv::maxTip; ++kind)
    {
        tipTexts.add (ddv::getTipText (kind));
        tipValues.add (kind);
    }

    panel.addProperties ({new MostrelTextPropertyComponent (opis, TRANS ("ddv_opis"), 200, false),
                          // The rate's column keeps two decimals; a rate is a share in percent.
                          new MostrelNumberPropertyComponent (stopnja, TRANS ("ddv_stopnja"), 200,
                                                              MostrelNumberPropertyComponent::Kind::decimal,
                                                              MostrelNumberPropertyComponent::Limits{2, 0.0, 100.0}),
                          new MostrelChoicePropertyComponent (tip, TRANS ("ddv_tip"), tipTexts, tipValues)});
    addAndMakeVisible (panel);
    setSize (400, 300);
}

DDVEditor::~DDVEditor() = default;

void DDVEditor::resized()
{
    panel.setBounds (getLocalBounds());
}

bool DDVEditor::save()
{
    record.opis = opis.toString();
    if (record.opis.isEmpty())
    {
        MostrelLog::write ("DDVEditor::save", "Empty DDV opis!");
        setErrorMessage (TRANS ("DDV nima opisa"));
        return false;
    }

    // An emptied rate is no rate of nought: a rate of 0 % is typed as 0.
    if (stopnja.toString().trim().isEmpty())
    {
        setErrorMessage (TRANS ("DDV stopnja ni podana"));
        return false;
    }
    record.stopnja = stringToDouble (stopnja.toString());
    // Zero passes here, so a typed 0 is stored as a rate of 0 %.
    if (record.stopnja < 0.0)
    {
        MostrelLog::write ("DDVEditor::save", "Stopnja napacna:" + sqlNumber (record.stopnja));
        setErrorMessage (TRANS ("DDV stopnja napacna"));
        return false;
    }

    record.tip = (int) tip.getValue();
    // Kinds 1 to 6 pass. A new rate left at the default 0 is refused, which forces a choice.
    if (record.tip < 1 || record.tip > ddv::maxTip)
    {
        MostrelLog::write ("DDVEditor::save", "tip napacen:" + juce::String (record.tip));
        setErrorMessage (TRANS ("DDV tip napacen"));
        return false;
    }

    SQLtoXml data;
    if (isNew)
    {
        if (!data.sqlQueryNA (ddvInsert (record)))
        {
            setErrorMessage (TRANS ("Napaka pri dodajanju ddv z opisom ") + record.opis);
            return false;
        }
        // Read from the same SQLtoXml object that ran the INSERT, before it runs another
        // statement.
        record.id = data.lastInsertedID();
    }
    else if (!data.sqlQueryNA (ddvUpdate (record)))
    {
        setErrorMessage (TRANS ("Napaka pri spreminjanju ddv z opisom ") + record.opis);
        return false;
    }

    // Both statements set active to 1, so the copy is matched to the row without reading it again.
    record.active = true;
    return true;
}

bool DDVEditor::okAction()
{
    if (!save())
    {
        closeWindow = false;
        return false;
    }

    // Set before the listener is told, so that a listener reading it during the call finds the
    // final value.
    closeWindow = true;
    notifyMWindowListener();
    return true;
}
