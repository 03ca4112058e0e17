#include "DumpStatementCheckParts.h"

// The CREATE TABLE a restore takes: its columns and their types and
// attributes, its keys, and its table options.

using namespace DumpStatementCheckParts;

namespace
{
    /** A CREATE TABLE as a dump writes one for this schema: plain names, the
        column types, attributes, keys and table options of a list, defaults that
        are literals (or the current time). Anything else, however harmless it
        may be, fails: a table's data elsewhere on the server's disk (DATA or
        INDEX DIRECTORY), another server's table (CONNECTION), other tables
        (UNION), partitions, engines of their own, expressions. */
    class TableGrammar
    {
    public:
        explicit TableGrammar (const Tokens& tokens) : t (tokens) {}

        bool read()
        {
            i = 2;
            if (word ("IF") && !(word ("NOT") && word ("EXISTS")))
                return false;
            if (!name (&table) || !symbol ('('))
                return false;
            do
                if (!definition())
                    return false;
            while (symbol (','));
            if (!symbol (')'))
                return false;
            while (i < t.size())
            {
                symbol (',');
                if (!tableOption())
                    return false;
            }
            return true;
        }

        std::string table;
        std::vector<std::string> references;

    private:
        bool word (const char* w)
        {
            if (!t.is (i, w))
                return false;
            ++i;
            return true;
        }

        bool anyWord (std::initializer_list<const char*> words)
        {
            for (auto* w : words)
                if (word (w))
                    return true;
            return false;
        }

        bool symbol (char c)
        {
            if (!t.isSymbol (i, c))
                return false;
            ++i;
            return true;
        }

        bool name (std::string* out = nullptr)
        {
            if (!t.isPlainName (i))
                return false;
            if (out != nullptr)
                *out = std::string (t.bareAt (i));
            ++i;
            return true;
        }

        bool number()
        {
            if (!t.isUnsigned (i))
                return false;
            ++i;
            return true;
        }

        bool text()
        {
            if (i >= t.size() || t.kindOf (i) != Kind::text)
                return false;
            while (i < t.size() && t.kindOf (i) == Kind::text)
                ++i;
            return true;
        }

        bool names()
        {
            if (!symbol ('('))
                return false;
            do
                if (!name())
                    return false;
            while (symbol (','));
            return symbol (')');
        }

        bool definition()
        {
            if (word ("CONSTRAINT"))
            {
                if (!t.is (i, "PRIMARY") && !t.is (i, "UNIQUE") && !t.is (i, "FOREIGN") && !name())
                    return false;
                if (word ("PRIMARY"))
                    return word ("KEY") && index();
                if (word ("UNIQUE"))
                    return uniqueKey();
                return word ("FOREIGN") && foreignKey(); // a CHECK holds an expression
            }
            if (word ("PRIMARY"))
                return word ("KEY") && index();
            if (word ("UNIQUE"))
                return uniqueKey();
            if (word ("FOREIGN"))
                return foreignKey();
            if (anyWord ({"KEY", "INDEX"}))
                return (t.isSymbol (i, '(') || t.is (i, "USING") || name()) && index();
            if (anyWord ({"FULLTEXT", "SPATIAL"}))
            {
                anyWord ({"KEY", "INDEX"});
                return (t.isSymbol (i, '(') || name()) && index();
            }
            return column();
        }

        bool uniqueKey()
        {
            anyWord ({"KEY", "INDEX"});
            return (t.isSymbol (i, '(') || t.is (i, "USING") || name()) && index();
        }

        bool index()
        {
            if (word ("USING") && !anyWord ({"BTREE", "HASH"}))
                return false;
            if (!keyParts())
                return false;
            for (;;)
            {
                if (word ("USING"))
                {
                    if (!anyWord ({"BTREE", "HASH"}))
                        return false;
                }
                else if (word ("COMMENT"))
                {
                    if (!text())
                        return false;
                }
                else if (word ("KEY_BLOCK_SIZE"))
                {
                    symbol ('=');
                    if (!number())
                        return false;
                }
                else if (word ("NOT"))
                {
                    if (!word ("IGNORED"))
                        return false;
                }
                else if (!anyWord ({"INVISIBLE", "VISIBLE", "IGNORED"}))
                {
                    return true;
                }
            }
        }

        bool keyParts()
        {
            if (!symbol ('('))
                return false;
            do
            {
                if (!name())
                    return false;
                if (symbol ('(') && !(number() && symbol (')')))
                    return false;
                anyWord ({"ASC", "DESC"});
            } while (symbol (','));
            return symbol (')');
        }

