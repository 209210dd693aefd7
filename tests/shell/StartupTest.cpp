/*
 * Tests the start-up road. Main shows the login dialog. After a good log-on it reads the hospital
 * settings, creates the search, billing and patient components, and shows the main frame. On
 * cancel it returns false; on a failure it also shows one message that names the cause.
 * ModalDriver handlers queued before each call answer the dialog, and the connection factory
 * decides what the login connects to: the embedded server, a scripted FakeConnection, or, with no
 * factory, a profile that points at a database folder on disk. The fixtures reset the login state
 * and the factory around each test, so globals such as gConnection and gCompany start empty.
 */
#include "platform/db/embedded/DataFolder.h"
#include "platform/ui/Forms.h"
#include "platform/suite/PasswordHash.h"
#include "server/demo/DemoUsers.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/mdiQEL.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// The password that DemoUsers gives every demo user, and the one answerUser hashes for the fake.
const QString kPassword = QStringLiteral("Sampaguita-7");

// Hands the login component a connection the test owns.
template<class C>
void serveLoginFrom(C& connection)
{
    // The no-op deleter leaves the connection owned by the test, so the login's shared pointers
    // never free it.
    CurrentUser::setConnectionFactory([&connection](const QString&) {
        return std::shared_ptr<Connection>(&connection, [](Connection*) {});
    });
}

// Queues a handler for the next modal window, which is the login dialog. The code and password are
// captured by value because the handler runs after this function has returned.
void logOnWith(ModalDriver& driver, const QString& code, const QString& password)
{
    driver.onNextModal([code, password](ModalWindow& w) {
        w.type(QStringLiteral("txtEmployeeCode"), code);
        w.type(QStringLiteral("txtPassword"), password);
        w.click(QStringLiteral("cmdOK"));
    });
}

void cancelLogOn(ModalDriver& driver)
{
    driver.onNextModal([](ModalWindow& w) { w.click(QStringLiteral("cmdCancel")); });
}

// Reads the frame's status label that names the logged-on user.
QString statusUser()
{
    return forms().get<mdiQEL>()->control<QLabel>(QStringLiteral("CurrentUser"))->text();
}

class StartupTest : public ::testing::Test {
protected:
    // Clears any login left over from an earlier test before this one starts.
    void SetUp() override { resetLoginState(); }
    void TearDown() override
    {
        // The windows are destroyed first, and only then the login state they were shown under.
        registry_.reset();
        resetLoginState();
        CurrentUser::setConnectionFactory(nullptr);
    }
    // Held through a pointer so that TearDown can destroy the windows at a chosen point.
    std::unique_ptr<Forms> registry_ = std::make_unique<Forms>();
};

class StartupRoadTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        DemoUsers::create(server_.db(), kPassword, 1000);
        serveLoginFrom(server_.db());
    }
    EmbeddedServer server_;
};

// The login user's row and rights, as the fake answers them.
void answerUser(FakeConnection& fake, const QString& code)
{
    // One active user whose stored hash is made from kPassword, so the dialog accepts that
    // password.
    fake.answer(QStringLiteral("tbSuiteUsers"),
                rows({"EmployeeCode", "EmployeeName", "PasswordHash", "Active"},
                     {{code, QStringLiteral("ROSARIO C. DIMAANO"), PasswordHash::make(kPassword, 1000), 1}}));
    fake.answer(QStringLiteral("tbSuiteUserRights"), rows({"RightCode"}, {{QStringLiteral("U")}}));
}

} // namespace

