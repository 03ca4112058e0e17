/*
 * Turns the configured database into a text file of SQL statements and loads such a file back. A
 * backup lists, checks and read-locks the tables over one raw MySQL connection, then passes
 * definitions and rows through a memory buffer into a partial file that gets the target's name
 * only after success. A restore reads raw blocks, rebuilds statements from lines, sends them over
 * a connection of its own and exchanges tables by renaming. The two directions share a format: the
 * header line, the completion line, escaped line breaks inside values and a semicolon at the end
 * of a statement's last line. In both, one ok flag gates the later steps, while unlocking or
 * dropping the scratch database still happens after a failure.
 */
#include "DatabaseDump.h"
#include "Dialogs.h"
#include "MostrelLog.h"
#include "SQLtoXml.h"
#include "SettingsStore.h"

#include <mysql.h>

namespace
{
    // Line ending of everything written to the dump. LineReader takes the pair as one ending, so
    // it adds no empty lines on the way back.
    const char* const eol = "\r\n";

    juce::String quoted (const juce::String& name)
    {
        // Adds the quotes without looking inside the name, so database and table names must have
        // passed isSafeName first.
        return "`" + name + "`";
    }

    // Names taken from the server are put in backticks; one that holds a backtick
    // could end the quoting, so it is refused rather than written.
    bool isSafeName (const juce::String& name)
    {
        return name.isNotEmpty() && !name.containsChar ('`');
    }

    /** A statement on the raw connection, failing the dump when the server refuses it. */
    bool run (MYSQL* m, const juce::String& sql, const char* tag)
    {
        // The length is counted in UTF-8 bytes, not characters: a name with one "č" is a byte
        // longer than it looks, and a character count would cut the end off the statement.
        if (mysql_real_query (m, sql.toRawUTF8(), (unsigned long) sql.getNumBytesAsUTF8()) != 0)
        {
            MostrelLog::write (tag, "ERROR: " + sql + " refused: " + juce::String::fromUTF8 (mysql_error (m)));
            return false;
        }
        return true;
    }

    /** The whole result of a query, or null after logging. */
    MYSQL_RES* query (MYSQL* m, const juce::String& sql, const char* tag)
    {
        if (!run (m, sql, tag))
            return nullptr;
        // Fetches the complete result to the client, so the connection is free for the next
        // statement while the rows are still being read. The caller owns the result and must free
        // it. Table rows do not go through here, since a large table would have to fit in memory.
        MYSQL_RES* r = mysql_store_result (m);
        if (r == nullptr)
            MostrelLog::write (tag, "ERROR: no result for " + sql);
        return r;
    }

    // Separates raw bytes from readable values. The character set number alone does not decide it,
    // because the server reports the same number for dates and times, which arrive as readable
    // text; they reach the default case and are written as quoted text.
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