        bool foreignKey()
        {
            if (!word ("KEY") || (!t.isSymbol (i, '(') && !name()) || !names() || !word ("REFERENCES"))
                return false;
            std::string target;
            if (!name (&target) || !names())
                return false;
            references.push_back (target);
            if (word ("MATCH") && !anyWord ({"FULL", "PARTIAL", "SIMPLE"}))
                return false;
            while (word ("ON"))
            {
                if (!anyWord ({"DELETE", "UPDATE"}))
                    return false;
                if (anyWord ({"RESTRICT", "CASCADE"}) || (word ("SET") && anyWord ({"NULL", "DEFAULT"}))
                    || (word ("NO") && word ("ACTION")))
                    continue;
                return false;
            }
            return true;
        }

        bool column()
        {
            if (!name() || !columnType())
                return false;
            for (;;)
            {
                if (anyWord ({"UNSIGNED", "SIGNED", "ZEROFILL", "AUTO_INCREMENT", "NULL", "INVISIBLE", "KEY"}))
                    continue;
                if (word ("NOT"))
                {
                    if (!word ("NULL"))
                        return false;
                }
                else if (word ("CHARACTER"))
                {
                    if (!word ("SET") || !name())
                        return false;
                }
                else if (anyWord ({"CHARSET", "COLLATE"}))
                {
                    if (!name())
                        return false;
                }
                else if (word ("DEFAULT"))
                {
                    if (const auto end = t.literalEnd (i))
                        i = end;
                    else if (!currentTime())
                        return false;
                }
                else if (word ("ON"))
                {
                    if (!word ("UPDATE") || !currentTime())
                        return false;
                }
                else if (word ("PRIMARY"))
                {
                    if (!word ("KEY"))
                        return false;
                }
                else if (word ("UNIQUE"))
                {
                    word ("KEY");
                }
                else if (word ("COMMENT"))
                {
                    if (!text())
                        return false;
                }
                else
                {
                    return t.isSymbol (i, ',') || t.isSymbol (i, ')');
                }
            }
        }

        bool currentTime()
        {
            if (!anyWord ({"CURRENT_TIMESTAMP", "NOW", "LOCALTIMESTAMP", "LOCALTIME"}))
                return false;
            if (symbol ('('))
            {
                number();
                return symbol (')');
            }
            return true;
        }

        bool columnType()
        {
            if (anyWord ({"ENUM", "SET"}))
            {
                if (!symbol ('('))
                    return false;
                do
                {
                    if (i >= t.size() || t.kindOf (i) != Kind::text)
                        return false;
                    ++i;
                } while (symbol (','));
                return symbol (')');
            }
            if (anyWord ({"BOOL", "BOOLEAN", "TINYTEXT", "MEDIUMTEXT", "LONGTEXT", "TINYBLOB", "MEDIUMBLOB", "LONGBLOB",
                          "DATE"}))
                return true;
            if (word ("DOUBLE"))
                word ("PRECISION");
            else if (!anyWord ({"TINYINT",   "SMALLINT", "MEDIUMINT", "INT",  "INTEGER",  "BIGINT",    "DECIMAL",
                                "NUMERIC",   "FLOAT",    "REAL",      "BIT",  "CHAR",     "VARCHAR",   "BINARY",
                                "VARBINARY", "TEXT",     "BLOB",      "TIME", "DATETIME", "TIMESTAMP", "YEAR"}))
                return false;
            if (symbol ('('))
                return number() && (!symbol (',') || number()) && symbol (')');
            return true;
        }

        bool tableOption()
        {
            word ("DEFAULT");
            if (word ("ENGINE"))
            {
                symbol ('=');
                return anyWord ({"INNODB", "MYISAM", "ARIA"});
            }
            if (word ("CHARACTER"))
            {
                if (!word ("SET"))
                    return false;
                symbol ('=');
                return name();
            }
            if (anyWord ({"CHARSET", "COLLATE"}))
            {
                symbol ('=');
                return name();
            }
            if (word ("COMMENT"))
            {
                symbol ('=');
                return text();
            }
            if (word ("ROW_FORMAT"))
            {
                symbol ('=');
                return anyWord ({"DEFAULT", "DYNAMIC", "FIXED", "COMPRESSED", "REDUNDANT", "COMPACT", "PAGE"});
            }
            if (anyWord ({"AUTO_INCREMENT", "KEY_BLOCK_SIZE", "AVG_ROW_LENGTH", "MAX_ROWS", "MIN_ROWS", "CHECKSUM",
                          "TABLE_CHECKSUM", "DELAY_KEY_WRITE", "PAGE_CHECKSUM", "TRANSACTIONAL", "PACK_KEYS",
                          "STATS_PERSISTENT", "STATS_AUTO_RECALC", "STATS_SAMPLE_PAGES"}))
            {
                symbol ('=');
                return number() || word ("DEFAULT");
            }
            return false;
        }

        const Tokens& t;
        size_t i = 0;
    };
} // namespace

bool DumpStatementCheck::isCreateTableOfKnownShape()
{
    const Tokens t{statement, tokens};
    TableGrammar grammar (t);
    if (!grammar.read())
        return false;
    created.insert (grammar.table);
    for (auto& target : grammar.references)
        references.push_back ({target, line});
    return true;
}