TEST_F(StartupRoadTest, RightPasswordShowsTheFrameWithTheUser)
{
    ModalDriver driver;
    // Code and password typed in lower case still log on, and the code is shown upper-cased as
    // E0101.
    logOnWith(driver, QStringLiteral("e0101"), kPassword.toLower());  // any letter case

    ASSERT_TRUE(Main());
    EXPECT_TRUE(forms().get<mdiQEL>()->isVisible());
    EXPECT_EQ(statusUser(), QStringLiteral("CurrentUser Name:  (E0101)  MARIA LOURDES R. SANTOS"));
    EXPECT_EQ(gEmployeeCode, QStringLiteral("E0101"));
    EXPECT_FALSE(gCompany.isEmpty());
    ASSERT_TRUE(gConnection);
    // The global connection is the very object the current user holds, not a second connection.
    EXPECT_EQ(gConnection.get(), &gCurrentUser->SQLCONNECTION());
    EXPECT_TRUE(gPatientSearch && gCodeSearch && gBilling && gPatientComponent);
    EXPECT_EQ(gCodeSearch->SearchTitle, QStringLiteral("Quelcare"));
    EXPECT_EQ(gCodeSearch->CompanyName, gCompany);
    EXPECT_EQ(gSearchAdmission, gPatientSearch->Admission());
    // Unqualified names resolve in QEL.
    EXPECT_GT(db().open(sql(QStringLiteral("select * from tbQELEmployee"))).recordCount(), 0);
}

TEST_F(StartupRoadTest, WrongPasswordIsRefusedInTheDialogAndCancelEndsTheRoad)
{
    ModalDriver driver;
    // The handler runs while the dialog is open. After a wrong password the dialog stays, shows a
    // message and empties the password box, and only Cancel ends it.
    driver.onNextModal([](ModalWindow& w) {
        w.type(QStringLiteral("txtEmployeeCode"), QStringLiteral("E0101"));
        w.type(QStringLiteral("txtPassword"), QStringLiteral("wrong"));
        w.click(QStringLiteral("cmdOK"));
        EXPECT_EQ(w.text(QStringLiteral("lblMessage")), QStringLiteral("Invalid employee code or password."));
        EXPECT_EQ(w.text(QStringLiteral("txtPassword")), QString());
        w.click(QStringLiteral("cmdCancel"));
    });
    // Cancelling after the refusal leaves no connection, no frame and no settings behind.
    EXPECT_FALSE(Main());
    EXPECT_FALSE(gCurrentUser->Connected());
    EXPECT_FALSE(forms().get<mdiQEL>()->isLoaded());
    EXPECT_TRUE(gCompany.isEmpty());
}

TEST_F(StartupRoadTest, UserWithoutAccessToTheDepartmentIsRefused)
{
    // With no rights rows for E0102, the password is correct but access to the QEL department is
    // refused.
    server_.db().execute(sql(QStringLiteral("delete from PATIENT_DATA..tbSuiteUserRights where EmployeeCode = ?"),
                             {QStringLiteral("E0102")}));
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& w) {
        w.type(QStringLiteral("txtEmployeeCode"), QStringLiteral("E0102"));
        w.type(QStringLiteral("txtPassword"), kPassword);
        w.click(QStringLiteral("cmdOK"));
        EXPECT_EQ(w.text(QStringLiteral("lblMessage")), QStringLiteral("You have no access to the QEL department."));
        w.click(QStringLiteral("cmdCancel"));
    });
    EXPECT_FALSE(Main());
}

TEST_F(StartupTest, ChangeOfUserShowsTheNewUserOrEndsWhenCancelled)
{
    // A database on disk: the change of user closes the connection and the
    // next log-on opens a new one from the profile.
    QTemporaryDir folder;
    {
        // The inner scope ends the connection that generated the data before the login opens the
        // same files.
        auto server = EmbeddedConnection::create(folder.path());
        DemoData::generate(*server, DemoOptions::tiny());
        DemoUsers::create(*server, kPassword, 1000);
    }
    // With no factory, the login builds its connection from the connection string, which here
    // names an Embedded folder.
    CurrentUser::setConnectionFactory(nullptr);
    const QString previousProfile = CurrentUser::defaultConnectionString();
    CurrentUser::setConnectionString(QStringLiteral("Embedded=") + folder.path());

    ModalDriver driver;
    logOnWith(driver, QStringLiteral("E0101"), kPassword);
    ASSERT_TRUE(Main());
    // Kept so the test can check that the change of user closed this connection and made a new
    // one.
    std::shared_ptr<Connection> first = gConnection;

    logOnWith(driver, QStringLiteral("E0102"), kPassword);
    ASSERT_TRUE(ChangeActiveUser());
    EXPECT_EQ(first->state(), Connection::StateClosed);
    EXPECT_NE(gConnection, first);
    EXPECT_EQ(statusUser(), QStringLiteral("CurrentUser Name:  (E0102)  ROSARIO C. DIMAANO"));
    EXPECT_EQ(gEmployeeCode, QStringLiteral("E0102"));

    // Cancelling the second change ends the session: the frame is unloaded and the employee code
    // is cleared.
    cancelLogOn(driver);
    EXPECT_FALSE(ChangeActiveUser());
    EXPECT_FALSE(forms().get<mdiQEL>()->isLoaded());
    EXPECT_TRUE(gEmployeeCode.isEmpty());
    CurrentUser::setConnectionString(previousProfile);
}

