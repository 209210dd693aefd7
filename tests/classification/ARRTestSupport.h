#pragma once

#include "support/QtPrinters.h"

#include "classification/frmARR.h"
#include "platform/db/Workstation.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "server/demo/DemoUsers.h"
#include "shell/Globals.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The embedded server seen through a connection that records every call the
// program makes and can make chosen calls fail, as the server or its provider
// would.
class RecordingConnection : public Connection {
public:
    explicit RecordingConnection(Connection& server) : server_(server) {}

    struct Call {
        QString kind;  // "open", "execute", "begin", "commit", "rollback"
        Sql sql;
    };

    // Calls whose procedure name or statement text holds the pattern (case ignored).
    QList<Call> callsTo(const QString& pattern) const
    {
        QList<Call> found;
        for (const Call& c : calls_) {
            if (!c.sql.text.isEmpty() && matches(c.sql, pattern))
                found.append(c);
        }
        return found;
    }
    QStringList trail() const
    {
        QStringList t;
        for (const Call& c : calls_)
            t.append(c.sql.text.isEmpty() ? c.kind : c.kind + QLatin1Char(' ') + c.sql.text.simplified());
        return t;
    }
    void clearCalls() { calls_.clear(); }
    // Calls matching the pattern get this result instead of the server's.
    void answer(const QString& pattern, const Recordset& result) { answers_.append({pattern, result}); }
    // The next call matching the pattern throws, without reaching the server.
    void failOn(const QString& pattern, const QString& description)
    {
        failures_.append({pattern, description, false});
    }
    // The next call matching the pattern runs, then leaves an error in the list.
    void leaveErrorOn(const QString& pattern, const QString& description)
    {
        failures_.append({pattern, description, true});
    }

    Recordset open(const Sql& statement) override
    {
        record(QStringLiteral("open"), statement);
        const std::optional<Failure> f = failureFor(statement);
        if (f && !f->afterwards)
            fail({-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), f->description, {}});
        for (const auto& [pattern, result] : answers_) {
            if (matches(statement, pattern))
                return result;
        }
        Recordset rs = forward([&] { return server_.open(statement); });
        if (f)
            addError({-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), f->description, {}});
        return rs;
    }
    long execute(const Sql& statement) override
    {
        record(QStringLiteral("execute"), statement);
        const std::optional<Failure> f = failureFor(statement);
        if (f && !f->afterwards)
            fail({-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), f->description, {}});
        const long n = forward([&] { return server_.execute(statement); });
        if (f)
            addError({-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), f->description, {}});
        return n;
    }
    void beginTrans() override { record(QStringLiteral("begin"), {}); server_.beginTrans(); }
    void commitTrans() override { record(QStringLiteral("commit"), {}); server_.commitTrans(); }
    void rollbackTrans() override { record(QStringLiteral("rollback"), {}); server_.rollbackTrans(); }
    bool inTransaction() const override { return server_.inTransaction(); }
    QString defaultDatabase() const override { return server_.defaultDatabase(); }
    void setDefaultDatabase(const QString& database) override { server_.setDefaultDatabase(database); }
    int state() const override { return server_.state(); }
    void close() override {}
    QString connectionString() const override { return server_.connectionString(); }

private:
    struct Failure {
        QString pattern;
        QString description;
        bool afterwards = false;
    };

    static bool matches(const Sql& s, const QString& pattern)
    {
        return s.text.simplified().contains(pattern.simplified(), Qt::CaseInsensitive);
    }
    void record(const QString& kind, const Sql& statement)
    {
        clearErrors();
        calls_.append({kind, statement});
    }
    std::optional<Failure> failureFor(const Sql& statement)
    {
        for (int i = 0; i < failures_.size(); ++i) {
            if (matches(statement, failures_[i].pattern))
                return failures_.takeAt(i);
        }
        return std::nullopt;
    }
    template<class F>
    auto forward(F f) -> decltype(f())
    {
        try {
            return f();
        } catch (const DbError& e) {
            fail(e.item());
        }
    }

    Connection& server_;
    QList<Call> calls_;
    QList<Failure> failures_;
    QList<std::pair<QString, Recordset>> answers_;
};

