#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Turns the T-SQL that the client sends into SQLite. Works on tokens, so text
// inside string literals, comments and quoted or [bracketed] names is never
// touched. Each rewrite is one small pass over a statement's tokens; a new
// server function or syntax is one more pass (see the list in translate()).
namespace tsql {

enum class TokenKind {
    Space,       // blanks and line breaks
    Comment,     // -- to the end of the line, /* ... */
    Word,        // names and keywords
    QuotedName,  // [name], "name", `name`
    String,      // 'text' ('' inside)
    Number,
    Parameter,   // ? (client marker), @name, :name, $name
    Symbol,      // operators and punctuation
};

struct Token {
    TokenKind kind;
    QString text;

    bool isWord(QLatin1StringView w) const { return kind == TokenKind::Word && text.compare(w, Qt::CaseInsensitive) == 0; }
    bool isSymbol(char c) const { return kind == TokenKind::Symbol && text.size() == 1 && text[0] == QLatin1Char(c); }
    bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
};
using Tokens = QList<Token>;

Tokens tokenize(const QString& sql);
QString join(const Tokens& tokens);
// Splits a script into statements at ';' (not inside a trigger's BEGIN ... END);
// statements holding only blanks and comments are dropped.
QList<Tokens> splitStatements(const Tokens& tokens);
// The text of a string literal token, quotes removed and '' undone.
QString unquoteString(const QString& literal);
// A name without its [brackets] or "quotes".
QString unquoteName(const Token& token);

// The databases of the hospital's server, as SQLite knows them: the default
// database (QEL) is SQLite's "main", the others are attached under their names.
const QStringList& databases();
QString canonicalDatabase(const QString& name);  // "billing" -> "BILLING"; empty when unknown
QString sqliteSchema(const QString& database);   // "QEL" -> "main", "BILLING" -> "BILLING"
// Views of QEL that read other databases (server/schema/views.sql): SQLite
// keeps such a view only in a connection's temp schema, so every connection
// makes them and "QEL..name" of one of them becomes "temp.name".
struct SpanningViews {
    QList<Tokens> statements;
    QStringList names;
};
const SpanningViews& spanningViews();

// One argument of a procedure call written in statement text: either the
// next client value ("?") or a literal.
struct CallArgument {
    int valueIndex = -1;  // index into the statement's values, or -1 for a literal
    QVariant literal;
};

struct Statement {
    QString text;         // SQLite text; client markers numbered ?1, ?2, ...
    int markerCount = 0;  // how many client values the statement takes
};

struct Translation {
    QList<Statement> statements;
    // "EXEC QEL..sp_x ?, 'a'" or "QEL..sp_x ?": a procedure call.
    bool isCall = false;
    QString procedure;
    QList<CallArgument> arguments;
    int markerCount = 0;  // all statements together
};

Translation translate(const QString& text);
// Applies the rewrites to one statement's tokens and returns the SQLite text.
Statement translateStatement(Tokens tokens);

}  // namespace tsql