    // Writes one column value as an SQL literal. The order of the cases matters: null is tested
    // before the length, and an empty value before the binary case, because "0x" without digits is
    // not a usable literal. The scratch buffer belongs to the caller and is reused from value to
    // value.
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
            // Non-finite numbers have no SQL literal and become NULL. Other numbers are copied
            // digit for digit as the server sent them, so 0.75 stays 0.75 and nothing is rounded
            // by a conversion through double.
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
                // The unsigned type keeps bytes above 127 from giving a negative index into the
                // digits. The byte 175 gives 175 >> 4 = 10 and 175 & 15 = 15, written as "AF".
                const auto b = (unsigned char) value[i];
                out << hex[b >> 4] << hex[b & 15];
            }
            return;
        }

        // Worst case for escaping: every byte gets a backslash, and a terminating zero follows. A
        // text of 5 bytes needs room for 11. The buffer only grows, so a long run of short values
        // costs no further allocation.
        const size_t needed = 2 * (size_t) length + 1;
        if (needed > scratchSize)
        {
            scratch.realloc (needed);
            scratchSize = needed;
        }
        // Escaping also turns line feeds, carriage returns and zero bytes into backslash
        // sequences. A row therefore stays on one physical line, which the restore needs because
        // it splits the file at exactly those bytes.
        const auto escaped = mysql_real_escape_string (m, scratch.get(), value, length);
        out << "'";
        out.write (scratch.get(), escaped);
        out << "'";
    }

    juce::String buildDate()
    {
        // The day this source was compiled, not the day of the backup; the latter stands in the
        // completion line.
        return juce::String (__DATE__);
    }

    /** Reads a file line by line as raw bytes, in large blocks; a line ends at a
        line feed, a carriage return, both, or a zero byte. */
    class LineReader
    {
    public:
        explicit LineReader (const juce::File& f) : in (f) {}

        bool openedOk() const { return in.openedOk(); }

        // Collects one line without its ending. A line longer than the rest of the block is
        // appended piece by piece while further blocks are loaded, so an INSERT line of more than
        // a megabyte still comes back whole.
        bool next (std::string& line)
        {
            line.clear();
            for (;;)
            {
                // An index at or past the end means that the block is used up. fill() sets it back
                // to 0, so the pointers into the buffer are taken only afterwards.
                if (pos >= buffer.size())
                {
                    if (!fill())
                        return !line.empty() || pendingLine;
                }
                const char* start = buffer.data() + pos;
                const char* end = buffer.data() + buffer.size();
                const char* p = start;
                while (p < end && *p != '\n' && *p != '\r' && *p != 0)
                    ++p;
                line.append (start, (size_t) (p - start));
                pendingLine = true;
                if (p == end)
                {
                    pos = buffer.size();
                    continue;
                }
                const char ending = *p;
                pos = (size_t) (p - buffer.data()) + 1;
                if (ending == '\r')
                {
                    // A carriage return can be the last byte of a block with its line feed first
                    // in the next. Without loading that block here, the pair would count as two
                    // endings and shift the line numbers in the log.
                    if (pos >= buffer.size())
                        fill();
                    if (pos < buffer.size() && buffer[pos] == '\n')
                        ++pos;
                }
                pendingLine = false;
                return true;
            }
        }

    private:
        // Replaces the block, so it may be called only when every byte of the old one has been
        // consumed. At the end of the file or on a read error the buffer is left empty and the
        // result is false.
        bool fill()
        {
            buffer.resize (1 << 20);
            const auto n = in.read (buffer.data(), (int) buffer.size());
            buffer.resize (n > 0 ? (size_t) n : 0);
            pos = 0;
            return n > 0;
        }

        juce::FileInputStream in;
        std::string buffer;
        // Index of the first byte in the buffer that has not been read yet.
        size_t pos = 0;
        bool pendingLine = false;
    };

    // Takes the length from the server instead of searching for a terminating zero.
    juce::String fromServer (const char* bytes, unsigned long length)
    {
        return juce::String::fromUTF8 (bytes, (int) length);
    }
} // namespace

juce::String DatabaseDump::completionTime (const juce::Time& t)
{
    // Minutes and seconds get two digits but the hour does not: five past nine and three seconds
    // gives "9:05:03".
    return juce::String (t.getDayOfMonth()) + " " + MostrelLog::monthName (t.getMonth()) + " "
           + juce::String (t.getYear()) + " " + juce::String (t.getHours()) + ":"
           + juce::String (t.getMinutes()).paddedLeft ('0', 2) + ":"
           + juce::String (t.getSeconds()).paddedLeft ('0', 2);
}

