#include "DumpStatementCheckParts.h"

// The literal values a restore takes, and the rows of an INSERT of literals:
// read whole, then decoded as the server decodes them, to be sent as the
// parameters of a prepared statement.

using namespace DumpStatementCheckParts;

bool Tokens::isUnsigned (size_t i) const
{
    if (i >= all.size() || all[i].kind != Kind::number)
        return false;
    for (const char c : textOf (i))
        if (!isDigit ((unsigned char) c))
            return false;
    return true;
}

size_t Tokens::literalEnd (size_t i) const
{
    auto k = i;
    while (isSymbol (k, '-') || isSymbol (k, '+'))
        ++k;
    if (k >= all.size())
        return 0;
    const auto kind = all[k].kind;
    if (kind == Kind::number || kind == Kind::hex || kind == Kind::bits)
        return k + 1;
    if (k != i)
        return 0;
    if (kind == Kind::text)
    {
        while (k < all.size() && all[k].kind == Kind::text)
            ++k;
        return k;
    }
    if (is (k, "NULL") || is (k, "TRUE") || is (k, "FALSE"))
        return k + 1;
    return 0;
}

size_t DumpStatementCheck::valuesAt() const
{
    // INSERT INTO name [(names)] VALUES
    const Tokens t{statement, tokens};
    size_t i = 1;
    if (!t.is (0, "INSERT") || !t.is (i, "INTO") || !t.isPlainName (i + 1))
        return 0;
    i += 2;

    if (t.isSymbol (i, '('))
    {
        for (++i;; i += 2)
        {
            if (!t.isPlainName (i))
                return 0;
            if (t.isSymbol (i + 1, ')'))
                break;
            if (!t.isSymbol (i + 1, ','))
                return 0;
        }
        i += 2;
    }
    return t.is (i, "VALUES") ? i : 0;
}

bool DumpStatementCheck::isInsertOfLiterals() const
{
    const Tokens t{statement, tokens};
    auto i = valuesAt();
    if (i == 0)
        return false;

    // Rows of literals, one after another, and nothing after the last.
    for (++i;; ++i)
    {
        if (!t.isSymbol (i, '('))
            return false;
        ++i;
        if (!t.isSymbol (i, ')'))
            for (;; ++i)
            {
                const auto end = t.literalEnd (i);
                if (end == 0)
                    return false;
                i = end;
                if (t.isSymbol (i, ')'))
                    break;
                if (!t.isSymbol (i, ','))
                    return false;
            }
        ++i;
        if (i == t.size())
            return true;
        if (!t.isSymbol (i, ','))
            return false;
    }
}

namespace
{
    // A quoted text's value as the server takes it from its literal: the
    // backslash forms replaced (but "\%" and "\_" keep their backslash, as in
    // a LIKE pattern), a doubled quote as one.
    void appendUnescaped (std::string& out, std::string_view literal)
    {
        const char quote = literal.front();
        const auto inside = literal.substr (1, literal.size() - 2);
        for (size_t k = 0; k < inside.size(); ++k)
        {
            const char c = inside[k];
            if (c == '\\' && k + 1 < inside.size())
            {
                const char next = inside[++k];
                switch (next)
                {
                    case 'n':
                        out += '\n';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case '0':
                        out += '\0';
                        break;
                    case 'Z':
                        out += '\032';
                        break;
                    case '_':
                    case '%':
                        out += '\\';
                        out += next;
                        break;
                    default:
                        out += next;
                        break;
                }
            }
            else
            {
                out += c;
                if (c == quote)
                    ++k; // the second of a doubled quote
            }
        }
    }

    // A number as dumps write one: "0", or digits without a leading zero, with
    // at most one "-" before and a fraction after; nothing that a column could
    // read otherwise as a text than as a number's value (an exponent, a "+",
    // "007", ".5"), and short enough to be exact as a decimal.
    bool isPlainNumber (std::string_view digits)
    {
        const auto point = digits.find ('.');
        const auto whole = digits.substr (0, point);
        if (whole.empty() || whole.size() > 30 || (whole.size() > 1 && whole[0] == '0'))
            return false;
        for (const char c : whole)
            if (!isDigit ((unsigned char) c))
                return false;
        if (point == std::string_view::npos)
            return true;
        const auto fraction = digits.substr (point + 1);
        if (fraction.empty() || fraction.size() > 30)
            return false;
        for (const char c : fraction)
            if (!isDigit ((unsigned char) c))
                return false;
        return true;
    }

