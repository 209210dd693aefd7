/*
 * Translates T-SQL text into SQLite text by rewriting a token list. tokenize cuts the text into
 * kinds whose texts join back to the input, and splitStatements cuts that list at semicolons.
 * translate then either reads a lone statement as a procedure call or runs each statement through
 * translateStatement, whose passes edit the tokens in place in a fixed order. Later passes lean on
 * earlier ones. Markers are numbered before TOP moves text, CONVERT and CAST become tsql_ calls
 * before concatenation looks for text functions, and arithmetic becomes qel_ calls before
 * comparisonCollation reads qel_ as a number side. databases, canonicalDatabase, sqliteSchema and
 * spanningViews map server database names to SQLite schemas.
 */
#include "TsqlRewriter.h"

#include <QFile>
#include <QSet>

namespace tsql {

namespace {

// '#' may start a word, so a name such as #Work stays one token. Digits and '@' may follow but not
// start one; tokenize reads a leading '@' as a parameter.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

// '$', '#' and '@' continue a word, so @@ROWCOUNT and a$b each tokenize as one token.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#')
        || c == QLatin1Char('@');
}

Token word(const QString& text) { return Token{TokenKind::Word, text}; }
Token symbol(const QString& text) { return Token{TokenKind::Symbol, text}; }
// These builders make tokens that never came from the input; join prints their text as it stands.
Token space() { return Token{TokenKind::Space, QStringLiteral(" ")}; }

// Navigation over significant tokens (blanks and comments skipped).
int nextSig(const Tokens& t, int i, int end = -1)
{
    // Searches strictly after i and before end, so i = -1 finds the first significant token.
    // Returns -1 when there is none, which every caller checks before indexing.
    if (end < 0)
        end = static_cast<int>(t.size());
    for (int k = i + 1; k < end; ++k) {
        if (t[k].significant())
            return k;
    }
    return -1;
}

// Searches strictly before i, down to begin; -1 when there is none.
int prevSig(const Tokens& t, int i, int begin = 0)
{
    for (int k = i - 1; k >= begin; --k) {
        if (t[k].significant())
            return k;
    }
    return -1;
}

bool isNameToken(const Token& t) { return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName; }

// Index of the ")" that closes the "(" at open, or -1.
int matchParen(const Tokens& t, int open)
{
    // Counting starts at the '(' itself, so depth is 1 after it: in "f(a,(b))" the match for the
    // first '(' is the last ')'. A parenthesis inside a string is part of one String token and
    // never counts. An unbalanced list gives -1.
    int depth = 0;
    for (int k = open; k < t.size(); ++k) {
        if (t[k].isSymbol('('))
            ++depth;
        else if (t[k].isSymbol(')') && --depth == 0)
            return k;
    }
    return -1;
}

// Splits the tokens strictly between open and close at top-level commas.
QList<QPair<int, int>> splitArguments(const Tokens& t, int open, int close)
{
    // Nested parentheses raise depth, so their commas stay inside one argument: "(a, f(b, c), d)"
    // gives the ranges a, f(b, c) and d. Ranges are half-open and may hold blanks, and "()" yields
    // one empty range.
    QList<QPair<int, int>> args;
    int depth = 0;
    int start = open + 1;
    for (int k = open + 1; k < close; ++k) {
        if (t[k].isSymbol('('))
            ++depth;
        else if (t[k].isSymbol(')'))
            --depth;
        else if (depth == 0 && t[k].isSymbol(',')) {
            args.append({start, k});
            start = k + 1;
        }
    }
    args.append({start, close});
    return args;
}

// The tokens from begin to end, without blanks at either end.
Tokens slice(const Tokens& t, int begin, int end)
{
    // Only Space tokens are trimmed; a comment at either end stays.
    while (begin < end && t[begin].kind == TokenKind::Space)
        ++begin;
    while (end > begin && t[end - 1].kind == TokenKind::Space)
        --end;
    return t.mid(begin, end - begin);
}

// ---- pass: N'text' is plain text here -------------------------------------

void unicodeLiterals(Tokens& t)
{
    // Drops an N or n word directly followed by a string, with no blank between, so N'abc' becomes
    // 'abc'. After removeAt, i moves past the string now at i, which is never another N.
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind == TokenKind::Word && (t[i].text == QLatin1String("N") || t[i].text == QLatin1String("n"))
            && t[i + 1].kind == TokenKind::String) {
            t.removeAt(i);
        }
    }
}

// ---- pass: number the client's markers, so later passes may move them ------

int numberMarkers(Tokens& t)
{
    // Bare '?' markers become ?1, ?2 and so on, in text order. Numbered or named markers are left
    // as written and not counted. The returned count is the number of bare markers.
    int n = 0;
    for (Token& tok : t) {
        if (tok.kind == TokenKind::Parameter && tok.text == QLatin1String("?"))
            tok.text = QStringLiteral("?%1").arg(++n);
    }
    return n;
}

// ---- pass: DB..object, DB.dbo.object, dbo.object, information_schema -------

