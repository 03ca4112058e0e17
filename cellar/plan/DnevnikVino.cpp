/*
 * Builds the list of journal rows that touch given wines, and the words around its printed form.
 * createDnevnikVino is the way in: it parses the ids, turns them into a query, lets the browser
 * base read the rows, then writes each row's description and refreshes the table. The ids stay in
 * vina because the printed title is made from them later, unless vessel slot 1 holds a vessel.
 * Printing starts in printAction, which opens the dialog and sets its options.
 */
#include "DnevnikVino.h"

#include "cellar/OpraviloLogDetails.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "ui/printdialog/PrintDialog.h"

namespace
{
    constexpr int dateColumn = 2;

    // The left joins multiply a journal row by its matches: two pretok and three kalo rows can
    // give six. GROUP BY g.id folds them back into one. The '-' holds the place of the text
    // createDnevnikVino puts into opomba.
    const char* const journalTemplate =
        "SELECT g.id AS id,g.datum as datum,opravilo.ime AS ime,stranka.ime AS mostrel,'-' as opomba,g.opravilo AS "
        "opraviloid FROM glavna AS g LEFT JOIN opravilo ON g.opravilo = opravilo.id LEFT JOIN stranka ON stranka.id "
        "= g.stranka LEFT JOIN trgatev AS t ON t.glavna=g.id LEFT JOIN pretok AS p ON p.glavna=g.id LEFT JOIN kalo "
        "AS k ON k.glavna=g.id LEFT JOIN starovino AS sv ON sv.glavna=g.id LEFT JOIN vinopravilo AS vo ON "
        "vo.glavna=g.id WHERE t.vino IN {vinoid} OR p.vino IN {vinoid} OR k.vino IN {vinoid} OR sv.vino IN {vinoid} "
        "OR vo.vino IN {vinoid} GROUP BY g.id ORDER BY g.datum DESC ";

    /** The ids as SQL: whole numbers only, so no text of the caller reaches
        the statement. */
    juce::String idList (const std::vector<int>& ids)
    {
        juce::StringArray texts;
        for (int id : ids)
            texts.add (juce::String (id));
        return "(" + texts.joinIntoString (",") + ")";
    }
} // namespace

DnevnikVino::DnevnikVino (const juce::String& sql) : PregledBaze (sql, 0, getLayout()), PosodaListener (1)
{
    // The query delivers the newest row first; this forward sort turns the view round.
    table.getHeader().setSortColumnId (dateColumn, true);
    table.getHeader().setStretchToFitActive (false);
}

DnevnikVino::~DnevnikVino() = default;

// The ids {3, 5} become (3,5) in all five places of the template. An empty list returns before an
// empty IN () could be built.
juce::String DnevnikVino::journalQuery (const std::vector<int>& ids)
{
    if (ids.empty())
        return {};
    return juce::String (journalTemplate).replace ("{vinoid}", idList (ids));
}

const ColumnSpec& DnevnikVino::getLayout()
{
    // These names must match the aliases in journalTemplate. The layout is static, so the
    // constructor can pass it to the base before the object exists.
    static const ColumnSpec layout ("dnevnikvino_", {"id", "opraviloid"}, {"datum", "ime", "opomba", "mostrel"},
                                    {22, 7, 9, 9}, {15, 15, 100, 10});
    return layout;
}

std::unique_ptr<DnevnikVino> createDnevnikVino (const juce::String& vinoid)
{
    // The browser joins its ids with bare commas; the list reader splits at blanks.
    juce::StringArray pieces;
    // "(3, 5)" splits into "3" and "5" with the empty pieces dropped, and reaches parseIdList as
    // "3 5".
    pieces.addTokens (vinoid, " ,()\t\r\n", "");
    pieces.removeEmptyStrings();
    const auto ids = parseIdList (pieces.joinIntoString (" "));
    if (ids.empty())
        return nullptr;

    auto journal = std::make_unique<DnevnikVino> (DnevnikVino::journalQuery (ids));
    journal->setVina (ids);
    for (auto* row : journal->getRows())
    {
        Opravilo::LogDetails details (row->getIntAttribute ("id"), row->getIntAttribute ("opraviloid", 0),
                                      journal.get());
        details.buildText();
        row->setAttribute ("opomba", details.getText());
    }
    journal->updateTableContent();
    return journal;
}

//==============================================================================
juce::String DnevnikVino::getKraj()
{
    const auto place = myPrint::companySource ? myPrint::companySource().naselje : juce::String();
    return place.isNotEmpty() ? place : TRANS ("Print_Racun_Kraj_manjka");
}

// A vessel in slot 1 wins over the wine list; with neither, or when the query yields no names, the
// bare title remains.
juce::String DnevnikVino::getNaslov()
{
    juce::String title ("Dnevnik vinskih opravil");
    const auto vessel = getPosoda (1);
    if (vessel.id >= 1)
    {
        title << " vina v posodi " << vessel.oznaka << " v kleti "
              << sqlQueryOneString ("SELECT ime FROM klet WHERE id=" + juce::String (vessel.klet.id));
    }
    else if (!vina.empty())
    {
        const auto names =
            sqlQueryOneString (
                "SELECT "
                + getSqlGroupConcat ("sorta.sorta || ' ' || vino.letnik || ' (' || substr(parcela.ime,1,5) || ')'",
                                     ", ")
                + " FROM vino LEFT JOIN sorta ON sorta.id=vino.sorta LEFT JOIN parcela ON parcela.id=vino.parcela  "
                  "WHERE vino.id IN "
                + idList (vina))
                .trim();
        if (names.isNotEmpty())
            title << " za vina " << names;
    }
    return title;
}

bool DnevnikVino::printAction()
{
    if (childWindow != nullptr)
    {
        MostrelLog::write ("DnevnikVino::printAction", "print okno je se odprto");
        return true;
    }

    launchPrintDialog (this, 15, "printdnevnikvino");
    if (auto* dialog = getPrintDialog())
    {
        auto& options = dialog->getSettings();
        options.setOptions ({.paperSize = 1, .title = "dnevnikvino", .printName = "dnevnikvino"});
    }
    return true;
}
