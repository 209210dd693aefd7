/*
 * Keeps one process-wide registry of stored procedures from two sources: procedures registered at
 * run time, as C++ functions or as script text, and .sql resource files under
 * ":/server/procedures/<database>/". Both are keyed by keyOf's lower-case "database/name". find
 * looks in the registered table first. Only then does it list the resource files, once per
 * process, and parse the one it needs on first request, caching the result. parseScript reads a
 * file's leading comment header for a PARAMETERS declaration, hands it to parseParameters, and
 * translates the statements. One mutex guards the registry, and an atomic counter lets
 * generation() show that registrations changed.
 */
#include "EmbeddedProcedures.h"

#include "platform/db/DbError.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <atomic>
#include <map>
#include <mutex>

namespace {

// Error source given to every DbError raised in this file.
const QString source = QStringLiteral("Embedded server");

// registered and parsedFiles share keyOf keys, so a registration hides the file with the same key
// because find and catalog consult registered after or over the files. No function here removes an
// entry from parsedFiles or files.
struct Registry {
    std::mutex mutex;
    QHash<QString, ProcedureHandle> registered;  // key: "DATABASE/name" in lower case
    // Set before the walk, so listFiles walks the resource tree at most once even if a later step
    // throws.
    bool filesListed = false;
    std::map<QString, QString> files;  // key -> resource path, ordered for a stable catalog
    QHash<QString, ProcedureHandle> parsedFiles;
};

// Function-local static: built on first use, and its construction is thread-safe under C++11.
Registry& registry()
{
    static Registry r;
    return r;
}

// Kept outside Registry and atomic, so generation() reads it without taking the mutex.
std::atomic<std::uint64_t> registrations{0};

// Each parameter's type read once, as the definition is made.
void readTypes(ProcedureDefinition& p)
{
    // Cleared and refilled in parameter order, so types[i] always describes parameters[i].
    p.types.clear();
    p.types.reserve(p.parameters.size());
    for (const ProcedureParameter& parameter : std::as_const(p.parameters))
        p.types.append(ParameterType::of(parameter.type));
}

QString requireDatabase(const QString& database)
{
    // An empty canonical name means the database is unknown, which is reported as error 911 with
    // the name as the caller gave it.
    const QString d = tsql::canonicalDatabase(database.trimmed());
    if (d.isEmpty())
        throw DbError(911, source, QStringLiteral("Database '%1' does not exist.").arg(database));
    return d;
}

QString keyOf(const QString& database, const QString& name)
{
    // The database is only lower-cased, because callers pass a canonical name, while the procedure
    // name is also trimmed: ("QEL", " sp_Get ") gives "qel/sp_get".
    return database.toLower() + QLatin1Char('/') + name.trimmed().toLower();
}

void listFiles(Registry& r)
{
    if (r.filesListed)
        return;
    r.filesListed = true;
    // A file's parent folder names its database and its base name names the procedure, so
    // ":/server/procedures/QEL/sp_Get.sql" is listed as "qel/sp_get". Files in folders that are
    // not canonical databases are skipped.
    QDirIterator it(QStringLiteral(":/server/procedures"), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString database = tsql::canonicalDatabase(info.dir().dirName());
        if (!database.isEmpty())
            r.files[keyOf(database, info.completeBaseName())] = info.filePath();
    }
}

// The caller must hold the registry mutex. Returns null when no file has the key. A file that
// cannot be opened or parsed throws before anything is cached, so the next lookup tries it again.
ProcedureHandle loadFile(Registry& r, const QString& key)
{
    const auto parsed = r.parsedFiles.constFind(key);
    if (parsed != r.parsedFiles.constEnd())
        return *parsed;
    const auto file = r.files.find(key);
    if (file == r.files.end())
        return nullptr;
    QFile f(file->second);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(-1, source, QStringLiteral("The procedure file %1 cannot be read.").arg(file->second));
    const QFileInfo info(file->second);
    // The procedure name keeps the file's own case, and the resource path becomes the source named
    // in parse errors.
    ProcedureHandle p = EmbeddedProcedures::parseScript(tsql::canonicalDatabase(info.dir().dirName()),
                                                        info.completeBaseName(), QString::fromUtf8(f.readAll()),
                                                        file->second);
    r.parsedFiles.insert(key, p);
    return p;
}

// Reads one literal starting at t[k], leaving k on its last token. For example, "-5" gives the
// qlonglong -5, "-1.5" gives a double, N'ab' gives "ab", and NULL gives a null QVariant with ok
// still true. Anything else sets ok to false.
QVariant literalValue(const tsql::Tokens& t, int& k, bool& ok)
{
    ok = true;
    bool negative = false;
    if (t[k].isSymbol('-')) {
        negative = true;
        ++k;
        // A minus may be separated from its number only by insignificant tokens, and it must be
        // followed by a number, so -'x' is refused.
        while (k < t.size() && !t[k].significant())
            ++k;
        if (k >= t.size() || t[k].kind != tsql::TokenKind::Number) {
            ok = false;
            return {};
        }
    }
    const tsql::Token& v = t[k];
    if (v.kind == tsql::TokenKind::String)
        return tsql::unquoteString(v.text);
    if (v.kind == tsql::TokenKind::Word && (v.text == QLatin1String("N") || v.text == QLatin1String("n"))
        && k + 1 < t.size() && t[k + 1].kind == tsql::TokenKind::String)
        return tsql::unquoteString(t[++k].text);
    if (v.kind == tsql::TokenKind::Number) {
        bool isInt = false;
        // "1.5", or an integer beyond 64 bits, fails toLongLong and is read as a double instead.
        const qlonglong i = v.text.toLongLong(&isInt);
        if (isInt)
            return negative ? -i : i;
        return negative ? -v.text.toDouble() : v.text.toDouble();
    }
    if (v.isWord(QLatin1String("null")))
        return QVariant();
    ok = false;
    return {};
}

}  // namespace