bool sameName(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The schema that holds an object named with its database.
QString schemaOf(const QString& database, const QString& object)
{
    // A name from the spanning views, qualified with QEL, is sent to the temp schema. Any other
    // name goes to the database's own schema as sqliteSchema gives it.
    if (database == QLatin1String("QEL") && spanningViews().names.contains(object, Qt::CaseInsensitive))
        return QStringLiteral("temp");
    return sqliteSchema(database);
}

// For PATIENT_DATA the four tokens print as qel_parameters('PATIENT_DATA').
Tokens parametersCatalog(const QString& database)
{
    return {word(QStringLiteral("qel_parameters")), symbol(QStringLiteral("(")),
            Token{TokenKind::String, QLatin1Char('\'') + database + QLatin1Char('\'')}, symbol(QStringLiteral(")"))};
}

// Finds each dotted name at its first part; a name after '.' is a later part and is skipped.
// QEL.dbo.Patients becomes main.Patients, and PATIENT_DATA..Visits becomes PATIENT_DATA.Visits.
// dbo.x becomes x, and DB.dbo.f( or dbo.f( keeps only f(. information_schema.parameters, with or
// without a database, becomes the catalog call, defaulting to QEL.
void qualifiedNames(Tokens& t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (!isNameToken(t[i]))
            continue;
        const int before = prevSig(t, i);
        if (before >= 0 && t[before].isSymbol('.'))
            continue;
        // Collect the parts of the dotted name; an empty part stands for "..".
        QList<int> parts{i};
        int last = i;
        for (;;) {
            const int dot = nextSig(t, last);
            if (dot < 0 || !t[dot].isSymbol('.'))
                break;
            const int after = nextSig(t, dot);
            if (after >= 0 && isNameToken(t[after])) {
                parts.append(after);
                last = after;
            } else if (after >= 0 && t[after].isSymbol('.')) {
                parts.append(-1);
                last = dot;
            } else {
                break;
            }
        }
        if (parts.size() < 2)
            continue;
        QStringList names;
        for (int p : parts)
            names.append(p < 0 ? QString() : unquoteName(t[p]));
        const int next = nextSig(t, last);
        // A call keeps only its function name, since SQLite's functions take no schema.
        const bool isFunction = next >= 0 && t[next].isSymbol('(');

        auto restTokens = [&](int from) {
            Tokens out;
            for (int k = from; k < parts.size(); ++k) {
                if (k > from)
                    out.append(symbol(QStringLiteral(".")));
                // An empty part is an empty word, printing nothing between its two dots.
                out.append(parts[k] < 0 ? word(QString()) : t[parts[k]]);
            }
            return out;
        };
        auto isParameters = [&](int from) {
            return parts.size() - from == 2 && sameName(names[from], "information_schema")
                && sameName(names[from + 1], "parameters");
        };

        Tokens replacement;
        bool replace = false;
        const QString database = canonicalDatabase(names[0]);
        if (!database.isEmpty() && parts.size() >= 3 && (names[1].isEmpty() || sameName(names[1], "dbo"))) {
            replace = true;
            if (isParameters(2))
                replacement = parametersCatalog(database);
            else if (isFunction)
                replacement = {t[parts.last()]};
            else
                replacement = Tokens{word(schemaOf(database, names.last())), symbol(QStringLiteral("."))}
                              + restTokens(2);
        } else if (!database.isEmpty() && isParameters(1)) {
            replace = true;
            replacement = parametersCatalog(database);
        } else if (sameName(names[0], "dbo") && parts[0] >= 0) {
            replace = true;
            replacement = isFunction ? Tokens{t[parts.last()]} : restTokens(1);
        } else if (isParameters(0)) {
            replace = true;
            replacement = parametersCatalog(QStringLiteral("QEL"));
        } else if (parts.size() >= 3 && names[1].isEmpty()) {
            // An unknown database: leave the name for SQLite to refuse.
            replace = true;
            replacement = Tokens{t[parts[0]], symbol(QStringLiteral("."))} + restTokens(2);
        }
        if (!replace)
            continue;
        // The span from the first part through the last is replaced, including blanks and comments
        // inside it. i then lands on the last inserted token, so scanning resumes after the
        // replacement.
        t.remove(i, last - i + 1);
        for (int k = 0; k < replacement.size(); ++k)
            t.insert(i + k, replacement[k]);
        i += static_cast<int>(replacement.size()) - 1;
    }
}

// ---- pass: functions and conversions ---------------------------------------

struct TypeSpec {
    enum Kind { Unknown, Text, DateTime, Integer, Real } kind = Unknown;
    // The default applies when a text type has no length, as in CONVERT(varchar, x).
    int length = 30;  // text length; -1 for max
};

// Reads the first significant token in [begin, end) as a type name, ignoring case. Any other
// token, or an unlisted name, stays Unknown, and the caller then leaves the conversion as written.
// Only text types read a length: varchar(10) gives 10 and varchar(max) gives -1.
TypeSpec parseType(const Tokens& t, int begin, int end)
{
    TypeSpec spec;
    const int first = nextSig(t, begin - 1, end);
    if (first < 0 || t[first].kind != TokenKind::Word)
        return spec;
    const QString base = t[first].text.toLower();
    static const QSet<QString> text{"varchar", "nvarchar", "char", "nchar", "text", "ntext", "sysname", "character"};
    static const QSet<QString> dates{"datetime", "smalldatetime", "date", "datetime2"};
    static const QSet<QString> ints{"int", "integer", "bigint", "smallint", "tinyint", "bit"};
    static const QSet<QString> reals{"money", "smallmoney", "decimal", "numeric", "float", "real"};
    if (text.contains(base))
        spec.kind = TypeSpec::Text;
    else if (dates.contains(base))
        spec.kind = TypeSpec::DateTime;
    else if (ints.contains(base))
        spec.kind = TypeSpec::Integer;
    else if (reals.contains(base))
        spec.kind = TypeSpec::Real;
    const int open = nextSig(t, first, end);
    if (spec.kind == TypeSpec::Text && open >= 0 && t[open].isSymbol('(')) {
        const int n = nextSig(t, open, end);
        if (n >= 0 && t[n].kind == TokenKind::Number)
            spec.length = t[n].text.toInt();
        else if (n >= 0 && t[n].isWord(QLatin1String("max")))
            spec.length = -1;
    }
    return spec;
}

// Builds the SQLite form of a conversion of the tokens expr to the type.
// Returns false when the type is not one we translate.
bool conversion(const TypeSpec& type, const Tokens& expr, const Tokens& style, Tokens& out)
{
    // Text becomes tsql_varchar(expr,length,style or NULL), and dates become
    // tsql_datetime(expr[,style]). Integer and real types become SQLite's CAST to INTEGER or REAL,
    // and any style is dropped. For example, CONVERT(varchar(10), d, 101) gives
    // tsql_varchar(d,10,101).
    switch (type.kind) {
    case TypeSpec::Text:
        out = Tokens{word(QStringLiteral("tsql_varchar")), symbol(QStringLiteral("("))} + expr
            + Tokens{symbol(QStringLiteral(",")), Token{TokenKind::Number, QString::number(type.length)},
                     symbol(QStringLiteral(","))}
            + (style.isEmpty() ? Tokens{word(QStringLiteral("NULL"))} : style) + Tokens{symbol(QStringLiteral(")"))};
        return true;
    case TypeSpec::DateTime:
        out = Tokens{word(QStringLiteral("tsql_datetime")), symbol(QStringLiteral("("))} + expr;
        if (!style.isEmpty())
            out += Tokens{symbol(QStringLiteral(","))} + style;
        out.append(symbol(QStringLiteral(")")));
        return true;
    case TypeSpec::Integer:
    case TypeSpec::Real:
        out = Tokens{word(QStringLiteral("CAST")), symbol(QStringLiteral("("))} + expr
            + Tokens{space(), word(QStringLiteral("AS")), space(),
                     word(type.kind == TypeSpec::Integer ? QStringLiteral("INTEGER") : QStringLiteral("REAL")),
                     symbol(QStringLiteral(")"))};
        return true;
    case TypeSpec::Unknown:
        break;
    }
    return false;
}