bool DatabaseDump::write (MYSQL* m, const juce::File& target)
{
    constexpr const char* tag = "MySQLtoXml::backupToFile";
    if (m == nullptr)
        return false;

    auto& settings = SettingsStore::current();
    const auto dbName = settings.getValue ("dbname");
    // The name is put between backticks in several statements and in the file itself, so it is
    // checked before anything is created on disk.
    if (!isSafeName (dbName))
    {
        MostrelLog::write (tag, "ERROR: no usable database name to dump");
        return false;
    }

    MostrelLog::write (tag, "filetocreate:" + target.getFullPathName());

    // Written beside the target and moved over it only when complete, so a failed
    // backup never destroys the previous one.
    const auto partial = target.getSiblingFile (target.getFileName() + ".partial");
    partial.deleteFile();
    auto file = std::make_unique<juce::FileOutputStream> (partial, 1 << 20);
    if (!file->openedOk())
    {
        MostrelLog::write (tag, "ERROR: cannot create " + partial.getFullPathName());
        return false;
    }

    bool ok = true;
    // Logs and marks the dump as failed without leaving the function. Later steps test the flag,
    // and control still reaches the end, where the tables are unlocked and the partial file is
    // removed.
    auto fail = [&] (const juce::String& why)
    {
        MostrelLog::write (tag, "ERROR: " + why);
        ok = false;
    };

    juce::MemoryOutputStream out;
    auto line = [&out] (const juce::String& text) { out << text << eol; };
    // Hands the collected text to the file and empties the memory buffer even if the write failed;
    // the failure stays recorded in ok.
    auto flush = [&]
    {
        if (out.getDataSize() > 0)
        {
            if (!file->write (out.getData(), out.getDataSize()))
                fail ("cannot write " + partial.getFullPathName());
            out.reset();
        }
    };

    // checkDumpFile recognises a dump by the beginning of this line, so it must stay the first one
    // and keep its opening words.
    line ("-- Mostrel dump " + buildDate() + "  Distrib " + juce::String ((juce::int64) mysql_get_server_version (m))
          + ", for " + juce::SystemStats::getOperatingSystemName() + " (" + juce::SystemStats::getCpuVendor()
          + " - x86_64)");
    line ("--");
    line ("-- Host: " + settings.getValue ("dbhost") + "    Database: " + dbName);
    line ("-- ------------------------------------------------------");
    line ("-- Server version\t" + juce::String::fromUTF8 (mysql_get_server_info (m)));
    line ({});
    // These lines save the session's settings in @OLD_ variables before changing them. The closing
    // lines of the dump put them back from the same variables, so the two lists must be changed
    // together.
    for (auto* s : {"/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;",
                    "/*!40101 SET @OLD_CHARACTER_SET_RESULTS=@@CHARACTER_SET_RESULTS */;",
                    "/*!40101 SET @OLD_COLLATION_CONNECTION=@@COLLATION_CONNECTION */;", "/*!40101 SET NAMES utf8 */;",
                    "/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;", "/*!40103 SET TIME_ZONE='+00:00' */;",
                    "/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;",
                    "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;",
                    "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;",
                    "/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;"})
        line (s);

    // The listing and status queries below name no database and work on the selected one.
    if (mysql_select_db (m, dbName.toRawUTF8()) != 0)
        fail ("cannot select " + dbName);

    line ({});
    line ("--");
    line ("-- Current Database: " + quoted (dbName));
    line ("--");
    line ({});
    if (ok)
    {
        // A refusal here does not fail the dump: the other branch writes a plain CREATE DATABASE
        // line instead. The restore skips either form, because it chooses the database itself.
        if (auto* r = query (m, "SHOW CREATE DATABASE IF NOT EXISTS " + quoted (dbName), tag))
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
            MostrelLog::write (tag, "old server version");
            line ({});
            line ("CREATE DATABASE /*!32312 IF NOT EXISTS*/ " + quoted (dbName) + ";");
        }
    }
    line ({});
    line ("USE " + quoted (dbName) + ";");

    juce::StringArray tables;
    if (ok)
    {
        MostrelLog::write (tag, "locking tables");
        if (auto* r = query (m, "SHOW TABLES", tag))
        {
            while (MYSQL_ROW row = mysql_fetch_row (r))
                tables.add (fromServer (row[0], mysql_fetch_lengths (r)[0]));
            mysql_free_result (r);
        }
        else
        {
            MostrelLog::write (tag, "problem when listing tables");
            ok = false;
        }
    }

    // Every name is checked before the first lock, so one unusable name stops the dump before any
    // table is read. A table is not silently left out for its name.
    for (auto& t : tables)
        if (!isSafeName (t))
            fail ("table name not dumpable: " + t);

    if (ok && !tables.isEmpty())
    {
        // All tables go into one statement, because a second LOCK TABLES would release the locks
        // of the first. While the locks are held, this connection can read only the tables named
        // here.
        juce::StringArray locks;
        for (auto& t : tables)
            locks.add (quoted (t) + " READ /*!32311 LOCAL */");
        if (!run (m, "LOCK TABLES " + locks.joinIntoString (","), tag))
            fail ("tables could not be locked");
    }

    juce::HeapBlock<char> scratch;
    size_t scratchSize = 0;

    for (int ti = 0; ok && ti < tables.size(); ++ti)
    {
        const auto& t = tables[ti];
        MostrelLog::write (tag, "Dumping table " + quoted (t));

        juce::String engine;
        if (auto* r = query (m, "SHOW TABLE STATUS LIKE '" + MySQLtoXml::escapeString (t) + "'", tag))
        {
            // The second column is the storage engine, and views have none. If no status row comes
            // back, the engine stays empty and the table is treated as an ordinary one with rows.
            if (MYSQL_ROW row = mysql_fetch_row (r))
                engine = row[1] == nullptr ? juce::String ("VIEW") : juce::String::fromUTF8 (row[1]);
            else
                MostrelLog::write (tag, "No status info for table " + quoted (t));
            mysql_free_result (r);
        }
        else
        {
            fail ("no status of " + t);
            break;
        }

        juce::String create;
        bool isView = false;
        // With binary results the server sends the definition without converting its characters.
        // The setting lasts for the session, so it is changed back to utf8 before any rows are
        // read.
        if (!run (m, "SET SQL_QUOTE_SHOW_CREATE=1", tag)
            || !run (m, "SET SESSION character_set_results = 'binary'", tag))
        {
            fail ("session settings refused");
            break;
        }
        if (auto* r = query (m, "SHOW CREATE TABLE " + quoted (t), tag))
        {
            // For a view the server answers the same statement with a first column titled "View",
            // which is how views are told from tables here.
            isView = juce::String (mysql_fetch_field_direct (r, 0)->name) == "View";
            if (MYSQL_ROW row = mysql_fetch_row (r))
                create = fromServer (row[1], mysql_fetch_lengths (r)[1]);
            mysql_free_result (r);
        }
        // The character set is switched back first and the definition tested second, so the
        // session is reset even when no definition arrived.
        if (!run (m, "SET SESSION character_set_results = 'utf8'", tag) || create.isEmpty())
        {
            fail ("no definition of " + t);
            break;
        }
        if (isView)
        {
            // A view's definition and rows could not be read back as a table; leave
            // it out rather than write a file the restore would refuse.
            MostrelLog::write (tag, "WARNING: Views export is not implemented yet. Use mysqldump!");
            continue;
        }

        line ({});
        line ("--");
        line ("-- Table structure for table " + quoted (t));
        line ("--");
        line ({});
        line ("DROP TABLE IF EXISTS " + quoted (t) + ";");
        line ("/*!40101 SET @saved_cs_client     = @@character_set_client */;");
        line ("/*!40101 SET character_set_client = utf8 */;");
        // Existing pairs are reduced to a single line feed before all are expanded; replacing
        // directly would turn "\r\n" into "\r\r\n".
        line (create.replace ("\r\n", "\n").replace ("\n", eol) + ";");
        line ("/*!40101 SET character_set_client = @saved_cs_client */;");

        // Tables of these engines show rows that are stored in other tables, so only their
        // structure is written. Dumping the rows too would insert them a second time on restore.
        if (engine == "MRG_MyISAM" || engine == "MRG_ISAM" || engine == "FEDERATED")
            continue;

        line ({});
        line ("--");
        line ("-- Dumping data for table " + quoted (t));
        line ("--");
        line ({});
        line ("LOCK TABLES " + quoted (t) + " WRITE;");
        line ("/*!40000 ALTER TABLE " + quoted (t) + " DISABLE KEYS */;");
        flush();

        if (!run (m, "SELECT /*!40001 SQL_NO_CACHE */ * FROM " + quoted (t), tag))
        {
            fail ("rows of " + t + " could not be read");
            break;
        }
        // Streams the rows from the server instead of holding the table in memory. Until the last
        // row is fetched and the result freed, no other statement can be sent on this connection;
        // the escaping in appendValue uses the connection without sending anything.
        MYSQL_RES* r = mysql_use_result (m);
        if (r == nullptr)
        {
            fail ("rows of " + t + " could not be read");
            break;
        }
        const unsigned int n = mysql_num_fields (r);
        const MYSQL_FIELD* fields = mysql_fetch_fields (r);
        // Rows go into INSERT statements of about a megabyte each: one statement for
        // a large table would exceed the largest packet the server accepts, and the
        // backup could never be restored.
        constexpr size_t statementBytes = 1 << 20;
        // Holds the opening bracket of the first row, while later rows begin with ",(". Two rows
        // give INSERT INTO `t` VALUES (1,'a'),(2,'b'); as one line.
        const auto insertHead = "INSERT INTO " + quoted (t) + " VALUES (";
        bool first = true;
        size_t inStatement = 0;
        while (MYSQL_ROW row = mysql_fetch_row (r))
        {
            const unsigned long* lengths = mysql_fetch_lengths (r);
            // The size is tested before a row is added, so a statement can pass the limit by its
            // last row. A row is not split, and a new statement is begun only when a row is there
            // to fill it.
            if (!first && inStatement > statementBytes)
            {
                out << ";" << eol;
                first = true;
                inStatement = 0;
            }
            const auto before = out.getDataSize();
            out << (first ? insertHead : juce::String (",("));
            first = false;
            for (unsigned int i = 0; i < n; ++i)
            {
                if (i > 0)
                    out << ",";
                appendValue (m, out, fields[i], row[i], lengths[i], scratch, scratchSize);
            }
            out << ")";
            // Counted before the flush below, which resets the buffer size. The statement's length
            // is thus kept apart from the buffer, and a flush may fall in the middle of a
            // statement.
            inStatement += out.getDataSize() - before;
            if (out.getDataSize() > (4 << 20))
                flush();
        }
        // A null row means either the end of the table or a broken read, and only the error number
        // tells them apart. Without this test a lost connection would pass for a complete table.
        if (mysql_errno (m) != 0)
            fail ("reading the rows of " + t + " stopped: " + juce::String::fromUTF8 (mysql_error (m)));
        mysql_free_result (r);
        // An empty table has written no INSERT, and a semicolon alone would be an empty statement
        // in the file.
        if (!first)
            out << ";" << eol;

        line ("/*!40000 ALTER TABLE " + quoted (t) + " ENABLE KEYS */;");
        line ("UNLOCK TABLES;");
        flush();
    }

    const auto done = completionTime (juce::Time::getCurrentTime());
    for (auto* s : {"/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;", "", "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;",
                    "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;",
                    "/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;",
                    "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;",
                    "/*!40101 SET CHARACTER_SET_RESULTS=@OLD_CHARACTER_SET_RESULTS */;",
                    "/*!40101 SET COLLATION_CONNECTION=@OLD_COLLATION_CONNECTION */;",
                    "/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;", ""})
        line (s);
    // Must remain the last line that is not blank, as checkDumpFile takes it for the sign of a
    // complete file. It is written after a failure too, but then the partial file is deleted
    // below.
    line ("-- Dump completed on " + done);
    flush();

    run (m, "UNLOCK TABLES", tag);

    // Buffered bytes may meet a full disk only now, so the status is read after this flush. The
    // stream is then closed before the move, since Windows does not rename a file that is still
    // open for writing.
    file->flush();
    if (file->getStatus().failed())
        fail ("cannot write " + partial.getFullPathName());
    file.reset();

    if (ok && !partial.moveFileTo (target))
        fail ("cannot store the backup as " + target.getFullPathName());
    if (!ok)
    {
        partial.deleteFile();
        return false;
    }

    MostrelLog::write (tag, "backup done on " + done);
    return true;
}

