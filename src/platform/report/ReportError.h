#pragma once

#include "platform/db/DbError.h"

// A failure of the report runtime: a template that cannot be read, a
// sub-report that does not exist, a value a parameter field cannot take, an
// export that could not be written. It is a DbError so that the handlers'
// guard shows it like any other failed component call.
class ReportError : public DbError {
public:
    enum Code {
        CannotOpen = 20501,      // the template file cannot be read
        SyntaxError = 20502,     // the template does not parse
        NoSuchSubreport = 20503,
        BadParameter = 20504,    // no such parameter field, or a value it cannot take
        NotRun = 20505,          // layout asked for before the data was fetched
        ExportFailed = 20506,
        NoSuchField = 20507,     // the template names a field its data does not have
    };

    ReportError(Code code, const QString& description)
        : DbError(code, QStringLiteral("Report"), description) {}

    Code code() const { return static_cast<Code>(number()); }
};