// A later registration under the same key replaces the earlier one. Holders of the old shared
// handle keep their definition alive.
void EmbeddedProcedures::registerProcedure(const QString& database, const QString& name,
                                           const QList<ProcedureParameter>& parameters, NativeProcedure procedure)
{
    auto p = std::make_shared<ProcedureDefinition>();
    p->database = requireDatabase(database);
    p->name = name.trimmed();
    p->parameters = parameters;
    readTypes(*p);
    p->native = std::move(procedure);
    p->source = QStringLiteral("C++");
    Registry& r = registry();
    // The definition is built before the lock is taken, so the lock covers only the map insert.
    std::lock_guard lock(r.mutex);
    r.registered.insert(keyOf(p->database, p->name), p);
    // Bumped on replacement as well, so any change to what a name finds changes generation().
    ++registrations;
}

void EmbeddedProcedures::registerProcedure(const QString& database, const QString& name, const QString& parameters,
                                           NativeProcedure procedure)
{
    // The procedure name doubles as the location named in parameter parse errors.
    registerProcedure(database, name, parseParameters(parameters, name), std::move(procedure));
}

void EmbeddedProcedures::registerScript(const QString& database, const QString& name, const QString& text)
{
    const QString d = requireDatabase(database);
    // The source reads like "QEL..sp_Name", so errors name the database and procedure in place of
    // a file.
    ProcedureHandle p = parseScript(d, name.trimmed(), text, d + QLatin1String("..") + name.trimmed());
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.registered.insert(keyOf(d, name), p);
    ++registrations;
}

void EmbeddedProcedures::unregisterProcedure(const QString& database, const QString& name)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // An unknown database canonicalizes to empty, which gives a key that no registration can have,
    // since requireDatabase never stores an empty database.
    r.registered.remove(keyOf(tsql::canonicalDatabase(database), name));
    ++registrations;
}

std::uint64_t EmbeddedProcedures::generation()
{
    return registrations.load();
}