// Renames ISNULL, LEFT and RIGHT only where a '(' follows, and replaces whole CONVERT and CAST
// calls. A word after '.' belongs to a qualified name and is skipped.
void functions(Tokens& t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind != TokenKind::Word)
            continue;
        const int open = nextSig(t, i);
        if (open < 0 || !t[open].isSymbol('('))
            continue;
        const int before = prevSig(t, i);
        if (before >= 0 && t[before].isSymbol('.'))
            continue;
        const QString name = t[i].text.toLower();
        if (name == QLatin1String("isnull")) {
            t[i].text = QStringLiteral("IFNULL");  // ISNULL is a keyword to SQLite
        } else if (name == QLatin1String("left") || name == QLatin1String("right")) {
            t[i].text = QStringLiteral("tsql_") + name;  // keywords too
        } else if (name == QLatin1String("convert") || name == QLatin1String("cast")) {
            const int close = matchParen(t, open);
            // An unclosed call is left untouched.
            if (close < 0)
                continue;
            Tokens expr, style;
            TypeSpec type;
            if (name == QLatin1String("convert")) {
                const auto args = splitArguments(t, open, close);
                // CONVERT needs a type and an expression; a third argument, when present, is the
                // style.
                if (args.size() < 2)
                    continue;
                type = parseType(t, args[0].first, args[0].second);
                expr = slice(t, args[1].first, args[1].second);
                if (args.size() > 2)
                    style = slice(t, args[2].first, args[2].second);
            } else {
                int as = -1;
                int depth = 0;
                // The last AS at the top level splits CAST, so an AS inside nested parentheses of
                // the expression is not taken.
                for (int k = open + 1; k < close; ++k) {
                    if (t[k].isSymbol('('))
                        ++depth;
                    else if (t[k].isSymbol(')'))
                        --depth;
                    else if (depth == 0 && t[k].isWord(QLatin1String("as")))
                        as = k;
                }
                if (as < 0)
                    continue;
                type = parseType(t, as + 1, close);
                expr = slice(t, open + 1, as);
            }
            Tokens replacement;
            if (!conversion(type, expr, style, replacement))
                continue;
            // The call is removed through its ')' and the replacement is inserted at i. i is not
            // advanced past it, so the loop continues on the new tokens.
            t.remove(i, close - i + 1);
            for (int k = 0; k < replacement.size(); ++k)
                t.insert(i + k, replacement[k]);
            // go on inside the new call, so nested conversions are translated too
        }
    }
}

void truncateTable(Tokens& t)
{
    // Applies only when TRUNCATE TABLE opens the statement. The two words are renamed in place, so
    // TRUNCATE TABLE x becomes DELETE FROM x with its blanks kept.
    const int first = nextSig(t, -1);
    if (first < 0 || !t[first].isWord(QLatin1String("truncate")))
        return;
    const int table = nextSig(t, first);
    if (table < 0 || !t[table].isWord(QLatin1String("table")))
        return;
    t[first].text = QStringLiteral("DELETE");
    t[table].text = QStringLiteral("FROM");
}

// ---- pass: SELECT TOP n -> LIMIT n -----------------------------------------

void top(Tokens& t)
{
    // Moves TOP n, TOP (expr) or TOP ? from after SELECT, DISTINCT or ALL to a LIMIT at the end of
    // that select. "SELECT TOP 5 a FROM t" becomes "SELECT a FROM t LIMIT 5".
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord(QLatin1String("top")))
            continue;
        const int before = prevSig(t, i);
        if (before < 0
            || !(t[before].isWord(QLatin1String("select")) || t[before].isWord(QLatin1String("distinct"))
                 || t[before].isWord(QLatin1String("all"))))
            continue;
        const int n = nextSig(t, i);
        if (n < 0)
            continue;
        int countEnd = n;
        if (t[n].isSymbol('(')) {
            countEnd = matchParen(t, n);
            if (countEnd < 0)
                continue;
        } else if (t[n].kind != TokenKind::Number && t[n].kind != TokenKind::Parameter) {
            continue;
        }
        const Tokens count = slice(t, n, countEnd + 1);
        // The select ends where its parenthesis closes, or with the statement.
        int depth = 0;
        int stop = static_cast<int>(t.size());
        for (int k = countEnd + 1; k < t.size(); ++k) {
            if (t[k].isSymbol('('))
                ++depth;
            else if (t[k].isSymbol(')') && depth-- == 0) {
                stop = k;
                break;
            } else if (depth == 0 && t[k].isSymbol(';')) {
                stop = k;
                break;
            }
        }
        // LIMIT goes right after the last significant token, before any trailing blanks or
        // comments.
        const int lastSig = prevSig(t, stop);
        const Tokens limit = Tokens{space(), word(QStringLiteral("LIMIT")), space()} + count;
        for (int k = 0; k < limit.size(); ++k)
            t.insert(lastSig + 1 + k, limit[k]);
        // The insertion lies after the count, so the indices for removal still hold. TOP, the
        // count and one following blank are removed, and i steps back to look again at the token
        // now at i.
        int removeEnd = countEnd;
        if (removeEnd + 1 < t.size() && t[removeEnd + 1].kind == TokenKind::Space)
            ++removeEnd;
        t.remove(i, removeEnd - i + 1);
        --i;
    }
}

// ---- pass: '+' with a text operand -> '||' ---------------------------------

struct Unit {
    // Either one token or a parenthesised group from '(' to its ')', seen as a single item at one
    // nesting level.
    int first;
    int last;
    bool group;
};

// A group holds text when it has a top-level '||', meaning a concatenation already rewritten
// inside it, or is exactly one string literal, as in ('a').
bool groupHoldsText(const Tokens& t, int open, int close)
{
    int depth = 0;
    int sigCount = 0;
    bool onlyString = true;
    for (int k = open + 1; k < close; ++k) {
        if (!t[k].significant())
            continue;
        if (t[k].isSymbol('('))
            ++depth;
        else if (t[k].isSymbol(')'))
            --depth;
        else if (depth == 0 && t[k].kind == TokenKind::Symbol && t[k].text == QLatin1String("||"))
            return true;
        ++sigCount;
        if (t[k].kind != TokenKind::String)
            onlyString = false;
    }
    return sigCount == 1 && onlyString;
}

// Used for IFNULL and COALESCE: a string literal directly among the arguments makes the call text.
bool groupHasStringArgument(const Tokens& t, int open, int close)
{
    int depth = 0;
    for (int k = open + 1; k < close; ++k) {
        if (t[k].isSymbol('('))
            ++depth;
        else if (t[k].isSymbol(')'))
            --depth;
        else if (depth == 0 && t[k].kind == TokenKind::String)
            return true;
    }
    return false;
}

