// Output parameters over ODBC. The SQLite ODBC driver has no procedures, so
// only what needs no server is checked against it: the call text, the buffers
// the driver writes into, and a refused call that leaves the connection usable.
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One text output parameter of size 10, shared by the tests below; its buffer holds the size plus
// one character for the terminator.
const OutputParameter kNumber{QStringLiteral("@QELNum"), QMetaType::fromType<QString>(), 10};

TEST(OdbcOutputs, OutputMarkersFollowTheValues)
{
    // The arguments are the procedure, the count of input values, a flag and the count of outputs.
    // Inputs get bare markers and each output marker is followed by OUTPUT. With the flag set, the
    // call is wrapped in SET NOCOUNT ON and OFF.
    EXPECT_EQ(odbc::procedureCallText(QStringLiteral("QEL..QEL_GetNewQELNumber"), 0, true, 1),
              QStringLiteral("SET NOCOUNT ON; EXEC QEL..QEL_GetNewQELNumber ? OUTPUT; SET NOCOUNT OFF"));
    EXPECT_EQ(odbc::procedureCallText(QStringLiteral("QEL..sp_X"), 2, false, 2),
              QStringLiteral("EXEC QEL..sp_X ?, ?, ? OUTPUT, ? OUTPUT"));
}

TEST(OdbcOutputs, TextBuffersHoldTheSizeAndEndAtTheTerminator)
{
    const QVariant buffer = odbc::outputBuffer(kNumber);
    EXPECT_EQ(buffer.toString().size(), 11);  // ten characters and the terminator
    // A number of size 0 gets a null buffer rather than a text one.
    EXPECT_TRUE(odbc::outputBuffer({QStringLiteral("@N"), QMetaType::fromType<int>(), 0}).isNull());

    struct Case {
        QVariant bound;
        QVariant expected;
    };
    // The driver pads what it writes with zero characters, and outputValue keeps the text up to
    // the first of them. So a buffer of only terminators reads as an empty, non-null string, while
    // a null bound value stays null.
    const Case cases[] = {
        {QString(QStringLiteral("2024000001")) + QChar(0), QStringLiteral("2024000001")},
        {QString(QStringLiteral("42")) + QString(9, QChar(0)), QStringLiteral("42")},
        {QString(11, QChar(0)), QStringLiteral("")},
        {QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bound.toString().toStdString());
        const QVariant value = odbc::outputValue(c.bound, kNumber);
        EXPECT_EQ(value.isNull(), c.expected.isNull());
        EXPECT_EQ(value.toString(), c.expected.toString());
    }
}

TEST(OdbcOutputs, ACallTheSourceRefusesFillsTheListAndKeepsTheConnection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = OdbcConnection::open(QStringLiteral("DRIVER={SQLite3};Database=%1").arg(dir.filePath("t.db")));
    // The SQLite driver has no procedures, so executeOutputs must throw DbError and leave the
    // driver's records in errors().
    EXPECT_THROW(db->executeOutputs(call(QStringLiteral("QEL..QEL_GetNewQELNumber")), {kNumber}), DbError);
    EXPECT_FALSE(db->errors().isEmpty());
    EXPECT_THROW(db->executeOutputs(sql(QStringLiteral("SELECT 1")), {kNumber}), DbError);
    // After both refusals the same connection still opens and reads a result.
    Recordset rs = db->open(sql(QStringLiteral("SELECT 7 AS n")));
    EXPECT_EQ(rs.value(0).toInt(), 7);
}

} // namespace

namespace {

// A driver's record read as "another workstation holds the data" or not.
TEST(OdbcErrors, TimeoutsDeadlocksAndLockWaitsAreBusyInEitherOdbcVersion)
{
    struct Case {
        long number;
        const char* state;
        bool sqlServer;
        bool busy;
    };
    // HYT00, S1T00, HYT01 and 40001 count as busy, and S1000 and 42000 do not. With an empty state
    // the native number decides, and the sqlServer flag picks which numbers count: 5 is busy with
    // the flag off but not with it on.
    const Case cases[] = {
        {0, "HYT00", true, true},   {0, "S1T00", true, true},  {0, "HYT01", false, true},
        {0, "40001", true, true},   {1205, "", true, true},    {1222, "", true, true},
        {5, "", false, true},       {5, "", true, false},      {0, "S1000", true, false},
        {1105, "42000", true, false},
    };
    for (const Case& c : cases) {
        const DbErrorItem item{c.number, QStringLiteral("driver"), QStringLiteral("text"), QString::fromLatin1(c.state)};
        EXPECT_EQ(odbc::isBusy(item, c.sqlServer), c.busy) << c.number << " " << c.state;
    }
}

} // namespace