    /** The rows of an INSERT that isInsertOfLiterals() read whole, into Rows:
        here each value is taken as it stands, and only a text, a plain number
        and NULL are taken. */
    class RowDecoder
    {
    public:
        RowDecoder (const Tokens& tokens, DumpStatementCheck::Rows& out) : t (tokens), rows (out) {}

        // From the "(" of the first row; false at a row of another length or a
        // value of another kind.
        bool read (size_t from)
        {
            size_t inRow = 0;
            for (auto i = from; i < t.size(); ++i)
            {
                if (t.isSymbol (i, '('))
                {
                    inRow = 0;
                    continue;
                }
                if (t.isSymbol (i, ','))
                    continue;
                if (t.isSymbol (i, ')'))
                {
                    if (rows.count == 0)
                        rows.columns = inRow;
                    if (inRow == 0 || inRow != rows.columns)
                        return false;
                    ++rows.count;
                    continue;
                }

                const auto end = t.literalEnd (i);
                if (!value (i, end, inRow))
                    return false;
                rows.ends.push_back (rows.bytes.size());
                ++inRow;
                i = end - 1;
            }

            kinds.resize (rows.columns, 0);
            for (const char kind : kinds)
                rows.numeric.push_back (kind == numbers ? 1 : 0);
            return true;
        }

    private:
        // The literal of tokens [i, end), in the column given.
        bool value (size_t i, size_t end, size_t column)
        {
            if (t.is (i, "NULL"))
            {
                rows.nulls.push_back (1);
                return true;
            }
            if (t.kindOf (i) == Kind::text)
            {
                if (!columnHolds (column, texts))
                    return false;
                for (auto k = i; k < end; ++k)
                    appendUnescaped (rows.bytes, t.textOf (k));
                rows.nulls.push_back (0);
                return true;
            }
            if (t.kindOf (end - 1) == Kind::number && (end == i + 1 || (end == i + 2 && t.isSymbol (i, '-')))
                && isPlainNumber (t.textOf (end - 1)) && columnHolds (column, numbers))
            {
                // Zero has no sign, as the server's negation of a zero gives a plain zero.
                const auto digits = t.textOf (end - 1);
                if (end == i + 2 && digits.find_first_not_of ("0.") != std::string_view::npos)
                    rows.bytes += '-';
                rows.bytes.append (digits);
                rows.nulls.push_back (0);
                return true;
            }
            return false; // another number, a hex or bit literal, TRUE or FALSE: the server reads them
        }

        // A column of both texts and numbers keeps the statement as text.
        bool columnHolds (size_t column, char kind)
        {
            if (kinds.size() <= column)
                kinds.resize (column + 1, 0);
            if (kinds[column] != 0 && kinds[column] != kind)
                return false;
            kinds[column] = kind;
            return true;
        }

        static constexpr char texts = 1, numbers = 2;

        const Tokens& t;
        DumpStatementCheck::Rows& rows;
        std::vector<char> kinds; // per column: 0 while it has held nothing but NULL, else texts or numbers
    };
} // namespace

bool DumpStatementCheck::getRows (Rows& rows) const
{
    const Tokens t{statement, tokens};
    const auto values = valuesAt();
    if (values == 0)
        return false;

    rows.statement.clear();
    for (size_t i = 0; i <= values; ++i)
    {
        if (i > 0)
            rows.statement += ' ';
        rows.statement.append (t.textOf (i));
    }
    rows.columns = rows.count = 0;
    rows.bytes.clear();
    rows.ends.clear();
    rows.nulls.clear();
    rows.numeric.clear();

    if (!RowDecoder (t, rows).read (values + 1))
        return false;

    rows.statement += " (";
    for (size_t c = 0; c < rows.columns; ++c)
        rows.statement += c == 0 ? "?" : ",?";
    rows.statement += ')';
    return rows.count > 0;
}
