#pragma once

#include "ColumnRules.h"
#include "TsqlRewriter.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class EmbeddedConnection;

// One declared parameter of a stored procedure.
struct ProcedureParameter {
    QString name;  // with its "@"
    QString type;  // as declared: "varchar(10)", "int", "datetime"
    bool hasDefault = false;
    QVariant defaultValue;  // null when the default is NULL
    bool output = false;    // declared OUTPUT
};

// What a parameter's declared type asks of an argument, read once when the
// procedure is loaded: every call converts its arguments by it.
struct ParameterType {
    enum class Kind { Text, Integer, Real, Date, Other };
    Kind kind = Kind::Other;
    QString base;                               // "varchar", "money", ... in lower case
    int length = -1;                            // "varchar(10)": 10; -1 when none is given
    std::optional<embedded::NumericType> range; // what a number of the type holds
    bool isBit() const { return base == QLatin1String("bit"); }
    bool isBigint() const { return base == QLatin1String("bigint"); }
    bool isMoney() const { return base.endsWith(QLatin1String("money")); }

    static ParameterType of(const QString& declared);
};

// A procedure written in C++, for logic SQLite cannot state. It gets one value
// per declared parameter (defaults filled in, converted to the declared types)
// and runs inside the call's savepoint: a throw undoes what it wrote. What it
// leaves in an OUTPUT parameter's place is that parameter's value.
using NativeProcedure = std::function<Recordset(EmbeddedConnection&, QVariantList& args)>;

struct ProcedureDefinition {
    QString database;  // canonical: "QEL", "PATIENT_DATA", ...
    QString name;      // as declared
    QList<ProcedureParameter> parameters;
    QList<ParameterType> types;         // one for each parameter, in order
    QList<tsql::Statement> statements;  // a procedure file's statements, translated
    NativeProcedure native;             // set for a procedure written in C++
    QString source;                     // the file it came from, or "C++"
};
using ProcedureHandle = std::shared_ptr<const ProcedureDefinition>;

// The stored procedures of the embedded server: one file per procedure under
// server/procedures/<DATABASE>/<name>.sql (Qt resources), plus procedures
// registered at run time in C++ or as script text. Names are found without
// regard to case; a registered procedure hides a file of the same name.
// Format of the files: server/README.md.
class EmbeddedProcedures {
public:
    static void registerProcedure(const QString& database, const QString& name,
                                  const QList<ProcedureParameter>& parameters, NativeProcedure procedure);
    // parameters as a file declares them: "@HospNum varchar(10), @Mode int = 0"
    static void registerProcedure(const QString& database, const QString& name, const QString& parameters,
                                  NativeProcedure procedure);
    // A procedure in the file format, from text (tests, tools).
    static void registerScript(const QString& database, const QString& name, const QString& text);
    static void unregisterProcedure(const QString& database, const QString& name);
    // Changes with every registration and removal: a procedure a connection
    // looked up earlier under the same number is still the one a name finds.
    static std::uint64_t generation();

    // The procedure, or null when there is none. Throws DbError when its file
    // cannot be read as a procedure.
    static ProcedureHandle find(const QString& database, const QString& name);

    // Reads a file's text; throws DbError (naming source) when it is malformed.
    static ProcedureHandle parseScript(const QString& database, const QString& name, const QString& text,
                                       const QString& source);
    static QList<ProcedureParameter> parseParameters(const QString& declaration, const QString& source);

    struct CatalogEntry {
        QString database;
        QString name;
        QList<ProcedureParameter> parameters;
    };
    // Every procedure of the database (all databases when empty), files and registered.
    static QList<CatalogEntry> catalog(const QString& database = QString());
};