// Classifies by the lower-cased name before any parenthesis. "varchar(10)" is Text with length 10,
// "decimal(18,2)" is Real with length 18 plus a numeric range, and "uniqueidentifier" is Other.
ParameterType ParameterType::of(const QString& declared)
{
    static const QSet<QString> text{"varchar", "nvarchar", "char", "nchar", "text", "ntext", "sysname"};
    static const QSet<QString> ints{"int", "bigint", "smallint", "tinyint", "bit"};
    static const QSet<QString> reals{"money", "smallmoney", "decimal", "numeric", "float", "real"};
    static const QSet<QString> dates{"datetime", "smalldatetime", "date", "datetime2"};
    ParameterType t;
    t.base = declared.section(QLatin1Char('('), 0, 0).trimmed().toLower();
    if (text.contains(t.base))
        t.kind = Kind::Text;
    else if (ints.contains(t.base))
        t.kind = Kind::Integer;
    else if (reals.contains(t.base))
        t.kind = Kind::Real;
    else if (dates.contains(t.base))
        t.kind = Kind::Date;
    const qsizetype open = declared.indexOf(QLatin1Char('('));
    if (open >= 0) {
        bool ok = false;
        // For "decimal(18,2)", the text after '(' is "18,2)", which is cut to "18,2" and then to
        // "18". "varchar(max)" fails toInt, so length stays -1.
        const int n = declared.mid(open + 1).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
        if (ok)
            t.length = n;
    }
    // Only numeric kinds get a range from numericType.
    if (t.kind == Kind::Integer || t.kind == Kind::Real)
        t.range = embedded::numericType(declared);
    return t;
}

// Unlike the register calls, an unknown database yields null here rather than an error. A file is
// parsed while the mutex is held, so concurrent lookups wait on that parse.
ProcedureHandle EmbeddedProcedures::find(const QString& database, const QString& name)
{
    const QString d = tsql::canonicalDatabase(database.trimmed());
    if (d.isEmpty())
        return nullptr;
    const QString key = keyOf(d, name);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto reg = r.registered.constFind(key);
    if (reg != r.registered.constEnd())
        return *reg;
    listFiles(r);
    return loadFile(r, key);
}

// Reads a list such as "@a int = 0, @b varchar(10) OUTPUT". Empty text, "none" and "(none)", in
// any case, mean no parameters.
QList<ProcedureParameter> EmbeddedProcedures::parseParameters(const QString& declaration, const QString& where)
{
    QList<ProcedureParameter> out;
    const QString trimmed = declaration.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("(none)"), Qt::CaseInsensitive) == 0
        || trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return out;
    const tsql::Tokens tokens = tsql::tokenize(trimmed);
    auto bad = [&](const QString& why) {
        return DbError(-1, source, QStringLiteral("The parameters of procedure %1 cannot be read: %2").arg(where, why));
    };
    // split at top-level commas
    QList<tsql::Tokens> pieces{{}};
    // Depth tracking keeps the comma inside "decimal(18,2)" from splitting a parameter.
    int depth = 0;
    for (const tsql::Token& t : tokens) {
        if (t.isSymbol('('))
            ++depth;
        else if (t.isSymbol(')'))
            --depth;
        if (depth == 0 && t.isSymbol(',')) {
            pieces.append(tsql::Tokens());
            continue;
        }
        pieces.last().append(t);
    }
    for (const tsql::Tokens& piece : pieces) {
        tsql::Tokens t;
        for (const tsql::Token& tok : piece) {
            // Comments are dropped before parsing, but error messages quote the raw piece,
            // comments included.
            if (tok.kind != tsql::TokenKind::Comment)
                t.append(tok);
        }
        int k = 0;
        while (k < t.size() && !t[k].significant())
            ++k;
        if (k >= t.size() || t[k].kind != tsql::TokenKind::Parameter || !t[k].text.startsWith(QLatin1Char('@')))
            throw bad(QStringLiteral("\"%1\" does not start with an @name").arg(tsql::join(piece).trimmed()));
        ProcedureParameter p;
        p.name = t[k].text;
        // Names clash without regard to case, so "@A" after "@a" is refused.
        for (const ProcedureParameter& other : out) {
            if (other.name.compare(p.name, Qt::CaseInsensitive) == 0)
                throw bad(QStringLiteral("%1 is declared twice").arg(p.name));
        }
        ++k;
        QString type;
        // The type is every token up to '=', OUTPUT or OUT. Dropping spaces afterwards turns
        // "decimal (18, 2)" into "decimal(18,2)".
        for (; k < t.size(); ++k) {
            if (t[k].isSymbol('=') || t[k].isWord(QLatin1String("output")) || t[k].isWord(QLatin1String("out")))
                break;
            type += t[k].text;
        }
        p.type = type.simplified().remove(QLatin1Char(' '));
        if (p.type.isEmpty())
            throw bad(QStringLiteral("%1 has no type").arg(p.name));
        if (k < t.size() && t[k].isSymbol('=')) {
            ++k;
            while (k < t.size() && !t[k].significant())
                ++k;
            bool ok = false;
            // An '=' with nothing after it leaves ok false, so it is reported as a non-literal
            // default.
            if (k < t.size())
                p.defaultValue = literalValue(t, k, ok);
            if (!ok)
                throw bad(QStringLiteral("the default of %1 is not a literal").arg(p.name));
            p.hasDefault = true;
            // Moves past the literal's last token, which literalValue left k on.
            ++k;
        }
        // After the type and default, only OUTPUT or OUT may follow. In "@x int = 1 2", the "2" is
        // reported as unexpected.
        for (; k < t.size(); ++k) {
            if (t[k].isWord(QLatin1String("output")) || t[k].isWord(QLatin1String("out")))
                p.output = true;
            else if (t[k].significant())
                throw bad(QStringLiteral("unexpected \"%1\" after %2").arg(t[k].text, p.name));
        }
        out.append(p);
    }
    return out;
}

