#pragma once

#include <juce_events/juce_events.h>

#include <vector>

/**
    The VAT rates of table `ddv`, loaded once for the whole program: every form
    that offers a rate builds its choice from here, and documents look up the
    rate and the kind of the VAT id their lines store.

    Every rate is loaded, deleted ones too, so a line that names a rate deleted
    since keeps its rate and kind; only the active rates are offered for a new
    choice (isActive). The entries keep the order of the table's ids and never
    change: rates edited in the program reach the lookups at the next start.

    getInstance may be called from any thread; the lookups read lists written
    only in the constructor, so they are safe from any thread too. The object
    is deleted at shutdown with the other DeletedAtShutdown objects.
*/
class DDV : public juce::DeletedAtShutdown
{
public:
    /** The one object, loaded on the first call. Null only for a call made
        from inside the loading itself. Not owned by the caller. */
    static DDV* getInstance();

    ~DDV() override;

    /** The id of the first active rate of that kind; -1 when there is none. */
    int findID (int tip) const;

    /** The rate in percent of a VAT id (active or not); 0 for an unknown id. */
    double findStopnja (int id) const;

    /** The kind of a VAT id (active or not); -1 for an unknown id. */
    int findTip (int id) const;

    /** The label of an entry: the trimmed description, " - ", the rate with one
        decimal and the translated separator, "%". Empty outside the entries. */
    juce::String getLabel (int index) const;

    /** The number of entries and the fields of entry index (0 to count - 1);
        outside the entries: id -1, rate 0, kind -1, not active. */
    int getNumEntries() const noexcept { return (int) entries.size(); }
    int getID (int index) const;
    double getStopnja (int index) const;
    int getTip (int index) const;
    bool isActive (int index) const;

    /** The entry of a VAT id, -1 for an unknown id. */
    int indexOfID (int id) const;

private:
    DDV();

    struct Entry
    {
        juce::String label;
        int id = 0;
        double stopnja = 0.0;
        int tip = 0;
        bool active = false;
    };

    const Entry* entryOfID (int id) const;

    std::vector<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE (DDV)
};