TEST_F(StartupRoadTest, NoPasswordInTheClearInTheDatabaseOrTheLog)
{
    // Static because qInstallMessageHandler takes a plain function pointer, so the lambda cannot
    // capture anything.
    static QStringList log;
    log.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        log << m;
    });
    ModalDriver driver;
    logOnWith(driver, QStringLiteral("E0101"), kPassword);
    const bool shown = Main();
    // The earlier handler is put back before any assertion can leave the test.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(shown);

    // Every value in every row of both tables is searched for the password, in any letter case.
    for (const char* table : {"PATIENT_DATA..tbSuiteUsers", "PATIENT_DATA..tbSuiteUserRights"}) {
        Recordset rs = server_.db().open(sql(QStringLiteral("select * from %1").arg(QLatin1String(table))));
        for (const QVariantList& row : rs.rows())
            for (const QVariant& v : row) {
                EXPECT_FALSE(v.toString().contains(kPassword, Qt::CaseInsensitive)) << table;
            }
    }
    // The stored form is a pbkdf2-sha256 hash string.
    EXPECT_TRUE(server_.db()
                    .open(sql(QStringLiteral("select PasswordHash from PATIENT_DATA..tbSuiteUsers")))
                    .text(QStringLiteral("PasswordHash"))
                    .startsWith(QStringLiteral("pbkdf2-sha256$")));
    for (const QString& m : log)
        EXPECT_FALSE(m.contains(kPassword, Qt::CaseInsensitive)) << m.toStdString();
}

TEST_F(StartupTest, CancelledLogOnReadsNothingAndCreatesNoComponent)
{
    FakeConnection fake;
    serveLoginFrom(fake);
    ModalDriver driver;
    cancelLogOn(driver);
    // A cancelled dialog sends no statement at all and leaves every component global null.
    EXPECT_FALSE(Main());
    EXPECT_TRUE(fake.calls().isEmpty());
    EXPECT_FALSE(gPatientSearch || gCodeSearch || gBilling || gPatientComponent);
    EXPECT_FALSE(gConnection);
}

TEST_F(StartupTest, FirstSettingsRowCountsAndNullReadsAsEmpty)
{
    FakeConnection fake;
    serveLoginFrom(fake);
    answerUser(fake, QStringLiteral("E0102"));
    // Two settings rows: only the first is used, and its null Title reads as an empty string.
    fake.answer(QStringLiteral("tbHospitalInfo"),
                rows({"Company", "Address1", "Title", "TinNo", "MTSServerName", "ClientName"},
                     {{QStringLiteral("FIRST HOSPITAL"), QStringLiteral("Quezon City"), QVariant(),
                       QStringLiteral("000-111"), QStringLiteral("APPSRV"), QStringLiteral("FH")},
                      {QStringLiteral("SECOND HOSPITAL"), QStringLiteral("Manila"), QStringLiteral("X"),
                       QStringLiteral("222"), QStringLiteral("OTHER"), QStringLiteral("SH")}}));
    ModalDriver driver;
    logOnWith(driver, QStringLiteral("E0102"), kPassword);
    ASSERT_TRUE(Main());
    EXPECT_EQ(gCompany, QStringLiteral("FIRST HOSPITAL"));
    EXPECT_EQ(gMTSServerName, QStringLiteral("APPSRV"));
    EXPECT_EQ(gClientName, QStringLiteral("FH"));
    EXPECT_EQ(gTitle, QString());
    // The settings table is read exactly once.
    EXPECT_EQ(fake.callsTo(QStringLiteral("tbHospitalInfo")).size(), 1);
}

