/*
 * Opens a throwaway connection through the MySQL client library, keeps the error text if that
 * fails, and closes the handle again.
 */
#include "ConnectionProbe.h"

#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"

#include <mysql.h>

juce::String ConnectionProbe::serverReason()
{
    MYSQL* handle = mysql_init (nullptr);
    if (handle == nullptr)
        return {};

    // A server that does not answer must not keep the dialog waiting long.
    const unsigned int timeout = 10;
    mysql_options (handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options (handle, MYSQL_SET_CHARSET_NAME, "utf8");

    auto& settings = SettingsStore::current();
    const auto host = settings.getValue (DataSettingKeys::dbhost, {});
    const auto name = settings.getValue (DataSettingKeys::dbname, {});
    const auto user = settings.getValue (DataSettingKeys::dbuser, {});
    const auto password = settings.getValue (DataSettingKeys::dbpassword, {});
    // A negative port would turn into a huge unsigned number, so it is raised to 0, which lets the
    // client library use its default port.
    const auto port = (unsigned int) juce::jmax (0, settings.getIntValue (DataSettingKeys::dbport, 0));

    juce::String reason;
    // A null host means the local machine, and a null name connects without choosing a database.
    if (mysql_real_connect (handle, host.isEmpty() ? nullptr : host.toRawUTF8(), user.toRawUTF8(), password.toRawUTF8(),
                            name.isEmpty() ? nullptr : name.toRawUTF8(), port, nullptr, 0)
        == nullptr)
        reason = juce::String::fromUTF8 (mysql_error (handle));

    // Closed only after the error text was copied into reason, since that text belongs to the
    // handle.
    mysql_close (handle);
    return reason;
}