// In each chain of '+' at one level, every '+' becomes '||' when any operand is known to be text.
// An operand counts as text when it is a string literal, a group holding text or a call of a text
// function. Inner groups are rewritten first, so a nested concatenation already shows as '||' when
// its group is judged. "'Dr. ' + name" becomes "'Dr. ' || name", while "a + b" stays for the
// arithmetic pass.
void concatenation(Tokens& t, int begin, int end)
{
    QList<Unit> units;
    for (int k = begin; k < end; ++k) {
        if (!t[k].significant())
            continue;
        if (t[k].isSymbol('(')) {
            int close = matchParen(t, k);
            // An unclosed '(' runs to the end of this range.
            if (close < 0 || close >= end)
                close = end - 1;
            concatenation(t, k + 1, close);
            units.append({k, close, true});
            k = close;
            continue;
        }
        units.append({k, k, false});
    }
    auto tok = [&](int u) -> const Token& { return t[units[u].first]; };
    auto isPlus = [&](int u) { return u >= 0 && u < units.size() && !units[u].group && tok(u).isSymbol('+'); };
    auto isText = [&](int s, int e) {
        if (s < 0 || e >= units.size() || s > e)
            return false;
        const Unit& a = units[s];
        if (s == e && !a.group)
            return t[a.first].kind == TokenKind::String;
        if (s == e && a.group)
            return groupHoldsText(t, a.first, a.last);
        if (!a.group && t[a.first].kind == TokenKind::Word && units[e].group) {
            static const QSet<QString> textFunctions{
                "tsql_varchar", "tsql_left", "tsql_right", "upper", "lower", "ltrim", "rtrim", "trim",
                "substring", "substr", "replace", "char", "space", "replicate", "fn_getchiefcomplaint"};
            const QString name = t[a.first].text.toLower();
            if (textFunctions.contains(name))
                return true;
            if (name == QLatin1String("ifnull") || name == QLatin1String("coalesce"))
                return groupHasStringArgument(t, units[e].first, units[e].last);
        }
        return false;
    };
    // The extent of the operand starting at unit s (a name, a call, a group, CASE ... END).
    auto rightEnd = [&](int s) {
        if (s >= units.size())
            return s - 1;
        int e = s;
        if (!units[s].group && tok(s).isWord(QLatin1String("case"))) {
            int depth = 0;
            for (int u = s; u < units.size(); ++u) {
                if (units[u].group)
                    continue;
                if (tok(u).isWord(QLatin1String("case")))
                    ++depth;
                else if (tok(u).isWord(QLatin1String("end")) && --depth == 0)
                    return u;
            }
            return static_cast<int>(units.size()) - 1;
        }
        // A name extends through its dotted parts, and a group right after makes it a call.
        if (!units[s].group && isNameToken(tok(s))) {
            while (e + 2 < units.size() && !units[e + 1].group && tok(e + 1).isSymbol('.') && !units[e + 2].group)
                e += 2;
            if (e + 1 < units.size() && units[e + 1].group)
                ++e;
        }
        return e;
    };
    auto leftStart = [&](int e) {
        int s = e;
        if (s < 0)
            return s;
        static const QSet<QString> keywords{"select", "where", "and", "or", "not", "in", "exists", "on", "when",
                                            "then", "else", "as", "from", "join", "values", "by", "like", "is",
                                            "case", "set", "having", "distinct", "all", "union", "return"};
        // A group preceded by a word that is not a keyword is a call, such as upper(x). WHERE (x)
        // is not read as one.
        if (units[s].group && s > 0 && !units[s - 1].group && tok(s - 1).kind == TokenKind::Word
            && !keywords.contains(tok(s - 1).text.toLower()))
            --s;
        while (s >= 2 && !units[s - 1].group && tok(s - 1).isSymbol('.') && !units[s - 2].group)
            s -= 2;
        return s;
    };

    for (int u = 0; u < units.size(); ++u) {
        if (!isPlus(u))
            continue;
        // A chain: operand + operand + ... at this level.
        QList<int> pluses;
        // The chain's first operand is measured to the left, and each later one with rightEnd. One
        // text operand anywhere converts every '+' in the chain, so in 1 + 2 + 'x' both become
        // '||'.
        bool text = isText(leftStart(u - 1), u - 1);
        int p = u;
        while (isPlus(p)) {
            pluses.append(p);
            const int e = rightEnd(p + 1);
            text = text || isText(p + 1, e);
            p = e + 1;
        }
        if (text) {
            for (int q : pluses)
                t[units[q].first].text = QStringLiteral("||");
        }
        // p is the unit after the chain's last operand; the loop's ++u lands there.
        u = p - 1;
    }
}

// ---- pass: + - * / on numbers are exact ------------------------------------

// Words that end or begin an operand rather than being one.
bool isKeyword(const Token& t)
{
    // Ignores case. Used by operandAt and by the collation pass, so AND, END or LEFT is never
    // taken for an operand or a column.
    static const QSet<QString> keywords{
        "select", "from", "where", "and", "or", "not", "in", "is", "like", "glob", "regexp", "match", "between",
        "case", "when", "then", "else", "end", "as", "on", "join", "inner", "left", "right", "full", "outer",
        "cross", "natural", "using", "group", "order", "by", "having", "limit", "offset", "union", "all",
        "except", "intersect", "distinct", "values", "set", "into", "insert", "update", "delete", "exists",
        "collate", "escape", "asc", "desc", "default", "check", "primary", "key", "unique", "foreign",
        "references", "constraint", "create", "table", "index", "view", "trigger", "drop", "alter", "add",
        "column", "if", "begin", "commit", "rollback", "savepoint", "release", "with", "recursive", "over",
        "partition", "filter", "window", "rows", "range", "groups", "preceding", "following", "current",
        "unbounded", "exclude", "nulls", "do", "conflict", "returning", "temp", "temporary", "isnull",
        "notnull", "instead", "of", "for", "each", "row", "before", "after", "return"};
    return t.kind == TokenKind::Word && keywords.contains(t.text.toLower());
}

Tokens arithmeticIn(const Tokens& t, int begin, int end);

