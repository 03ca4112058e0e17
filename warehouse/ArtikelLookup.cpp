#include "ArtikelLookup.h"

#include "data/session/SQLtoXml.h"

#include <memory>

namespace
{
    /** The caller's data object, or one made for this call. */
    class DataForCall
    {
    public:
        explicit DataForCall (SQLtoXml* given)
        {
            if (given == nullptr)
                own = std::make_unique<SQLtoXml>();
            data = given != nullptr ? given : own.get();
        }

        SQLtoXml& operator*() const { return *data; }
        SQLtoXml* operator->() const { return data; }

    private:
        std::unique_ptr<SQLtoXml> own;
        SQLtoXml* data = nullptr;
    };
} // namespace

int findArtikel (const artikel& article, SQLtoXml* given)
{
    // The ranks make the answer the same on every server and every run: an
    // active row before an inactive one, the lowest id first, "none" last.
    const auto sql = "SELECT actid FROM (SELECT CASE WHEN active>0 THEN id ELSE -id END AS actid,"
                     " CASE WHEN active>0 THEN 0 ELSE 1 END AS rang, id FROM artikel WHERE ime = '"
                     + escapeSQL (article.ime) + "' AND tip = '" + juce::String (article.tip.id) + "' AND link = '"
                     + juce::String (article.link) + "' AND enota = '" + juce::String (article.enota.id)
                     + "' AND parent=1 UNION ALL SELECT 0 AS actid, 2 AS rang, 0 AS id) ga ORDER BY rang, id LIMIT 1";

    DataForCall data (given);
    return data->sqlQueryOneInt (sql);
}

bool isArtikelInactive (int id, SQLtoXml* given)
{
    DataForCall data (given);
    const int active = data->sqlQueryOneInt ("SELECT active FROM artikel WHERE id=" + juce::String (id));
    return !(data->isOk() && active > 0);
}
