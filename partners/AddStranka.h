#pragma once

#include "IBANButtonPropertyComponent.h"
#include "PregledBazeIBAN.h"

#include "data/session/LockedSection.h"
#include "data/session/SQLtoXml.h"
#include "records/stranka.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <map>
#include <utility>
#include <vector>

/**
    The form of a new partner: names, address with the post-office pickers,
    country, contact data, payment term, discount, tax and registry numbers,
    the bank accounts (IBANButtonPropertyComponent), the VAT status and, in a
    closed section, the partner kinds (preset from the opener's mask).

    Save (command 1) checks the names and the tax number, offers the normalised
    tax number (PregledBazeStranka::popraviDavcno), and stores the partner, its
    new bank accounts and its main account in one locked section: the whole of
    it or nothing, a failure shown and the window kept open. The window then
    closes with exit value 1 and getStranka holds the new id. Command 11 fills
    the form from the business register (AjpesLookup); without an installed
    lookup its button is disabled. While the register's hit window is open,
    every command of the form does nothing.

    Message thread only; the window's button bar owns the form.
*/
class AddStranka : public MostrelWindowAction,
                   public juce::Component,
                   public SQLtoXml,
                   public MostrelWindowSetup,
                   public juce::Value::Listener,
                   public PregledBazeIBAN::Listener
{
public:
    /** row: a row of the partner browser to start from (copied; may be null);
        kindMask: the opener's, presets the kind boxes; opener: the component
        over which the register's hit window opens (not owned). */
    AddStranka (const juce::XmlElement* row, int kindMask, juce::Component* opener);
    ~AddStranka() override;

    /** 11 runs ajpesAction; the others as every screen. */
    bool buttonAction (int command) override;

    /** save, then closes the window (exit value 1) when it succeeded. */
    bool okAction() override;
    bool cancelAction() override;

    /** Checks and stores the partner with its accounts; a failure carries the
        text shown to the user, and nothing is stored. */
    virtual juce::Result save();

    /** Searches the business register with what the form holds and shows the
        hits for choosing (or a warning box). Always true. */
    virtual bool ajpesAction();

    /** A copy of the form's partner record: its id is the new row's once saved. */
    stranka getStranka() const { return strankaRec; }

    void resized() override;
    void parentHierarchyChanged() override;

    /** The hit window reports: OK takes the chosen company into the form. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The name changed: the bank-account row's holder follows it. */
    void valueChanged (juce::Value& value) override;

protected:
    /** What a save writes to `stranka`, in column order. */
    struct Entry
    {
        juce::String shortName, longName, taxNumber;
        std::vector<std::pair<juce::String, juce::String>> columns;

        void set (const juce::String& column, const juce::String& text);
        juce::String insertStatement() const;
        juce::String updateStatement (int id) const;
    };

    /** The checks and questions of a save, read through data: ok with the
        entry filled, or the refusal. */
    juce::Result readEntry (SQLtoXml& data, const juce::String& questionTitle, Entry& entry);

    /** Opens the save's locked section on data. */
    static LockedSection lockForSave (SQLtoXml& data);

    /** Ends the section, committing it when stored: a failure, with the
        server's reason, when anything in it failed (nothing is then stored,
        and the account row is put back as it was before). */
    juce::Result endSave (SQLtoXml& data, LockedSection& section, bool stored,
                          const IBANButtonPropertyComponent::State& before);

    juce::Value& value (const juce::String& attribute);

    /** The attribute's text without line breaks, trimmed. */
    juce::String field (const juce::String& attribute);

    stranka strankaRec;
    MostrelPropertyPanel panel;
    IBANButtonPropertyComponent* ibanButton = nullptr; // owned by panel
    std::map<juce::String, juce::Value> values;
    juce::Value tipFlags[5];
    bool busy = false;
    int tipStrankeMask;
    juce::Component::SafePointer<juce::Component> opener;

private:
    void takeCompany (const juce::String& ajpesId);
};