TEST_F(StartupTest, RefusedPatientSearchOpensNoWindowButSetsTheSettings)
{
    FakeConnection fake;
    serveLoginFrom(fake);
    answerUser(fake, QStringLiteral("E0102"));
    fake.answer(QStringLiteral("tbHospitalInfo"),
                rows({"Company", "Address1", "Title", "TinNo", "MTSServerName", "ClientName"},
                     {{QStringLiteral("ST. LUKE"), QString(), QString(), QString(), QString(), QString()}}));
    // Only the patient search's readiness query fails, so the settings read before it stay set.
    fake.failOn(QStringLiteral("select 1 as Ready"), -1, QStringLiteral("refused"));
    ScriptedMessages messages;
    ModalDriver driver;
    logOnWith(driver, QStringLiteral("E0102"), kPassword);
    EXPECT_FALSE(Main());
    // StartFailed tells a failure apart from the user cancelling.
    EXPECT_TRUE(StartFailed());
    EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("patient search")));
    EXPECT_EQ(gCompany, QStringLiteral("ST. LUKE"));
    EXPECT_TRUE(gPatientSearch && gCodeSearch && gBilling && gPatientComponent);
    // The connection global is cleared even though the components were created.
    EXPECT_FALSE(gConnection);
    EXPECT_FALSE(forms().get<mdiQEL>()->isLoaded());
    EXPECT_EQ(gEmployeeCode, QStringLiteral("E0102"));
}

TEST_F(StartupTest, FailingStepsSayTheirCauseBeforeTheEnd)
{
    {
        // The fake has no answer for tbHospitalInfo, so the settings read finds no row and the one
        // message says so.
        FakeConnection fake;
        serveLoginFrom(fake);
        answerUser(fake, QStringLiteral("E0102"));
        ScriptedMessages messages;
        ModalDriver driver;
        logOnWith(driver, QStringLiteral("E0102"), kPassword);
        EXPECT_FALSE(Main());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("tbHospitalInfo")));
        EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("no row")));
    }
    {
        // Here opening the connection throws a DbError, and its text reaches the single message.
        CurrentUser::setConnectionFactory([](const QString&) -> std::shared_ptr<Connection> {
            throw DbError(17, QStringLiteral("ODBC"), QStringLiteral("Server HOSPSQL not found"));
        });
        ScriptedMessages messages;
        ModalDriver driver;
        logOnWith(driver, QStringLiteral("E0102"), kPassword);
        EXPECT_FALSE(Main());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("Server HOSPSQL not found")));
    }
}

namespace {

// A demo set on disk, the login reading it through the profile as the program does.
class StartupOnDiskTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        {
            auto server = EmbeddedConnection::create(folder_.path());
            DemoData::generate(*server, DemoOptions::tiny());
            DemoUsers::create(*server, kPassword, 1000);
        }
        CurrentUser::setConnectionFactory(nullptr);
        previousProfile_ = CurrentUser::defaultConnectionString();
        CurrentUser::setConnectionString(QStringLiteral("Embedded=") + folder_.path());
    }
    void TearDown() override
    {
        CurrentUser::setConnectionString(previousProfile_);
        StartupTest::TearDown();
    }
    QString file(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    QString previousProfile_;
};

// Logs on by pressing Enter in the password box, as a user would.
void logOnByEnter(ModalDriver& driver, const QString& code)
{
    driver.onNextModal([code](ModalWindow& w) {
        w.type(QStringLiteral("txtEmployeeCode"), code);
        w.type(QStringLiteral("txtPassword"), kPassword);
        w.key(QStringLiteral("txtPassword"), Qt::Key_Return);
    });
}

} // namespace

TEST_F(StartupRoadTest, FailingStatementDuringTheLogOnEndsInAMessageNotACrash)
{
    // a production server without the users table
    server_.db().execute(sql(QStringLiteral("drop table PATIENT_DATA..tbSuiteUsers")));
    ScriptedMessages messages;
    ModalDriver driver;
    logOnByEnter(driver, QStringLiteral("E0101"));
    // Logging on reads the dropped table, so Main ends with one message that names the table.
    EXPECT_FALSE(Main());
    EXPECT_TRUE(StartFailed());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("cannot be read"))) << messages.last().prompt.toStdString();
    EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("tbSuiteUsers"), Qt::CaseInsensitive));
    EXPECT_FALSE(forms().get<mdiQEL>()->isLoaded());
}

