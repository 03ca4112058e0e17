/*
 * Moves the document's lines between domestic and other VAT treatments and checks that they carry
 * a VAT id. On the way out moveLinesToKind keeps the domestic id in the row's ddvid_old;
 * urediDDVLokalno takes it back from there, or asks for the article's id when there is none. Both
 * change a line through setRate and mark it as modified. None of these methods calls
 * recalculateVsota itself.
 */
#include "PregledBazePostavka.h"

#include "data/system/MostrelLog.h"
#include "partners/DDV.h"
#include "partners/DDVCombo.h"

namespace
{
    /** Kinds of table `ddv` whose rates are the domestic ones; an unknown id has kind -1. */
    constexpr int lastDomesticKind = 3;

    constexpr int sellerNotRegistered = 6, outsideEU = 5, registeredInEU = 4;

    /** The delivery-note type, whose lines carry no VAT. */
    constexpr int deliveryNote = 6;

    const char* const articleVatQuery = "SELECT ddv FROM artikel WHERE id=";
} // namespace

// Keeps the id, the rate text and the chooser of one row in step. An id below 1, or a missing DDV
// instance, writes rate 0. Marking the row as modified is left to the caller.
void PregledBazePostavka::setRate (juce::XmlElement& row, int rowIndex, int ddvid)
{
    row.setAttribute ("ddvid", ddvid);

    auto* rates = DDV::getInstance();
    const double rate = rates != nullptr && ddvid > 0 ? rates->findStopnja (ddvid) : 0.0;
    row.setAttribute ("DDV", Decimal::fromDouble (rate).toString2());

    // A chooser shown in the row keeps showing the rate it was bound to until bound again.
    const int column = getColumnIdForAttributeName ("DDV");
    // A row scrolled out of view has no cell component, so there is nothing to bind again.
    if (auto* combo = dynamic_cast<DDVCombo*> (getTable().getCellComponent (column, rowIndex)))
        combo->setRowAndColumn (rowIndex, column);
}

void PregledBazePostavka::moveLinesToKind (int tip)
{
    auto* rates = DDV::getInstance();
    if (rates == nullptr)
    {
        MostrelLog::write ("PregledBazePostavka::moveLinesToKind", "ERROR: ni singletona DDV");
        return;
    }

    for (int i = getNumRows(); --i >= 0;)
    {
        auto* row = getRow (i);
        const int ddvid = row->getIntAttribute ("ddvid");
        if (SQLtoXml::isDeleted (row) || ddvid < 1)
            continue;

        const int kind = rates->findTip (ddvid);
        // A line already of the wanted kind is not marked as modified, so a repeated call changes
        // nothing.
        if (kind == tip)
            continue;
        // A line with id 2 of kind 1 moved to kind 5 stores 2; a later move to kind 4 finds kind 5
        // and leaves that 2 in place, so the way back to the domestic rate survives several moves.
        if (kind <= lastDomesticKind)
            row->setAttribute ("ddvid_old", ddvid);

        setRate (*row, i, rates->findID (tip));
        MySQLtoXml::setModified (row);
    }
}

void PregledBazePostavka::urediDDVniZavezanec()
{
    moveLinesToKind (sellerNotRegistered);
}

void PregledBazePostavka::urediDDVizvenEU()
{
    moveLinesToKind (outsideEU);
}

void PregledBazePostavka::urediDDVEU()
{
    moveLinesToKind (registeredInEU);
}

void PregledBazePostavka::urediDDVLokalno()
{
    auto* rates = DDV::getInstance();
    if (rates == nullptr)
    {
        MostrelLog::write ("PregledBazePostavka::urediDDVLokalno", "ERROR: ni singletona DDV");
        return;
    }

    for (int i = getNumRows(); --i >= 0;)
    {
        auto* row = getRow (i);
        const int ddvid = row->getIntAttribute ("ddvid");
        if (SQLtoXml::isDeleted (row) || ddvid < 1 || rates->findTip (ddvid) <= lastDomesticKind)
            continue;

        int domestic = 0;
        // The remembered id goes before the article's, so a rate chosen by hand on the line comes
        // back.
        if (row->hasAttribute ("ddvid_old"))
        {
            domestic = row->getIntAttribute ("ddvid_old");
        }
        else if (const int artikel = row->getIntAttribute ("artikel"); artikel > 0)
        {
            const int fromArticle = sqlQueryOneInt (articleVatQuery + juce::String (artikel));
            // A failed query or an article without a VAT id leaves domestic at 0.
            if (isOk() && fromArticle > 0)
                domestic = fromArticle;
        }

        // Without a domestic id the line keeps its rate and gets id 0, which the issue check refuses.
        if (domestic > 0)
            setRate (*row, i, domestic);
        else
            row->setAttribute ("ddvid", domestic);
        MySQLtoXml::setModified (row);
    }
}

bool PregledBazePostavka::preveriDDV()
{
    for (int i = getNumRows(); --i >= 0;)
    {
        const auto* row = getRow (i);
        if (SQLtoXml::isDeleted (row))
            continue;
        // One such row is enough to accept the document; the rows above it are not looked at. A
        // document without undeleted rows passes as well.
        if (row->getIntAttribute ("rtip") == deliveryNote)
            return true;
        if (row->getStringAttribute ("ddvid").trim().isEmpty() || row->getIntAttribute ("ddvid") < 1)
            return false;
    }
    return true;
}