// An operand starting at k (a value, a name, a call, a group, CASE ... END,
// with its signs and what '||' joins to it), rewritten inside; -1 when none.
int operandAt(const Tokens& t, int k, int end, Tokens& out)
{
    // Leading -, + and ~ signs are taken along with the blanks after them. The result is the index
    // just past the operand, or past the operand that '||' joins to it, so a || b + c reads a || b
    // as one operand.
    out.clear();
    while (k >= 0 && k < end && (t[k].isSymbol('-') || t[k].isSymbol('+') || t[k].isSymbol('~'))) {
        const int next = nextSig(t, k, end);
        out += t.mid(k, (next < 0 ? end : next) - k);
        k = next;
    }
    if (k < 0 || k >= end)
        return -1;
    const Token& first = t[k];
    int last = k;
    if (first.kind == TokenKind::Number || first.kind == TokenKind::Parameter || first.kind == TokenKind::String) {
        out.append(first);
    } else if (first.isSymbol('(')) {
        last = matchParen(t, k);
        if (last < 0 || last >= end)
            return -1;
        out.append(first);
        // The inside of a group is rewritten recursively, so (a + b) * c gives qel_mul((qel_add(a,
        // b)), c).
        out += arithmeticIn(t, k + 1, last);
        out.append(t[last]);
    } else if (first.isWord(QLatin1String("case"))) {
        int depth = 0;
        last = -1;
        for (int j = k; j < end; ++j) {
            if (t[j].isWord(QLatin1String("case")))
                ++depth;
            else if (t[j].isWord(QLatin1String("end")) && --depth == 0) {
                last = j;
                break;
            }
        }
        if (last < 0)
            return -1;
        out.append(first);
        out += arithmeticIn(t, k + 1, last);
        out.append(t[last]);
    } else if (isNameToken(first) && !isKeyword(first)) {
        out.append(first);
        for (;;) {
            const int dot = nextSig(t, last, end);
            const int name = dot < 0 ? -1 : nextSig(t, dot, end);
            if (dot < 0 || !t[dot].isSymbol('.') || name < 0 || !isNameToken(t[name]))
                break;
            out += t.mid(last + 1, name - last);
            last = name;
        }
        const int open = nextSig(t, last, end);
        if (open >= 0 && t[open].isSymbol('(') && first.kind == TokenKind::Word) {
            const int close = matchParen(t, open);
            if (close < 0 || close >= end)
                return -1;
            out += t.mid(last + 1, open - last);
            out += arithmeticIn(t, open + 1, close);
            out.append(t[close]);
            last = close;
            // an aggregate's FILTER (...) and OVER (...) or OVER name belong to it
            for (int w = nextSig(t, last, end);
                 w >= 0 && (t[w].isWord(QLatin1String("filter")) || t[w].isWord(QLatin1String("over")));
                 w = nextSig(t, last, end)) {
                const int what = nextSig(t, w, end);
                if (what < 0)
                    break;
                out += t.mid(last + 1, what - last);
                if (t[what].isSymbol('(')) {
                    const int shut = matchParen(t, what);
                    if (shut < 0 || shut >= end)
                        return -1;
                    out += arithmeticIn(t, what + 1, shut);
                    out.append(t[shut]);
                    last = shut;
                } else {
                    last = what;
                }
            }
        }
    } else {
        return -1;
    }
    // '||' binds closer than any arithmetic
    const int bar = nextSig(t, last, end);
    if (bar >= 0 && t[bar].kind == TokenKind::Symbol && t[bar].text == QLatin1String("||")) {
        Tokens rest;
        const int restStart = nextSig(t, bar, end);
        const int restEnd = operandAt(t, restStart, end, rest);
        if (restEnd >= 0) {
            out += t.mid(last + 1, restStart - last - 1) + rest;
            return restEnd;
        }
    }
    return last + 1;
}

// One level of an expression list: each run "operand op operand ..." with
// op one of + - * / becomes calls of qel_add, qel_sub, qel_mul and qel_div
// (DecimalFunctions.cpp), * and / before + and -; % stays SQLite's.
Tokens arithmeticIn(const Tokens& t, int begin, int end)
{
    // Operand holds a rewritten operand, Operator a single arithmetic symbol, and Other any
    // remaining token, one at a time.
    struct Item {
        Tokens tokens;
        enum { Operand, Operator, Other } kind;
    };
    QList<Item> items;
    auto lastKind = [&] {
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            if (items[i].kind != Item::Other || items[i].tokens.first().significant())
                return items[i].kind;
        }
        return Item::Other;
    };
    for (int k = begin; k < end;) {
        const Token& tok = t[k];
        const bool arithmetic = tok.kind == TokenKind::Symbol && tok.text.size() == 1
            && QStringLiteral("+-*/%").contains(tok.text[0]);
        // A sign is an operator only right after an operand, with blanks between ignored.
        // Elsewhere it starts an operand, so in a * -1 the sign stays with the 1.
        if (arithmetic && lastKind() == Item::Operand) {
            items.append({{tok}, Item::Operator});
            ++k;
            continue;
        }
        if (tok.significant()) {
            Tokens operand;
            const int after = operandAt(t, k, end, operand);
            if (after >= 0) {
                items.append({operand, Item::Operand});
                k = after;
                continue;
            }
        }
        // A token that starts no operand, such as a keyword, comma or comparison, passes through
        // unchanged and ends any run.
        items.append({{tok}, Item::Other});
        ++k;
    }

    Tokens out;
    for (int i = 0; i < items.size();) {
        // a run: operand (op operand)+, blanks between
        QList<int> operands{i}, ops;
        int j = i;
        if (items[i].kind == Item::Operand) {
            for (;;) {
                int o = j + 1;
                // Blanks inside a run are dropped; call() supplies the blank after each comma.
                while (o < items.size() && items[o].kind == Item::Other && !items[o].tokens.first().significant())
                    ++o;
                if (o >= items.size() || items[o].kind != Item::Operator)
                    break;
                int n = o + 1;
                while (n < items.size() && items[n].kind == Item::Other && !items[n].tokens.first().significant())
                    ++n;
                if (n >= items.size() || items[n].kind != Item::Operand)
                    break;
                ops.append(o);
                operands.append(n);
                j = n;
            }
        }
        // A lone item, or an operand with no operator after it, is copied as it is.
        if (ops.isEmpty()) {
            out += items[i].tokens;
            ++i;
            continue;
        }
        auto call = [](const char* name, const Tokens& a, const Tokens& b) {
            return Tokens{word(QLatin1String(name)), symbol(QStringLiteral("("))} + a
                + Tokens{symbol(QStringLiteral(",")), space()} + b + Tokens{symbol(QStringLiteral(")"))};
        };
        Tokens sum, term = items[operands[0]].tokens;
        QChar pending;  // the + or - waiting for the term being built
        for (int k = 0; k <= ops.size(); ++k) {
            const QChar op = k < ops.size() ? items[ops[k]].tokens.first().text[0] : QChar();
            const Tokens next = k < ops.size() ? items[operands[k + 1]].tokens : Tokens();
            // For a - b * c: term is a, '-' makes sum a with '-' pending, '*' makes term
            // qel_mul(b, c), and the end gives qel_sub(a, qel_mul(b, c)). '%' binds like * but
            // keeps SQLite's operator, wrapped in parentheses.
            if (op == QLatin1Char('*'))
                term = call("qel_mul", term, next);
            else if (op == QLatin1Char('/'))
                term = call("qel_div", term, next);
            else if (op == QLatin1Char('%'))
                term = Tokens{symbol(QStringLiteral("("))} + term + Tokens{space(), symbol(QStringLiteral("%")), space()}
                    + next + Tokens{symbol(QStringLiteral(")"))};
            else {
                // + or - or the end: the term is whole
                sum = pending.isNull() ? term : call(pending == QLatin1Char('+') ? "qel_add" : "qel_sub", sum, term);
                pending = op;
                term = next;
            }
        }
        out += sum;
        i = j + 1;
    }
    return out;
}

void arithmetic(Tokens& t)
{
    // The whole statement is one level; nested parts are reached through operandAt.
    t = arithmeticIn(t, 0, static_cast<int>(t.size()));
}

// ---- pass: a comparison with no column in it compares as a column would ----

