#include "Racun.h"

#include "data/upgrades/UpgradeSettingKeys.h"
#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "data/values/PaymentReference.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingValue.h"

namespace
{
    /** The type that shares a number series with this one, or -1. */
    int seriesPartner (int type)
    {
        switch (type)
        {
            case 0:
                return 2;
            case 2:
                return 0;
            case 10:
                return 12;
            case 12:
                return 10;
            default:
                return -1;
        }
    }

    /** The lowest status whose documents hold their number. A document left at
        20 broke off inside its issue and may already carry a journal row, stock
        movements and fiscal rows under its number, so it holds it as firmly as
        an issued or cancelled one. */
    constexpr int lowestNumberedStatus = 20;

    /** The RF reference is built from at most this many characters of the label. */
    constexpr int rfReferenceLength = 19;
} // namespace

int Racun::getNextZaporedna (int type, MySQLtoXml* connection)
{
    juce::String types (type);
    if (const int partner = seriesPartner (type); partner >= 0)
        types << "," << partner;

    const auto sql = "SELECT MAX(zaporedna) FROM racun WHERE leto=" + juce::String (head.leto) + " AND tip IN (" + types
                     + ") AND fubprem=" + juce::String (head.fubprem) + " AND blagajna="
                     + juce::String (head.blagajnaid) + " AND status>=" + juce::String (lowestNumberedStatus);

    if (connection != nullptr)
        return connection->sqlQueryOneInt (sql) + 1;

    SQLtoXml own;
    return own.sqlQueryOneInt (sql) + 1;
}

juce::String Racun::getOznaka (const racun& document, bool full)
{
    if (full)
        return document.oznakapp + "-" + document.blagajna + "-" + juce::String (document.zaporedna);

    const auto name = tipRacunaFilterChoices().getCaptionFor (document.tip);
    return name.isEmpty() ? juce::String() : name + ": ";
}

juce::String Racun::getSklic (racun document)
{
    const int mode = SettingValue (UpgradeSettingKeys::sklicMode).loadInt();
    if (mode == 1)
        return sklicSI00 (document.leto, document.zaporedna);
    if (mode == 10)
        return sklicRF (getOznaka (document, true).substring (0, rfReferenceLength));

    // Never store an error text as the reference: it would be printed on the
    // invoice and matched against bank statements.
    MostrelLog::write ("Racun::getSklic", "ERROR: nepoznan sklic_mode:" + juce::String (mode));
    return {};
}
