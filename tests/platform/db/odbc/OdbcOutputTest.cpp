// Output parameters over ODBC. The SQLite ODBC driver has no procedures, so
// only what needs no server is checked against it: the call text, the buffers
// the driver writes into, and a refused call that leaves the connection usable.
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const OutputParameter kNumber{QStringLiteral("@QELNum"), QMetaType::fromType<QString>(), 10};

TEST(OdbcOutputs, OutputMarkersFollowTheValues)
{
    EXPECT_EQ(odbc::procedureCallText(QStringLiteral("QEL..QEL_GetNewQELNumber"), 0, true, 1),
              QStringLiteral("SET NOCOUNT ON; EXEC QEL..QEL_GetNewQELNumber ? OUTPUT; SET NOCOUNT OFF"));
    EXPECT_EQ(odbc::procedureCallText(QStringLiteral("QEL..sp_X"), 2, false, 2),
              QStringLiteral("EXEC QEL..sp_X ?, ?, ? OUTPUT, ? OUTPUT"));
}

TEST(OdbcOutputs, TextBuffersHoldTheSizeAndEndAtTheTerminator)
{
    const QVariant buffer = odbc::outputBuffer(kNumber);
    EXPECT_EQ(buffer.toString().size(), 11);  // ten characters and the terminator
    EXPECT_TRUE(odbc::outputBuffer({QStringLiteral("@N"), QMetaType::fromType<int>(), 0}).isNull());

    struct Case {
        QVariant bound;
        QVariant expected;
    };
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
    EXPECT_THROW(db->executeOutputs(call(QStringLiteral("QEL..QEL_GetNewQELNumber")), {kNumber}), DbError);
    EXPECT_FALSE(db->errors().isEmpty());
    EXPECT_THROW(db->executeOutputs(sql(QStringLiteral("SELECT 1")), {kNumber}), DbError);
    Recordset rs = db->open(sql(QStringLiteral("SELECT 7 AS n")));
    EXPECT_EQ(rs.value(0).toInt(), 7);
}

} // namespace