// Where neither side of =, <>, <, > ... or the left of IN is a column, SQLite
// compares in binary: case and trailing blanks would count (ISNULL(x, '') = '',
// @Code = ''). The left side then takes the text columns' collation.
bool isColumnEnd(const Tokens& t, int k)
{
    // The left side ends in a column when its last token closes a plain or dotted name that is not
    // a keyword or NULL. A name preceded by COLLATE or by an operator such as '||' or '+' is part
    // of an expression and counts as no column. A name after '=', AND, '(' or a comma still
    // counts.
    if (k < 0 || !isNameToken(t[k]) || isKeyword(t[k]) || t[k].isWord(QLatin1String("null")))
        return false;
    int first = k;
    for (int dot = prevSig(t, first); dot >= 0 && t[dot].isSymbol('.');) {
        const int name = prevSig(t, dot);
        if (name < 0 || !isNameToken(t[name]))
            break;
        first = name;
        dot = prevSig(t, first);
    }
    const int before = prevSig(t, first);
    if (before >= 0 && (t[before].isWord(QLatin1String("collate")) || t[before].kind == TokenKind::Symbol)) {
        static const QSet<QString> joining{"||", "+", "-", "*", "/", "%", "&", "|", "<<", ">>", "~"};
        if (t[before].kind != TokenKind::Symbol || joining.contains(t[before].text))
            return false;
    }
    return true;
}

bool isColumnStart(const Tokens& t, int k)
{
    // Mirrors the left-side test: the name and its dotted parts count unless '(', a joining
    // operator or COLLATE follows. A name at the statement's end is a column.
    if (k < 0 || !isNameToken(t[k]) || isKeyword(t[k]) || t[k].isWord(QLatin1String("null")))
        return false;
    int last = k;
    for (;;) {
        const int dot = nextSig(t, last);
        const int name = dot < 0 ? -1 : nextSig(t, dot);
        if (dot < 0 || !t[dot].isSymbol('.') || name < 0 || !isNameToken(t[name]))
            break;
        last = name;
    }
    const int after = nextSig(t, last);
    if (after < 0)
        return true;
    static const QSet<QString> joining{"(", "||", "+", "-", "*", "/", "%", "&", "|", "<<", ">>"};
    return !(t[after].kind == TokenKind::Symbol && joining.contains(t[after].text)) && !t[after].isWord(QLatin1String("collate"));
}

// A side that is a number: no collation applies.
bool isNumberSide(const Token& t)
{
    // Only the arithmetic pass makes qel_ calls, so a side that starts with one is numeric.
    return t.kind == TokenKind::Number || (t.kind == TokenKind::Word && t.text.startsWith(QLatin1String("qel_")));
}

void comparisonCollation(Tokens& t)
{
    // A right side that is a number, even after signs, leaves the comparison alone. For IN only
    // the left side is tested, with a NOT before IN skipped.
    static const QSet<QString> comparisons{"=", "==", "<>", "!=", "<", ">", "<=", ">="};
    for (int i = 0; i < t.size(); ++i) {
        int left = -1;
        if (t[i].kind == TokenKind::Symbol && comparisons.contains(t[i].text)) {
            const int right = nextSig(t, i);
            left = prevSig(t, i);
            int rightFirst = right;
            while (rightFirst >= 0 && (t[rightFirst].isSymbol('-') || t[rightFirst].isSymbol('+')))
                rightFirst = nextSig(t, rightFirst);
            if (left < 0 || right < 0 || isColumnEnd(t, left) || isColumnStart(t, right) || isNumberSide(t[rightFirst]))
                continue;
        } else if (t[i].isWord(QLatin1String("in"))) {
            left = prevSig(t, i);
            if (left >= 0 && t[left].isWord(QLatin1String("not")))
                left = prevSig(t, left);
            if (left < 0 || isColumnEnd(t, left))
                continue;
        } else {
            continue;
        }
        // the left side's own start decides for a number (qel_add(...) > 0)
        int start = left;
        // A left side ending in ')' is judged by the token before its matching '('. IFNULL(x, '')
        // = '' is collated, while qel_add(a, b) > 0 is not.
        if (t[left].isSymbol(')')) {
            int depth = 0;
            for (int k = left; k >= 0; --k) {
                if (t[k].isSymbol(')'))
                    ++depth;
                else if (t[k].isSymbol('(') && --depth == 0) {
                    start = prevSig(t, k);
                    break;
                }
            }
        }
        // A left side that ends in COLLATE name already has a collation and is left alone.
        const int collated = prevSig(t, left);
        if (start < 0 || isNumberSide(t[start]) || isNumberSide(t[left])
            || (collated >= 0 && t[collated].isWord(QLatin1String("collate"))))
            continue;
        const Tokens collate{space(), word(QStringLiteral("COLLATE")), space(), word(QStringLiteral("NOCASE"))};
        for (int k = 0; k < collate.size(); ++k)
            t.insert(left + 1 + k, collate[k]);
        // The inserted tokens sit before the operator, moving it four places; i follows it so the
        // loop goes on after it.
        i += static_cast<int>(collate.size());
    }
}

// ---- pass: text columns compare without regard to case --------------------

// One column definition between begin and end: a text type without a
// collation of its own gets COLLATE NOCASE; "(max)" goes (SQLite takes none).
void columnCollation(Tokens& t, int begin, int end)
{
    static const QSet<QString> constraints{"constraint", "primary", "unique", "check", "foreign"};
    static const QSet<QString> textTypes{"varchar", "nvarchar", "char", "nchar", "text", "ntext", "sysname",
                                         "character", "clob"};
    // The first significant token is the column name. A table constraint (CONSTRAINT, PRIMARY,
    // UNIQUE, CHECK, FOREIGN) is not a column and is skipped.
    const int column = nextSig(t, begin - 1, end);
    if (column < 0 || (t[column].kind == TokenKind::Word && constraints.contains(t[column].text.toLower())))
        return;
    const int type = nextSig(t, column, end);
    if (type < 0 || t[type].kind != TokenKind::Word)
        return;
    int typeEnd = type;
    const int paren = nextSig(t, type, end);
    bool dropLength = false;
    if (paren >= 0 && t[paren].isSymbol('(')) {
        // typeEnd is the ')' that closes the length, so COLLATE lands after varchar(50), not
        // inside it.
        typeEnd = matchParen(t, paren);
        const int inner = nextSig(t, paren, end);
        dropLength = inner >= 0 && t[inner].isWord(QLatin1String("max"));
    }
    bool hasCollation = false;
    for (int j = type; j < end; ++j)
        hasCollation = hasCollation || t[j].isWord(QLatin1String("collate"));
    if (textTypes.contains(t[type].text.toLower()) && !hasCollation) {
        // The four inserts at one position go in reverse order, so the text prints " COLLATE
        // NOCASE" after the type.
        t.insert(typeEnd + 1, word(QStringLiteral("NOCASE")));
        t.insert(typeEnd + 1, space());
        t.insert(typeEnd + 1, word(QStringLiteral("COLLATE")));
        t.insert(typeEnd + 1, space());
    }
    // The insertion lies after the length, so paren and typeEnd still point at it: nvarchar(max)
    // becomes nvarchar COLLATE NOCASE.
    if (dropLength)
        t.remove(paren, typeEnd - paren + 1);
}

