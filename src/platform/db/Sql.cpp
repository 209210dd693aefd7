/*
 * Builds the Sql values that statements and procedure calls travel in. It gives them a log text
 * that counts the values instead of showing them, and splits dotted object names into database and
 * object.
 */
#include "Sql.h"

#include <QStringList>

Sql sql(const QString& text, const QVariantList& values)
{
    return Sql{Sql::Kind::Statement, text, values};
}

Sql call(const QString& procedure, const QVariantList& args)
{
    return Sql{Sql::Kind::Procedure, procedure.trimmed(), args};
}

QString Sql::describe() const
{
    if (kind == Kind::Procedure)
        return QStringLiteral("%1 (%2 argument(s))").arg(text).arg(values.size());
    return text.simplified();
}

QualifiedName splitQualifiedName(const QString& name)
{
    const QString n = name.trimmed();
    const QStringList parts = n.split(QLatin1Char('.'));
    QualifiedName q;
    // "DB..name" splits into "DB", "" and "name". The middle part, whether empty or an owner, is
    // dropped.
    if (parts.size() >= 3) {
        q.database = parts.first().trimmed();
        q.object = parts.last().trimmed();
    } else if (parts.size() == 2) {
        // "dbo.name" names an object of the current database
        q.object = parts.last().trimmed();
    } else {
        q.object = n;
    }
    // Strips one outer pair of brackets only when both are present, so "[a" stays as it is.
    auto unbracket = [](QString s) {
        if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
            s = s.mid(1, s.size() - 2);
        return s;
    };
    q.database = unbracket(q.database);
    q.object = unbracket(q.object);
    return q;
}
