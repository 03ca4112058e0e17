#include "DumpWriter.h"
#include "DatabaseDump.h"
#include "DumpStatementCheck.h"
#include "data/settings/DataSettingKeys.h"
#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"
#include "data/system/PrivateFiles.h"
#include "data/settings/SettingsStore.h"

#include <mysql.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
    const char* const eol = "\r\n";

    // The dump's log lines keep the name users and support know them by.
    constexpr const char* dumpTag = "MySQLtoXml::backupToFile";

    /** A statement on the raw connection, failing the dump when the server refuses it. */
    bool run (MYSQL* m, const juce::String& sql, const char* tag)
    {
        if (mysql_real_query (m, sql.toRawUTF8(), (unsigned long) sql.getNumBytesAsUTF8()) != 0)
        {
            MostrelLog::write (tag, "ERROR: " + sql + " refused: (" + juce::String ((int) mysql_errno (m)) + ") "
                                        + juce::String::fromUTF8 (mysql_error (m)));
            return false;
        }
        return true;
    }

    /** The whole result of a query, or null after logging. */
    MYSQL_RES* query (MYSQL* m, const juce::String& sql, const char* tag)
    {
        if (!run (m, sql, tag))
            return nullptr;
        MYSQL_RES* r = mysql_store_result (m);
        if (r == nullptr)
            MostrelLog::write (tag, "ERROR: no result for " + sql);
        return r;
    }

    bool isBinaryString (const MYSQL_FIELD& f)
    {
        if (f.charsetnr != 63)
            return false;
        switch (f.type)
        {
            case MYSQL_TYPE_TINY_BLOB:
            case MYSQL_TYPE_MEDIUM_BLOB:
            case MYSQL_TYPE_LONG_BLOB:
            case MYSQL_TYPE_BLOB:
            case MYSQL_TYPE_STRING:
            case MYSQL_TYPE_VAR_STRING:
            case MYSQL_TYPE_VARCHAR:
            case MYSQL_TYPE_BIT:
                return true;
            default:
                return false;
        }
    }

    void appendValue (MYSQL* m, juce::MemoryOutputStream& out, const MYSQL_FIELD& f, const char* value,
                      unsigned long length, juce::HeapBlock<char>& scratch, size_t& scratchSize)
    {
        if (value == nullptr)
        {
            out << "NULL";
            return;
        }
        if (length == 0)
        {
            out << "''";
            return;
        }
        if ((f.flags & NUM_FLAG) != 0)
        {
            const std::string_view text (value, length);
            if (text == "inf" || text == "-inf" || text == "nan")
                out << "NULL";
            else if (f.type == MYSQL_TYPE_DECIMAL)
                out << "'" << juce::String::fromUTF8 (value, (int) length) << "'";
            else
                out.write (value, length);
            return;
        }
        if (isBinaryString (f))
        {
            // Bytes that are not text survive only as a hex literal: escaped, they
            // would make the file invalid UTF-8 and be changed when read back.
            static const char hex[] = "0123456789ABCDEF";
            out << "0x";
            for (unsigned long i = 0; i < length; ++i)
            {
                const auto b = (unsigned char) value[i];
                out << hex[b >> 4] << hex[b & 15];
            }
            return;
        }

        const size_t needed = 2 * (size_t) length + 1;
        if (needed > scratchSize)
        {
            scratch.realloc (needed);
            scratchSize = needed;
        }
        const auto escaped = mysql_real_escape_string (m, scratch.get(), value, length);
        out << "'";
        out.write (scratch.get(), escaped);
        out << "'";
    }

    juce::String buildDate()
    {
        return juce::String (__DATE__);
    }

    juce::String fromServer (const char* bytes, unsigned long length)
    {
        return juce::String::fromUTF8 (bytes, (int) length);
    }

    /** Whether an ENUM column's type, as the catalogue gives it
        ("enum('a','it''s')"), lists the empty text among its values. */
    bool listsTheEmptyValue (const juce::String& type)
    {
        const auto open = type.indexOfChar ('(');
        if (open < 0)
            return false;
        auto p = type.getCharPointer() + (open + 1);
        for (;;)
        {
            if (*p != '\'')
                return false;
            ++p;
            bool empty = true;
            for (;; ++p)
            {
                if (p.isEmpty())
                    return false;
                if (*p == '\'')
                {
                    if (p[1] != '\'')
                        break;
                    ++p;
                }
                empty = false;
            }
            if (empty)
                return true;
            ++p;
            if (*p != ',')
                return false;
            ++p;
        }
    }

} // namespace

