#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

// A statement or a stored-procedure call with its values. Values always travel
// as bound parameters: statement text marks them with "?", a call lists them in
// the procedure's argument order. Nothing typed or stored is ever pasted into
// the text.
struct Sql {
    enum class Kind { Statement, Procedure };

    Kind kind = Kind::Statement;
    QString text;          // statement with "?" markers, or "DB..procedure"
    QVariantList values;   // bound in order; an invalid QVariant binds NULL

    bool isCall() const { return kind == Kind::Procedure; }
    // For error messages and logs: the text with the number of values, never the values.
    QString describe() const;
};

// An output parameter of a procedure call. Output parameters follow the
// call's values in the procedure's argument order.
struct OutputParameter {
    QString name;  // "@QELNum"
    QMetaType type = QMetaType::fromType<QString>();
    int size = 0;  // characters, for text
};

Sql sql(const QString& text, const QVariantList& values = {});
Sql call(const QString& procedure, const QVariantList& args = {});

// Splits "DB..name", "DB.dbo.name", "dbo.name" or "name" into database and object.
// The database is empty when the name carries none.
struct QualifiedName {
    QString database;
    QString object;
};
QualifiedName splitQualifiedName(const QString& name);