void textCollation(Tokens& t)
{
    // Handles the one column of ALTER TABLE … ADD [COLUMN], or each definition of CREATE [TEMP]
    // TABLE name (…). Other statements, including CREATE TABLE … AS SELECT, are left alone.
    int k = nextSig(t, -1);
    if (k >= 0 && t[k].isWord(QLatin1String("alter"))) {
        // ALTER TABLE name ADD [COLUMN] definition
        for (int a = nextSig(t, k); a >= 0; a = nextSig(t, a)) {
            if (t[a].isWord(QLatin1String("add"))) {
                int from = nextSig(t, a);
                if (from >= 0 && t[from].isWord(QLatin1String("column")))
                    from = nextSig(t, from);
                if (from >= 0)
                    columnCollation(t, from, static_cast<int>(t.size()));
                return;
            }
        }
        return;
    }
    if (k < 0 || !t[k].isWord(QLatin1String("create")))
        return;
    k = nextSig(t, k);
    if (k >= 0 && (t[k].isWord(QLatin1String("temp")) || t[k].isWord(QLatin1String("temporary"))))
        k = nextSig(t, k);
    if (k < 0 || !t[k].isWord(QLatin1String("table")))
        return;
    int open = k;
    while (open >= 0 && !t[open].isSymbol('(')) {
        if (t[open].isWord(QLatin1String("as")))
            return;  // CREATE TABLE ... AS SELECT
        open = nextSig(t, open);
    }
    if (open < 0)
        return;
    const int close = matchParen(t, open);
    if (close < 0)
        return;
    const auto defs = splitArguments(t, open, close);
    // Definitions are edited from the last back. Inserting or removing tokens shifts only what
    // follows, so the earlier ranges stay valid.
    for (int d = static_cast<int>(defs.size()) - 1; d >= 0; --d)
        columnCollation(t, defs[d].first, defs[d].second);
}

// ---- procedure calls written as statements ---------------------------------

bool parseCall(const Tokens& t, Translation& out)
{
    // A call is EXEC name args, or a statement that starts with a word no statement starts with.
    // Its arguments are strings, numbers, NULL or bare '?', with a '-' allowed only before a
    // number. Each '?' takes the next valueIndex from 0. Any other shape returns false and leaves
    // out untouched, so the text is translated as SQL.
    int k = nextSig(t, -1);
    if (k < 0)
        return false;
    if (t[k].isWord(QLatin1String("exec")) || t[k].isWord(QLatin1String("execute"))) {
        k = nextSig(t, k);
    } else {
        static const QSet<QString> statementWords{
            "select", "insert", "update", "delete", "with", "create", "drop", "alter", "begin", "commit",
            "rollback", "end", "pragma", "replace", "values", "explain", "attach", "detach", "analyze",
            "vacuum", "reindex", "savepoint", "release", "set", "declare", "if", "while", "truncate",
            "merge", "use", "print", "return", "grant", "revoke", "deny"};
        if (t[k].kind != TokenKind::Word || statementWords.contains(t[k].text.toLower()))
            return false;
    }
    if (k < 0 || !isNameToken(t[k]))
        return false;
    QString name;
    int last = k;
    name = unquoteName(t[k]);
    for (;;) {
        const int n = nextSig(t, last);
        // The name runs on through dots and keeps their text: dbo.GetX gives "dbo.GetX", with
        // quoted parts unquoted.
        if (n < 0 || !(t[n].isSymbol('.') || (isNameToken(t[n]) && t[last].isSymbol('.'))))
            break;
        name += t[n].kind == TokenKind::QuotedName ? unquoteName(t[n]) : t[n].text;
        last = n;
    }
    QList<CallArgument> args;
    int markers = 0;
    int n = nextSig(t, last);
    while (n >= 0) {
        CallArgument a;
        bool negative = false;
        if (t[n].isSymbol('-')) {
            negative = true;
            n = nextSig(t, n);
            if (n < 0 || t[n].kind != TokenKind::Number)
                return false;
        }
        const Token& v = t[n];
        if (v.kind == TokenKind::Parameter && v.text == QLatin1String("?")) {
            a.valueIndex = markers++;
        } else if (v.kind == TokenKind::String) {
            a.literal = unquoteString(v.text);
        } else if (v.kind == TokenKind::Number) {
            bool isInt = false;
            const qlonglong i = v.text.toLongLong(&isInt);
            // A number that does not read as a 64-bit integer, such as one with a fraction,
            // becomes a double: -2.5 gives -2.5.
            a.literal = isInt ? QVariant(negative ? -i : i) : QVariant(negative ? -v.text.toDouble() : v.text.toDouble());
        } else if (v.isWord(QLatin1String("null"))) {
            a.literal = QVariant();
        } else {
            return false;
        }
        args.append(a);
        n = nextSig(t, n);
        if (n < 0)
            break;
        // Arguments must be separated by commas; a trailing comma makes the text no call.
        if (!t[n].isSymbol(','))
            return false;
        n = nextSig(t, n);
        if (n < 0)
            return false;
    }
    out.isCall = true;
    out.procedure = name;
    out.arguments = args;
    out.markerCount = markers;
    return true;
}

}  // namespace

// ---- tokens ----------------------------------------------------------------

Tokens tokenize(const QString& sql)
{
    // Each character lands in exactly one token, and each token's text is taken from the input
    // unchanged, so join(tokenize(s)) gives s back.
    Tokens out;
    const int n = static_cast<int>(sql.size());
    int i = 0;
    auto push = [&](TokenKind kind, int start) { out.append(Token{kind, sql.mid(start, i - start)}); };
    while (i < n) {
        const int start = i;
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(TokenKind::Space, start);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // A line comment stops before the newline, which becomes part of the next blank token.
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            push(TokenKind::Comment, start);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype endAt = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            i = endAt < 0 ? n : static_cast<int>(endAt) + 2;
            push(TokenKind::Comment, start);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            // The same character closes a quote, and ']' closes '['. A doubled closer ('' or ]])
            // is an escaped character and does not end the token. An unclosed quote runs to the
            // end. Only single quotes make a String.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == QLatin1Char('\'') ? TokenKind::String : TokenKind::QuotedName, start);
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            // 0x is followed by hex digits. Otherwise the number is digits, an optional fraction
            // and an exponent only when a digit follows e, so "1e" is the number 1 and then the
            // word e.
            if (c == QLatin1Char('0') && (next == QLatin1Char('x') || next == QLatin1Char('X'))) {
                i += 2;
                while (i < n && isxdigit(sql[i].toLatin1()))
                    ++i;
            } else {
                while (i < n && sql[i].isDigit())
                    ++i;
                if (i < n && sql[i] == QLatin1Char('.')) {
                    ++i;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
                if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                    int j = i + 1;
                    if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-')))
                        ++j;
                    if (j < n && sql[j].isDigit()) {
                        i = j;
                        while (i < n && sql[i].isDigit())
                            ++i;
                    }
                }
            }
            push(TokenKind::Number, start);
        } else if (c == QLatin1Char('?')) {
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            push(TokenKind::Parameter, start);
        } else if ((c == QLatin1Char('@') || c == QLatin1Char(':') || c == QLatin1Char('$'))
                   && (isWordStart(next) || next == QLatin1Char('@'))) {
            i += 1;
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(TokenKind::Parameter, start);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(TokenKind::Word, start);
        } else {
            static const char* const pairs[] = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>"};
            // Each listed pair is one Symbol; any other character, a lone | included, is a
            // one-character Symbol.
            int len = 1;
            for (const char* p : pairs) {
                if (c == QLatin1Char(p[0]) && next == QLatin1Char(p[1])) {
                    len = 2;
                    break;
                }
            }
            i += len;
            push(TokenKind::Symbol, start);
        }
    }
    return out;
}