TEST_F(StartupOnDiskTest, DamagedDatabaseFileIsNamedAsDamaged)
{
    {
        // Overwrites the start of the file with 4096 'x' bytes, so it no longer reads as a
        // database.
        QFile f(file(QStringLiteral("PATIENT_DATA.db")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(4096, 'x'));
    }
    ScriptedMessages messages;
    ModalDriver driver;
    logOnByEnter(driver, QStringLiteral("E0101"));
    EXPECT_FALSE(Main());
    EXPECT_TRUE(StartFailed());
    ASSERT_EQ(messages.count(), 1);
    const QString prompt = messages.last().prompt;
    EXPECT_TRUE(prompt.contains(QStringLiteral("PATIENT_DATA.db"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("is damaged")));
    // The message names the damaged file and does not blame an unreachable server.
    EXPECT_FALSE(prompt.contains(QStringLiteral("server cannot be reached")));
}

TEST_F(StartupOnDiskTest, AnythingThrownUnderTheDialogIsToldAndTheDialogStays)
{
    // A std::runtime_error rather than a DbError, to show that any exception thrown under the
    // dialog is reported.
    CurrentUser::setConnectionFactory([](const QString&) -> std::shared_ptr<Connection> {
        throw std::runtime_error("driver manager out of memory");
    });
    ScriptedMessages messages;
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& w) {
        w.type(QStringLiteral("txtEmployeeCode"), QStringLiteral("E0101"));
        w.type(QStringLiteral("txtPassword"), kPassword);
        w.key(QStringLiteral("txtPassword"), Qt::Key_Return);
        // The dialog is still open after the failure, so the user can try again or cancel.
        EXPECT_TRUE(w.isVisible(QStringLiteral("cmdOK")));
        w.click(QStringLiteral("cmdCancel"));
    });
    EXPECT_FALSE(Main());
    EXPECT_FALSE(StartFailed());  // the user gave up
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("driver manager out of memory")));
}

TEST_F(StartupOnDiskTest, DataFolderIsCheckedBeforeTheLogOn)
{
    // A generated folder is Ready, and an empty folder or one not created yet is Fresh.
    EXPECT_EQ(DataFolder(folder_.path()).look().state, DataFolder::State::Ready);
    QTemporaryDir empty;
    EXPECT_EQ(DataFolder(empty.path()).look().state, DataFolder::State::Fresh);
    EXPECT_EQ(DataFolder(empty.filePath(QStringLiteral("not/yet"))).look().state, DataFolder::State::Fresh);

    struct Case {
        const char* file;
        bool remove;  // else emptied
        const char* says;
    };
    // Two ways a file can be lost: QEL.db emptied to zero bytes, or BILLING.db removed. Each copy
    // starts with every file of the generated folder.
    for (const Case& c : {Case{"QEL.db", false, "QEL.db in"}, Case{"BILLING.db", true, "BILLING.db is missing"}}) {
        QTemporaryDir copy;
        for (const QString& name : DataFolder::files())
            ASSERT_TRUE(QFile::copy(file(name), copy.filePath(name)));
        QFile f(copy.filePath(QLatin1String(c.file)));
        if (c.remove) {
            ASSERT_TRUE(f.remove());
        } else {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.close();
        }
        // Either kind of damage refuses the folder, names the file in problem, and lists exactly
        // that one file in lost.
        const DataFolder::Look check = DataFolder(copy.path()).look();
        EXPECT_EQ(check.state, DataFolder::State::Refused) << c.file;
        EXPECT_TRUE(check.problem.contains(QLatin1String(c.says))) << check.problem.toStdString();
        EXPECT_EQ(check.lost, QStringList{QLatin1String(c.file)});
    }

    if (getuid() != 0) {  // root writes anywhere
        // Removes write permission from the folder, takes the look, and restores the permission
        // before asserting, so the temporary folder can still be deleted.
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::ExeOwner);
        const DataFolder::Look readOnly = DataFolder(folder_.path()).look();
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(readOnly.state, DataFolder::State::Refused);
        EXPECT_TRUE(readOnly.problem.contains(QStringLiteral("read-only")));
    }
}