// Looks only at the first line with text and at the end of the file; the statements between are
// not examined. The result is a text key that is not yet translated.
juce::String DatabaseDump::checkDumpFile (const juce::File& source)
{
    if (!source.existsAsFile())
        return NEEDS_TRANS ("Restore_Error_NoFile");

    juce::FileInputStream in (source);
    if (!in.openedOk())
        return NEEDS_TRANS ("Restore_Error_Unreadable");

    juce::String firstLine;
    while (!in.isExhausted() && firstLine.isEmpty())
        firstLine = in.readNextLine().trim();

    if (!(firstLine.startsWith ("-- Mostrel dump") || firstLine.startsWith ("-- MySQL dump")
          || firstLine.startsWith ("-- MariaDB dump") || firstLine.startsWith ("/*M!999999")))
        return NEEDS_TRANS ("Restore_Error_NotADump");

    // A complete dump ends with its completion line; anything cut short does not.
    const auto size = source.getSize();
    // Only the last 4096 bytes are read: a file of 10000 bytes is read from 5904, one of 300 from
    // 0. Starting in the middle of a line does no harm, because only the last line with text is
    // compared.
    in.setPosition (juce::jmax ((juce::int64) 0, size - 4096));
    juce::StringArray tail;
    tail.addLines (in.readEntireStreamAsString());
    tail.removeEmptyStrings();
    if (tail.isEmpty() || !tail[tail.size() - 1].trim().startsWith ("-- Dump completed"))
        return NEEDS_TRANS ("Restore_Error_Incomplete");

    return {};
}