QString join(const Tokens& tokens)
{
    QString s;
    for (const Token& t : tokens)
        s += t.text;
    return s;
}

// Cuts at ';' outside trigger bodies. The ';' itself is dropped, and so is any piece holding only
// blanks and comments.
QList<Tokens> splitStatements(const Tokens& tokens)
{
    QList<Tokens> out;
    Tokens current;
    int block = 0;
    bool trigger = false;
    auto flush = [&] {
        bool any = false;
        for (const Token& t : current)
            any = any || t.significant();
        if (any)
            out.append(current);
        current.clear();
        block = 0;
        trigger = false;
    };
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Word && !trigger) {
            // CREATE [TEMP] TRIGGER: its body holds semicolons of its own
            int sig = 0;
            for (const Token& c : current)
                sig += c.significant() ? 1 : 0;
            // TRIGGER counts only as the second or third significant word of a statement opened by
            // CREATE. That covers CREATE TRIGGER and CREATE TEMP TRIGGER, judged before the word
            // is appended.
            if (sig <= 2 && t.isWord(QLatin1String("trigger")) && !current.isEmpty()) {
                const int first = nextSig(current, -1);
                trigger = first >= 0 && current[first].isWord(QLatin1String("create"));
            }
        }
        if (trigger && t.kind == TokenKind::Word) {
            // In a trigger, BEGIN and CASE open a block and END closes one. Semicolons inside
            // BEGIN … END therefore do not split, and the statement ends at the first ';' once
            // every block is closed.
            if (t.isWord(QLatin1String("begin")) || t.isWord(QLatin1String("case")))
                ++block;
            else if (t.isWord(QLatin1String("end")))
                --block;
        }
        if (t.isSymbol(';') && block <= 0) {
            flush();
            continue;
        }
        current.append(t);
    }
    flush();
    return out;
}

QString unquoteString(const QString& literal)
{
    // 'O''Brien' gives O'Brien.
    QString s = literal;
    if (s.startsWith(QLatin1Char('\'')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char('\'')))
        s.chop(1);
    s.replace(QLatin1String("''"), QLatin1String("'"));
    return s;
}

QString unquoteName(const Token& token)
{
    // [a]]b] gives a]b; a plain word, or a token shorter than two characters, is returned as is.
    if (token.kind != TokenKind::QuotedName || token.text.size() < 2)
        return token.text;
    const QChar open = token.text.front();
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    QString s = token.text.mid(1, token.text.size() - 2);
    s.replace(QString(2, close), QString(close));
    return s;
}

const QStringList& databases()
{
    static const QStringList names{QStringLiteral("QEL"), QStringLiteral("PATIENT_DATA"), QStringLiteral("BILLING"),
                                   QStringLiteral("BUILD_FILE"), QStringLiteral("RADIOLOGY")};
    return names;
}

QString canonicalDatabase(const QString& name)
{
    // Returns the listed spelling whatever the case, so billing gives BILLING. An unknown name
    // gives empty, which callers read as no database.
    for (const QString& d : databases()) {
        if (d.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    }
    return QString();
}

const SpanningViews& spanningViews()
{
    // Built once from the resource views.sql: its statements, and the name after each statement's
    // first VIEW. IF NOT EXISTS, three words, is skipped. A missing resource leaves both lists
    // empty.
    static const SpanningViews views = [] {
        SpanningViews v;
        QFile file(QStringLiteral(":/server/schema/views.sql"));
        if (file.open(QIODevice::ReadOnly))
            v.statements = splitStatements(tokenize(QString::fromUtf8(file.readAll())));
        // The name after CREATE [TEMP] VIEW [IF NOT EXISTS].
        for (const Tokens& t : std::as_const(v.statements)) {
            QList<int> sig;
            for (int k = 0; k < t.size(); ++k) {
                if (t[k].significant())
                    sig.append(k);
            }
            for (int k = 0; k + 1 < sig.size(); ++k) {
                if (!t[sig[k]].isWord(QLatin1String("view")))
                    continue;
                int at = k + 1;
                if (at + 3 < sig.size() && t[sig[at]].isWord(QLatin1String("if")))
                    at += 3;
                v.names.append(unquoteName(t[sig[at]]));
                break;
            }
        }
        return v;
    }();
    return views;
}

QString sqliteSchema(const QString& database)
{
    // QEL maps to SQLite's main schema, and every other known database keeps its own name; an
    // unknown one gives empty.
    const QString d = canonicalDatabase(database);
    return d == QLatin1String("QEL") ? QStringLiteral("main") : d;
}

Statement translateStatement(Tokens tokens)
{
    // The passes, in order. Markers are numbered first so that passes which
    // move text (TOP) keep each value bound to its own marker.
    unicodeLiterals(tokens);
    Statement s;
    s.markerCount = numberMarkers(tokens);
    qualifiedNames(tokens);
    truncateTable(tokens);
    functions(tokens);
    top(tokens);
    // Concatenation runs before arithmetic, so a text '+' is already '||' when arithmetic looks
    // for + - * /, and there '||' binds inside operands.
    concatenation(tokens, 0, static_cast<int>(tokens.size()));
    arithmetic(tokens);
    // Collation runs after arithmetic so qel_ calls mark number sides.
    comparisonCollation(tokens);
    textCollation(tokens);
    s.text = join(tokens).trimmed();
    return s;
}

Translation translate(const QString& text)
{
    Translation out;
    const QList<Tokens> statements = splitStatements(tokenize(text));
    // Only a text of exactly one statement is tried as a procedure call. N'…' prefixes are removed
    // first so that string arguments read as strings.
    if (statements.size() == 1) {
        Tokens t = statements.first();
        unicodeLiterals(t);
        if (parseCall(t, out))
            return out;
    }
    // Otherwise every statement is translated, and their marker counts are summed.
    for (const Tokens& t : statements) {
        Statement s = translateStatement(t);
        out.markerCount += s.markerCount;
        out.statements.append(s);
    }
    return out;
}

}  // namespace tsql