// A test with the embedded server (the tiny demo hospital), the demo user
// E0101 logged on over a recording connection, and fresh windows.
class ARRTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DemoUsers::create(server_.db(), QStringLiteral("pw"), 1000);
        std::shared_ptr<Connection> shared(&connection_, [](Connection*) {});
        CurrentUser::setConnectionFactory([shared](const QString&) { return shared; });
        gCurrentUser = std::make_unique<CurrentUser>();
        gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
        ASSERT_TRUE(gCurrentUser->logOn(QStringLiteral("E0101"), QStringLiteral("pw")));
        gConnection = gCurrentUser->sharedConnection();
        gEmployeeCode = gCurrentUser->employeecode();
        connection_.clearCalls();
    }
    void TearDown() override
    {
        gReport.reset();
        QApplication::restoreOverrideCursor();
        resetLoginState();
        CurrentUser::setConnectionFactory(nullptr);
    }

    // ---- the data ----
    void exec(const QString& statement, const QVariantList& values = {})
    {
        server_.db().execute(sql(statement, values));
    }
    QVariant scalar(const QString& statement, const QVariantList& values = {})
    {
        Recordset rs = server_.db().open(sql(statement, values));
        return rs.eof() ? QVariant() : rs.value(0);
    }
    int count(const QString& statement, const QVariantList& values = {})
    {
        return scalar(statement, values).toInt();
    }

    static QDate today() { return QDate::currentDate(); }
    static QString us(const QDate& d) { return Workstation::usDate(d); }

    struct Patient {
        QString hospNum = QStringLiteral("09000001");
        QString last = QStringLiteral("MAGBANUA");
        QString first = QStringLiteral("ROSALINDA");
        QString middle = QStringLiteral("CRUZ");
        QString qelNum;
        QString classCode;
        QVariant validity;  // QDate or null
        QVariant expiry;
    };
    void addPatient(const Patient& p)
    {
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                            "QELNum, QELClassification, QELDiscountValidity, QELDiscountExpiry) "
                            "VALUES (?, ?, ?, ?, 'F', ?, ?, ?, ?)"),
             {p.hospNum, p.last, p.first, p.middle, nullIfEmpty(p.qelNum), nullIfEmpty(p.classCode), p.validity,
              p.expiry});
    }
    // A numeric number is an in-patient admission; any other a visit
    // (OPDType 'O' out-patient, 'E' emergency room).
    void addAdmission(const QString& idNum, const QString& hospNum, const QVariant& patientClass,
                      const QString& opdType = QStringLiteral("O"))
    {
        if (Workstation::current().isNumeric(idNum))
            exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, DoctorID, "
                                "PatientClass) VALUES (?, ?, ?, 'W201', 'D0001', ?)"),
                 {idNum, hospNum, QDateTime(today().addDays(-2), QTime(9, 30)), patientClass});
        else
            exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, OPDType, "
                                "DoctorID, PatientType) VALUES (?, ?, ?, ?, 'D0001', ?)"),
                 {idNum, hospNum, QDateTime(today(), QTime(8, 15)), opdType, patientClass});
    }
    static QVariant nullIfEmpty(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
    // The classified patient most tests start from: case number 2024-900001,
    // class C1, a service patient admitted under 250001; with a discount that
    // began ten days ago and runs for a year when asked.
    Patient addClassifiedInPatient(bool currentDiscount)
    {
        Patient p;
        p.qelNum = QStringLiteral("2024-900001");
        p.classCode = QStringLiteral("C1");
        if (currentDiscount) {
            p.validity = today().addDays(-10);
            p.expiry = today().addDays(355);
        }
        addPatient(p);
        addAdmission(QStringLiteral("250001"), p.hospNum, QStringLiteral("S"));
        return p;
    }

    // ---- the window ----
    // What reached the report viewer.
    struct Printed {
        QString caption;
        QVariantList values;
        int pages = 0;
    };
    // Runs a click that ends in the report viewer; hands back what it showed.
    Printed printFrom(WindowDriver& w, const QString& button)
    {
        Printed printed;
        ModalDriver driver;
        driver.onNextModal([&](ModalWindow& viewer) {
            printed.caption = viewer.caption();
            if (gReport) {
                for (int i = 0; i < gReport->parameterCount(); ++i)
                    printed.values.append(gReport->parameterValue(i));
                printed.pages = gReport->pageCount();
            }
            viewer.close();
        });
        w.click(button);
        return printed;
    }
    frmARR* arr() { return forms().get<frmARR>(); }
    // Opens the record modeless (the main window shows it modally; a test
    // drives it the same way either way) and hands back a driver.
    WindowDriver open(const QString& hospNum, const QString& idNum)
    {
        arr()->HospNum = hospNum;
        arr()->IDNUM = idNum;
        arr()->show();
        QApplication::processEvents();
        return WindowDriver(arr()->window());
    }
    // The values of the n-th save statement sent.
    QVariantList saved(int n = 0)
    {
        const auto calls = connection_.callsTo(QStringLiteral("sp_QEL_SaveAssessment_NEW"));
        return n < calls.size() ? calls[n].sql.values : QVariantList();
    }
    int saves() { return static_cast<int>(connection_.callsTo(QStringLiteral("sp_QEL_SaveAssessment_NEW")).size()); }

    EmbeddedServer server_;
    RecordingConnection connection_{server_.db()};
    Forms registry_;
};
