#pragma once

#include "invoices/Racun.h"
#include "records/skladisce.h"
#include "warehouse/Hramba.h"

class PregledBazePostavkaPrenos;
class SkladisceChoicePropertyComponent;

/**
    The delivery note (document type 6): an invoice editor window whose lines
    come out of stored lots of one issuing warehouse and go into the receiving
    warehouse chosen in its head. The issuer partner is the owner of the
    issuing warehouse (its consignment partner, or the company), the receiver
    partner the owner of the receiving warehouse; the user never picks them.

    In warehouse transfer (medStrankama off) all lines come from one warehouse
    and none from the receiving one; in partner transfer (on) all lines come
    from warehouses of one owner and the receiving warehouse belongs to
    another. In both no line comes from a warehouse of the receiver partner.

    Owned by its window's button bar; message thread only.
*/
class Prenosnica : public Racun
{
public:
    /** Document id (0 for a new note), the editor's opening mode (14 the
        stored row, else a new document of that type) and the transfer mode. */
    Prenosnica (int id, int mode, bool medStrankama);
    ~Prenosnica() override;

    /** Loads the document; an issued note gets both its warehouses back from
        its stock movements, and its mode from its partners. */
    void reloadRacun (int id) override;

    /** The editor's switch; the receiving-warehouse choice follows it. */
    void setEditInsert (bool edit) override;

    /** Whether a stored lot of that warehouse (its id and consignment partner)
        may become a line. The first line of an empty note starts afresh
        (resetSkladisca) and makes the warehouse's owner the issuer. Refusals
        are only logged; the caller tells the user. */
    bool preveriSkladisce (skladisce warehouse);

    /** Adds a line of the lot picked on the plan of warehouse shown, when
        preveriSkladisce allows it; the first line's warehouse becomes the
        issuing one. False (nothing added) when refused. */
    bool takeLot (const Hramba& lot, const skladisce& shown);

    /** Forgets both warehouses and both partners. */
    void resetSkladisca();

    /** A newly chosen receiving warehouse; other values go to the editor. */
    void valueChanged (juce::Value& value) override;

    /** The plan a line is picked on reports. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void buttonClicked (juce::Button* button) override;

    /** The partners follow from the warehouses: only shows them again. */
    void setStrankaIDN (const stranka& partner, int which) override;

    /** Stores "Prenosnica:nacindostave" and "Prenosnica:zaporedna". */
    void prepareToClose() override;

    bool isMedStrankama() const noexcept { return medStrankama; }
    skladisce getSkladiscePrejemnika() const { return skladiscePrejemnika; }
    skladisce getSkladisceIzdajatelja() const { return skladisceIzdajatelja; }
    stranka getIzdajatelj() const { return kupec; }
    stranka getPrejemnik() const { return prejemnik; }
    PregledBazePostavkaPrenos* getGrid() const;
    SkladisceChoicePropertyComponent* getSkladisceChoice() const noexcept { return skladisceChoice; }

    /** The id of the chosen receiving warehouse; 0 for none. */
    juce::Value skladisceValue;

private:
    void createNoteFields();
    void createNoteToolbox();
    void addPickedLot (int slot, MWindow& plan);
    stranka ownerOf (int partnerId) const;
    void showPartners();

    juce::Component::SafePointer<SkladisceChoicePropertyComponent> skladisceChoice;
    skladisce skladiscePrejemnika, skladisceIzdajatelja;
    bool medStrankama = false;

    /** One child-window slot per toolbox command (and the command without a button). */
    juce::Array<juce::WeakReference<MWindow>> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Prenosnica)
};