/** The backup file while it is written: "<file>.partial", created new and
    readable by the user only, synced and renamed over the target by
    commit(), removed when it is given up. The target is replaced in one
    step, so it is at every moment either the old backup or the new one. */
class DumpWriter::BackupFile
{
public:
    explicit BackupFile (const juce::File& target)
        : target (target), partial (target.getSiblingFile (target.getFileName() + ".partial"))
    {
        // A file left by a backup that was cut off is ours to replace; a link
        // there is not followed.
        ::unlink (partial.getFullPathName().toRawUTF8());
        fd = ::open (partial.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     S_IRUSR | S_IWUSR);
    }

    ~BackupFile()
    {
        if (fd >= 0)
            ::close (fd);
        if (!committed)
            ::unlink (partial.getFullPathName().toRawUTF8());
    }

    bool isOpen() const noexcept { return fd >= 0; }
    const juce::File& getPartial() const noexcept { return partial; }

    bool write (const void* data, size_t size) { return PrivateFiles::writeAll (fd, data, size); }

    /** On the disk before the name points at it, and the name on the disk
        before the backup is reported done. */
    bool commit()
    {
        if (::fsync (fd) != 0 || ::close (fd) != 0)
        {
            fd = -1;
            return false;
        }
        fd = -1;

        if (::rename (partial.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            return false;
        committed = true;

        const int folder =
            ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return false;
        const bool synced = ::fsync (folder) == 0;
        ::close (folder);
        return synced;
    }

private:
    juce::File target, partial;
    int fd = -1;
    bool committed = false;
};

DumpWriter::DumpWriter (MYSQL* connection, const juce::File& t)
    : m (connection), target (t), dbName (SettingsStore::current().getValue (DataSettingKeys::dbname))
{
}

DumpWriter::~DumpWriter() = default;

bool DumpWriter::write()
{
    if (m == nullptr)
        return false;

    if (!DatabaseDump::isSafeName (dbName))
    {
        MostrelLog::write (dumpTag, "ERROR: no usable database name to dump");
        return false;
    }

    MostrelLog::write (dumpTag, "filetocreate:" + target.getFullPathName());

    // Only a file is replaced: a link is followed to the file it names, and a
    // device, FIFO or folder there is left alone.
    juce::File resolved;
    if (const auto checked = PrivateFiles::resolveTarget (target, resolved); checked.failed())
    {
        MostrelLog::write (dumpTag, "ERROR: " + checked.getErrorMessage());
        return false;
    }

    file = std::make_unique<BackupFile> (resolved);
    if (!file->isOpen())
    {
        MostrelLog::write (dumpTag, "ERROR: cannot create " + file->getPartial().getFullPathName());
        return false;
    }

    startSession();
    writeHead();
    writeDatabase();
    for (auto& table : lockTables())
    {
        if (!ok)
            break;
        if (!unrestorable.contains (table))
            writeTable (table);
    }

    const auto done = DatabaseDump::completionTime (juce::Time::getCurrentTime());
    writeFoot (done);
    endSession();

    if (!unrestorable.isEmpty())
    {
        fail ("tables a restore could not read back: " + unrestorable.joinIntoString (", "));
        problem = TRANS ("Backup_Error_Unrestorable") + " " + unrestorable.joinIntoString (", ");
    }
    if (ok && !file->commit())
        fail ("cannot store the backup as " + target.getFullPathName() + ": " + juce::String (std::strerror (errno)));
    if (!ok)
        return false;

    MostrelLog::write (dumpTag, "backup done on " + done);
    return true;
}

//==============================================================================
bool DumpWriter::startSession()
{
    // Texts of tables made outside the program may hold 4-byte characters, and
    // time stamps are written in UTC as the file's header says. The program's
    // own settings of the connection come back at the end.
    if (mysql_set_character_set (m, "utf8mb4") != 0
        || !run (m, "SET @mostrel_time_zone=@@session.time_zone, TIME_ZONE='+00:00'", dumpTag))
        fail ("the dump's session settings were refused");

    // The largest statement the server takes: a row longer than that could never
    // be restored, so the backup must not be reported as done.
    if (ok)
    {
        if (auto* r = query (m, "SELECT @@max_allowed_packet", dumpTag))
        {
            if (MYSQL_ROW row = mysql_fetch_row (r))
                largestStatement = juce::String (row[0]).getLargeIntValue();
            mysql_free_result (r);
        }
        if (largestStatement <= 0)
            fail ("the server's largest statement is not known");
    }
    return ok;
}

void DumpWriter::endSession()
{
    run (m, "UNLOCK TABLES", dumpTag);
    run (m, "SET TIME_ZONE=@mostrel_time_zone", dumpTag);
    mysql_set_character_set (m, "utf8");
}

void DumpWriter::writeHead()
{
    line ("-- Mostrel dump " + buildDate() + "  Distrib " + juce::String ((juce::int64) mysql_get_server_version (m))
          + ", for " + juce::SystemStats::getOperatingSystemName() + " (" + juce::SystemStats::getCpuVendor()
          + " - x86_64)");
    line ("--");
    line ("-- Host: " + SettingsStore::current().getValue (DataSettingKeys::dbhost) + "    Database: " + dbName);
    line ("-- ------------------------------------------------------");
    line ("-- Server version\t" + juce::String::fromUTF8 (mysql_get_server_info (m)));
    line ({});
    for (auto* s :
         {"/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;",
          "/*!40101 SET @OLD_CHARACTER_SET_RESULTS=@@CHARACTER_SET_RESULTS */;",
          "/*!40101 SET @OLD_COLLATION_CONNECTION=@@COLLATION_CONNECTION */;", "/*!40101 SET NAMES utf8mb4 */;",
          "/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;", "/*!40103 SET TIME_ZONE='+00:00' */;",
          "/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;",
          "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;",
          "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;",
          "/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;"})
        line (s);
}

void DumpWriter::writeDatabase()
{
    if (ok && mysql_select_db (m, dbName.toRawUTF8()) != 0)
        fail ("cannot select " + dbName);

    // The file's CREATE DATABASE and USE name the database in one spelling,
    // the server's own: a server that folds names gives "MostrelDB" back as
    // "mostreldb" in the first, and a restore on a server that keeps case
    // would take the two for different databases.
    auto stored = dbName;
    if (ok)
    {
        if (auto* r = query (m, "SELECT DATABASE()", dumpTag))
        {
            if (MYSQL_ROW row = mysql_fetch_row (r); row != nullptr && row[0] != nullptr)
                stored = fromServer (row[0], mysql_fetch_lengths (r)[0]);
            mysql_free_result (r);
        }
    }
    const auto name = DatabaseDump::quotedName (stored);

    line ({});
    line ("--");
    line ("-- Current Database: " + name);
    line ("--");
    line ({});
    if (ok)
    {
        if (auto* r = query (m, "SHOW CREATE DATABASE IF NOT EXISTS " + name, dumpTag))
        {
            while (MYSQL_ROW row = mysql_fetch_row (r))
            {
                const auto* lengths = mysql_fetch_lengths (r);
                line ({});
                line (fromServer (row[1], lengths[1]) + ";");
            }
            mysql_free_result (r);
        }
        else
        {
            MostrelLog::write (dumpTag, "old server version");
            line ({});
            line ("CREATE DATABASE /*!32312 IF NOT EXISTS*/ " + name + ";");
        }
    }
    line ({});
    line ("USE " + name + ";");
}

juce::StringArray DumpWriter::lockTables()
{
    juce::StringArray tables;
    if (!ok)
        return tables;

    MostrelLog::write (dumpTag, "locking tables");
    if (auto* r = query (m, "SHOW TABLES", dumpTag))
    {
        while (MYSQL_ROW row = mysql_fetch_row (r))
            tables.add (fromServer (row[0], mysql_fetch_lengths (r)[0]));
        mysql_free_result (r);
    }
    else
    {
        MostrelLog::write (dumpTag, "problem when listing tables");
        ok = false;
        return {};
    }

    // A name its restore would not take makes a file that cannot be restored:
    // every such table is named at the end, and no backup is made.
    for (auto& t : tables)
        if (!DumpStatementCheck::isPlainName (t.toStdString()))
            unrestorable.addIfNotAlreadyThere (t);

    if (ok && !tables.isEmpty())
    {
        juce::StringArray locks;
        for (auto& t : tables)
            locks.add (DatabaseDump::quotedName (t) + " READ /*!32311 LOCAL */");
        if (!run (m, "LOCK TABLES " + locks.joinIntoString (","), dumpTag))
            fail ("tables could not be locked");
    }
    return tables;
}

void DumpWriter::writeTable (const juce::String& t)
{
    MostrelLog::write (dumpTag, "Dumping table " + DatabaseDump::quotedName (t));
    juce::String engine;
    if (!writeDefinition (t, engine))
        return;
    if (engine == "MRG_MyISAM" || engine == "MRG_ISAM" || engine == "FEDERATED")
        return;
    writeRows (t);
}

/** The table's definition; false when the dump ends here or the table has no
    rows to write (a view). */
bool DumpWriter::writeDefinition (const juce::String& t, juce::String& engine)
{
    const auto name = DatabaseDump::quotedName (t);
    if (auto* r = query (m, "SHOW TABLE STATUS LIKE '" + MySQLtoXml::escapeLike (t) + "'", dumpTag))
    {
        if (MYSQL_ROW row = mysql_fetch_row (r))
            engine = row[1] == nullptr ? juce::String ("VIEW") : juce::String::fromUTF8 (row[1]);
        else
            MostrelLog::write (dumpTag, "No status info for table " + name);
        mysql_free_result (r);
    }
    else
    {
        fail ("no status of " + t);
        return false;
    }

    juce::String create;
    bool isView = false;
    if (!run (m, "SET SQL_QUOTE_SHOW_CREATE=1", dumpTag)
        || !run (m, "SET SESSION character_set_results = 'binary'", dumpTag))
    {
        fail ("session settings refused");
        return false;
    }
    if (auto* r = query (m, "SHOW CREATE TABLE " + name, dumpTag))
    {
        isView = juce::String (mysql_fetch_field_direct (r, 0)->name) == "View";
        if (MYSQL_ROW row = mysql_fetch_row (r))
            create = fromServer (row[1], mysql_fetch_lengths (r)[1]);
        mysql_free_result (r);
    }
    if (!run (m, "SET SESSION character_set_results = 'utf8mb4'", dumpTag) || create.isEmpty())
    {
        fail ("no definition of " + t);
        return false;
    }
    if (isView)
    {
        // A view's definition and rows could not be read back as a table; leave
        // it out rather than write a file the restore would refuse.
        MostrelLog::write (dumpTag, "WARNING: Views export is not implemented yet. Use mysqldump!");
        return false;
    }

    if (!isRestorable (t, create))
        return false;

    line ({});
    line ("--");
    line ("-- Table structure for table " + name);
    line ("--");
    line ({});
    line ("DROP TABLE IF EXISTS " + name + ";");
    line ("/*!40101 SET @saved_cs_client     = @@character_set_client */;");
    line ("/*!40101 SET character_set_client = utf8mb4 */;");
    line (create.replace ("\r\n", "\n").replace ("\n", eol) + ";");
    line ("/*!40101 SET character_set_client = @saved_cs_client */;");
    return true;
}

bool DumpWriter::hasInvisibleColumns (const juce::String& t)
{
    // The rows are written without a column list, so an invisible column,
    // which a plain SELECT leaves out, would come back with its default.
    bool found = false;
    if (auto* r = query (m,
                         "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '"
                             + MySQLtoXml::escapeString (dbName) + "' AND TABLE_NAME = '" + MySQLtoXml::escapeString (t)
                             + "' AND EXTRA LIKE '%INVISIBLE%'",
                         dumpTag))
    {
        if (MYSQL_ROW row = mysql_fetch_row (r))
            found = row[0] != nullptr && juce::String (row[0]) != "0";
        mysql_free_result (r);
    }
    else
    {
        fail ("the columns of " + t + " could not be read");
    }
    if (found)
        MostrelLog::write (dumpTag, "ERROR: the table " + DatabaseDump::quotedName (t)
                                        + " has invisible columns, which a restore would not get back");
    return found;
}

bool DumpWriter::isRestorable (const juce::String& t, const juce::String& create)
{
    // Read as its restore reads it: a system-versioned table, a sequence or
    // any definition of a shape the restore does not take is named, and the
    // other tables are still looked at so that the answer names them all.
    DumpStatementCheck check (mysql_get_server_version (m));
    const auto statement = (create.replace ("\r\n", "\n") + ";").toStdString();
    if (check.check (statement) == DumpStatementCheck::Verdict::send && !hasInvisibleColumns (t))
        return true;
    MostrelLog::write (dumpTag,
                       "ERROR: the definition of " + DatabaseDump::quotedName (t) + " is not one a restore reads back");
    unrestorable.addIfNotAlreadyThere (t);
    return false;
}

juce::StringArray DumpWriter::columnsMissingTheEmptyValue (const juce::String& t)
{
    // A session that is not strict stores a value an ENUM does not list as
    // the empty text; a strict restore refuses it. Only columns whose list
    // lacks the empty text can hold it so.
    juce::StringArray columns;
    if (auto* r = query (m,
                         "SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '"
                             + MySQLtoXml::escapeString (dbName) + "' AND TABLE_NAME = '" + MySQLtoXml::escapeString (t)
                             + "' AND DATA_TYPE = 'enum'",
                         dumpTag))
    {
        while (MYSQL_ROW row = mysql_fetch_row (r))
            if (row[0] != nullptr && row[1] != nullptr && !listsTheEmptyValue (juce::String::fromUTF8 (row[1])))
                columns.add (juce::String::fromUTF8 (row[0]));
        mysql_free_result (r);
    }
    else
    {
        fail ("the columns of " + t + " could not be read");
    }
    return columns;
}

void DumpWriter::writeRows (const juce::String& t)
{
    const auto unlisted = columnsMissingTheEmptyValue (t);
    if (!ok)
        return;

    const auto name = DatabaseDump::quotedName (t);
    line ({});
    line ("--");
    line ("-- Dumping data for table " + name);
    line ("--");
    line ({});
    line ("LOCK TABLES " + name + " WRITE;");
    line ("/*!40000 ALTER TABLE " + name + " DISABLE KEYS */;");
    flush();

    if (!run (m, "SELECT /*!40001 SQL_NO_CACHE */ * FROM " + name, dumpTag))
    {
        fail ("rows of " + t + " could not be read");
        return;
    }
    MYSQL_RES* r = mysql_use_result (m);
    if (r == nullptr)
    {
        fail ("rows of " + t + " could not be read");
        return;
    }
    const unsigned int n = mysql_num_fields (r);
    const MYSQL_FIELD* fields = mysql_fetch_fields (r);
    std::vector<char> mustNotBeEmpty (n, 0);
    for (unsigned int i = 0; i < n; ++i)
        mustNotBeEmpty[i] = unlisted.contains (juce::String::fromUTF8 (fields[i].org_name)) ? 1 : 0;
    juce::int64 rowNumber = 0;

    // Rows go into INSERT statements of about a megabyte each: one statement for
    // a large table would exceed the largest packet the server accepts, and the
    // backup could never be restored. A row is measured before it is added, so
    // a long one goes into a statement of its own instead of swelling another.
    const auto insertHead = "INSERT INTO " + name + " VALUES ";
    const auto headBytes = (juce::int64) insertHead.getNumBytesAsUTF8();
    const auto statementBytes = juce::jmin ((juce::int64) 1 << 20, largestStatement);
    juce::int64 inStatement = 0; // bytes of the statement being written, 0 before its first row
    while (MYSQL_ROW row = mysql_fetch_row (r))
    {
        const unsigned long* lengths = mysql_fetch_lengths (r);
        ++rowNumber;
        if (!unlisted.isEmpty())
            for (unsigned int i = 0; i < n; ++i)
                if (mustNotBeEmpty[i] != 0 && row[i] != nullptr && lengths[i] == 0)
                {
                    const auto where = DatabaseDump::quotedName (t) + ", " + juce::String (rowNumber) + ", "
                                       + DatabaseDump::quotedName (juce::String::fromUTF8 (fields[i].org_name))
                                       + " = ''";
                    fail ("a row holds a value its column does not list, which a restore refuses: " + where);
                    problem = TRANS ("Backup_Error_ValueNotListed") + " " + where;
                    break;
                }
        if (!ok)
            break;
        rowText.reset();
        rowText << "(";
        for (unsigned int i = 0; i < n; ++i)
        {
            if (i > 0)
                rowText << ",";
            appendValue (m, rowText, fields[i], row[i], lengths[i], scratch, scratchSize);
        }
        rowText << ")";
        const auto rowBytes = (juce::int64) rowText.getDataSize();

        if (headBytes + rowBytes + 1 > largestStatement)
        {
            fail ("a row of " + t + " is larger than the server accepts in one statement (" + juce::String (rowBytes)
                  + " bytes, max_allowed_packet " + juce::String (largestStatement)
                  + "); the backup could not be restored");
            break;
        }
        if (inStatement > 0 && inStatement + 1 + rowBytes + 1 > statementBytes)
        {
            out << ";" << eol;
            inStatement = 0;
        }

        if (inStatement == 0)
        {
            out << insertHead;
            inStatement = headBytes;
        }
        else
        {
            out << ",";
            ++inStatement;
        }
        out.write (rowText.getData(), rowText.getDataSize());
        inStatement += rowBytes;
        if (out.getDataSize() > (4 << 20))
        {
            flush();
            if (writeFailed)
                break;
        }
    }
    if (ok && mysql_errno (m) != 0)
        fail ("reading the rows of " + t + " stopped: " + juce::String::fromUTF8 (mysql_error (m)));
    mysql_free_result (r);
    if (inStatement > 0)
        out << ";" << eol;

    line ("/*!40000 ALTER TABLE " + name + " ENABLE KEYS */;");
    line ("UNLOCK TABLES;");
    flush();
}

void DumpWriter::writeFoot (const juce::String& completed)
{
    for (auto* s : {"/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;", "", "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;",
                    "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;",
                    "/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;",
                    "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;",
                    "/*!40101 SET CHARACTER_SET_RESULTS=@OLD_CHARACTER_SET_RESULTS */;",
                    "/*!40101 SET COLLATION_CONNECTION=@OLD_COLLATION_CONNECTION */;",
                    "/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;", ""})
        line (s);
    line ("-- Dump completed on " + completed);
    flush();
}

//==============================================================================
void DumpWriter::line (const juce::String& text)
{
    out << text << eol;
}

// A failed write (a full disk) ends the backup: nothing more is written or
// reported, and the rows still to come are not read into memory for it.
void DumpWriter::flush()
{
    if (out.getDataSize() > 0 && !writeFailed)
    {
        if (!file->write (out.getData(), out.getDataSize()))
        {
            writeFailed = true;
            fail ("cannot write " + file->getPartial().getFullPathName() + ": " + juce::String (std::strerror (errno)));
        }
    }
    out.reset();
}

void DumpWriter::fail (const juce::String& why)
{
    MostrelLog::write (dumpTag, "ERROR: " + why);
    ok = false;
}