bool DatabaseDump::askToRestore (const juce::File& source, juce::Component* over)
{
    const auto dbName = SettingsStore::current().getValue ("dbname");
    // Only the answer 1 counts as consent; any other result leaves the database alone.
    return askYesNoCancel (2, TRANS ("Database restore"),
                           TRANS ("Restore_Confirm") + " " + dbName + "\n" + source.getFullPathName(), over)
           == 1;
}

bool DatabaseDump::restore (const juce::File& source)
{
    constexpr const char* tag = "MySQLtoXml::restoreFromFile";
    MostrelLog::write (tag, "tukaj");

    const auto dbName = SettingsStore::current().getValue ("dbname");
    if (!isSafeName (dbName))
    {
        MostrelLog::write (tag, "ERROR: no usable database name to restore into");
        return false;
    }

    MostrelLog::write (tag, "filetoload: " + source.getFullPathName());
    // Checked before the connection is opened, so an unsuitable file costs no contact with the
    // server.
    const auto problem = checkDumpFile (source);
    if (problem.isNotEmpty())
    {
        MostrelLog::write (tag, "ERROR: " + problem + ", nothing was changed");
        return false;
    }

    SQLtoXml db;
    MostrelLog::write (tag, "imamo objekt");
    if (!db.connect (true))
    {
        MostrelLog::write (tag, "ERROR: no connection, nothing was changed");
        return false;
    }
    MostrelLog::write (tag, "connected");

    // Everything is loaded into a scratch database first; the configured one is
    // touched only when the whole file went in.
    const auto scratch = dbName + "_restore";
    const auto previous = dbName + "_previous";
    auto send = [&db] (const juce::String& sql) { return db.sqlQueryNA (sql, false); };

    // USE directs the file's statements, which name tables without a database, into the scratch
    // one. Foreign key checks are off because tables arrive in file order and one may refer to
    // another that is created later. The first refused statement stops the chain.
    bool ok = send ("DROP DATABASE IF EXISTS " + quoted (scratch))
              && send ("CREATE DATABASE " + quoted (scratch) + " DEFAULT CHARACTER SET utf8")
              && send ("USE " + quoted (scratch)) && send ("SET FOREIGN_KEY_CHECKS=0;");

    LineReader in (source);
    juce::String collected;
    bool collecting = false;
    int statements = 0, lineNumber = 0;
    std::string bytes;

    while (ok && in.next (bytes))
    {
        ++lineNumber;
        // Bytes that are not UTF-8 text (binary columns written raw by another dump
        // tool) would be changed on the way to the server: refuse rather than corrupt.
        if (!juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
        {
            MostrelLog::write (tag, "ERROR: line " + juce::String (lineNumber)
                                        + " is not UTF-8 text; binary columns must be dumped as hex");
            ok = false;
            break;
        }

        const auto trimmed = juce::String::fromUTF8 (bytes.data(), (int) bytes.size()).trim();
        if (trimmed.isEmpty())
            continue;
        if (!collecting && (trimmed.startsWith ("--") || trimmed.startsWith ("/*")))
            continue;

        // A statement ends where a line ends with a semicolon; one inside a line does not count,
        // so VALUES (1,'a;b'); stays whole. This relies on line breaks within values being
        // escaped.
        if (trimmed.endsWithChar (';'))
        {
            const auto statement = collected.isEmpty() ? trimmed : collected + "\n" + trimmed;
            collected.clear();
            collecting = false;

            // The file's own database is never used: its rows go into the configured one.
            const auto upper = statement.substring (0, 20).toUpperCase();
            if (upper.startsWith ("CREATE DATABASE") || upper.startsWith ("USE "))
                continue;

            ++statements;
            if (!send (statement))
            {
                MostrelLog::write (tag, "ERROR: statement " + juce::String (statements)
                                            + " of the file was refused: " + db.getLastError());
                ok = false;
            }
        }
        else
        {
            // Joined with a line break, so that words at the ends of two lines stay apart.
            collected = collected.isEmpty() ? trimmed : collected + "\n" + trimmed;
            collecting = true;
        }
    }

    // When the last statement has no semicolon, the completion line is collected as part of it.
    // checkDumpFile accepts such a file, so the gap shows only here.
    if (ok && collecting)
    {
        MostrelLog::write (tag, "ERROR: the file ends inside a statement");
        ok = false;
    }

    juce::StringArray restored;
    if (ok)
    {
        // Asks the server which tables exist in the scratch database instead of gathering names
        // from the file, so the list holds what was really created.
        auto tables = db.sqlFetch ("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '"
                                   + MySQLtoXml::escapeString (scratch) + "'");
        ok = tables != nullptr;
        if (ok)
            if (auto* rows = tables->getChildByName ("DATA"))
                for (auto* row : rows->getChildIterator())
                    restored.add (row->getStringAttribute (row->getAttributeName (0)));
    }

    if (ok)
    {
        // The configured database's tables are moved aside, the restored ones moved in,
        // and the old ones dropped only after that succeeded.
        auto current = db.sqlFetch ("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '"
                                    + MySQLtoXml::escapeString (dbName) + "'");
        juce::StringArray existing;
        if (current != nullptr)
            if (auto* rows = current->getChildByName ("DATA"))
                for (auto* row : rows->getChildIterator())
                    existing.add (row->getStringAttribute (row->getAttributeName (0)));

        // RENAME TABLE can move a table between databases without copying rows. With a database
        // "klet" the pairs read `klet`.`sorta` TO `klet_previous`.`sorta` and
        // `klet_restore`.`sorta` TO `klet`.`sorta`.
        juce::StringArray aside, in2;
        for (auto& t : existing)
            aside.add (quoted (dbName) + "." + quoted (t) + " TO " + quoted (previous) + "." + quoted (t));
        for (auto& t : restored)
            in2.add (quoted (scratch) + "." + quoted (t) + " TO " + quoted (dbName) + "." + quoted (t));

        ok = send ("CREATE DATABASE IF NOT EXISTS " + quoted (dbName) + " DEFAULT CHARACTER SET utf8")
             && send ("DROP DATABASE IF EXISTS " + quoted (previous)) && send ("CREATE DATABASE " + quoted (previous));
        // Without any pair the statement would be a syntax error, so an empty list is skipped and
        // counts as success.
        if (ok && !aside.isEmpty())
            ok = send ("RENAME TABLE " + aside.joinIntoString (", "));
        if (ok && !in2.isEmpty() && !send ("RENAME TABLE " + in2.joinIntoString (", ")))
        {
            ok = false;
            // The old tables have already left the configured database at this point, so they are
            // renamed back. If that is refused too, they remain in the previous database, which is
            // not dropped because ok is false.
            juce::StringArray back;
            for (auto& t : existing)
                back.add (quoted (previous) + "." + quoted (t) + " TO " + quoted (dbName) + "." + quoted (t));
            if (!back.isEmpty() && !send ("RENAME TABLE " + back.joinIntoString (", ")))
                MostrelLog::write (tag, "ERROR: the previous tables are kept in " + previous);
        }
        if (ok)
            send ("DROP DATABASE IF EXISTS " + quoted (previous));
    }

    // Runs after success and failure alike. After a successful exchange the scratch database has
    // no tables left, and after a failed load it holds only the unfinished copy. The outcome of
    // these two statements does not change the result.
    send ("DROP DATABASE IF EXISTS " + quoted (scratch));
    send ("SET FOREIGN_KEY_CHECKS=1;");

    MostrelLog::write (tag, ok ? "restore done, statements: " + juce::String (statements)
                               : juce::String ("ERROR: restore failed, the database was left as it was"));
    return ok;
}

// The data object's own entry points; they live here beside the dump they run.
bool MySQLtoXml::backupToFile (const juce::String& path)
{
    // The raw handle is taken only after the connection has been checked, and the dump then runs
    // on this object's own connection.
    if (!checkconnection())
        return false;
    return DatabaseDump::write (getConnection(), juce::File (path));
}

bool MySQLtoXml::restoreFromFile (const juce::String& path)
{
    // Does not use this object's connection: the restore opens a separate one, so its USE and
    // session settings do not carry over to this object.
    return DatabaseDump::restore (juce::File (path));
}