// The header is the run of "--" lines at the top. A PARAMETERS: line opens the declaration, and
// following comment lines that start with '@' continue it, so "-- Parameters: @a int," then "--
// @b date" gives "@a int, @b date".
ProcedureHandle EmbeddedProcedures::parseScript(const QString& database, const QString& name, const QString& text,
                                                const QString& where)
{
    auto p = std::make_shared<ProcedureDefinition>();
    p->database = database;
    p->name = name;
    p->source = where;
    // The header: the comment lines before the first statement.
    QString declaration;
    bool found = false;
    bool continuing = false;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        // A blank line ends a continuation but not the header.
        if (line.isEmpty()) {
            continuing = false;
            continue;
        }
        // The first line that is not a comment ends the header.
        if (!line.startsWith(QLatin1String("--")))
            break;
        const QString comment = line.mid(2).trimmed();
        static const QLatin1String keyword("PARAMETERS");
        // Matches "PARAMETERS" in any case, followed by optional blanks and then a colon.
        // "Parameters of this call" is an ordinary comment.
        if (comment.startsWith(keyword, Qt::CaseInsensitive) && comment.mid(keyword.size()).trimmed().startsWith(QLatin1Char(':'))) {
            if (found)
                throw DbError(-1, source, QStringLiteral("The procedure file %1 declares its parameters twice.").arg(where));
            found = true;
            declaration = comment.mid(comment.indexOf(QLatin1Char(':')) + 1);
            continuing = true;
        } else if (continuing && comment.startsWith(QLatin1Char('@'))) {
            declaration += QLatin1Char(' ') + comment;
        } else {
            continuing = false;
        }
    }
    p->parameters = parseParameters(declaration, where);
    readTypes(*p);
    // The whole text is tokenized, header included, and each statement is translated separately.
    for (const tsql::Tokens& statement : tsql::splitStatements(tsql::tokenize(text)))
        p->statements.append(tsql::translateStatement(statement));
    return p;
}

// An empty database lists all databases, and an unknown one lists nothing. Every matching file is
// loaded, so one malformed file makes the call throw.
QList<EmbeddedProcedures::CatalogEntry> EmbeddedProcedures::catalog(const QString& database)
{
    const QString only = database.isEmpty() ? QString() : tsql::canonicalDatabase(database);
    if (!database.isEmpty() && only.isEmpty())
        return {};
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    listFiles(r);
    std::map<QString, ProcedureHandle> all;
    // The std::map orders the result by lower-case key. A registered entry is written after the
    // file entry with the same key and replaces it.
    for (const auto& [key, path] : r.files) {
        // The prefix includes the '/', so database "QEL" matches "qel/..." but never "qelx/...".
        if (only.isEmpty() || key.startsWith(only.toLower() + QLatin1Char('/')))
            all[key] = loadFile(r, key);
    }
    for (auto it = r.registered.constBegin(); it != r.registered.constEnd(); ++it) {
        if (only.isEmpty() || (*it)->database == only)
            all[it.key()] = *it;
    }
    QList<CatalogEntry> out;
    for (const auto& [key, p] : all)
        out.append(CatalogEntry{p->database, p->name, p->parameters});
    return out;
}
