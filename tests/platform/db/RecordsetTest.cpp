/*
 * Tests how Recordset reads rows from the embedded server: each value as its column's type, typed
 * nulls, text forms, server-form date texts turned into dates, copies that outlive their
 * connection, long values over many rows, and reads outside the rows or columns. The probe helper
 * builds a three-row table with one column of each of several kinds and returns its recordset,
 * which several tests share. The checks go through valueAt, textAt, appendTextAt, rows and the
 * current-row accessors after moveTo, and require all of them to agree on each cell.
 */
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/EmbeddedServer.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// The blob starts with a zero byte, so the explicit length 3 is needed to keep all of it. A reader
// that stopped at a zero byte would give back nothing.
const QByteArray kBlob("\x00\xff\x10", 3);

// One table of every kind of column, three rows: values, nulls, edge values.
// X has no declared type: its values keep the kind they were stored with.
Recordset probe(Connection& db)
{
    db.execute(sql(s("create table tbReadProbe (Seq int, N int, Big bigint, R float, Amount money, T varchar(40), "
                     "B varbinary(16), D datetime, X)")));
    const QString insert = s("insert into tbReadProbe values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The first row holds ordinary values, including a bigint beyond 32 bits and a text with
    // non-Latin characters. Its X is a text in the server's date form, which the reader turns into
    // a date.
    db.execute(sql(insert, {1, 7, qlonglong(5000000000), 2.5, 1500.25, s("Peña — 日本語"), kBlob,
                            QDateTime(QDate(2024, 6, 15), QTime(13, 5, 9, 250)), s("2024-01-02 00:00:00.000")}));
    // Every column but Seq is null, so each column's null can be checked for its type.
    db.execute(sql(insert, {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                            QVariant()}));
    // The third row holds edge values: a negative number, 0.1 with no exact binary form, an empty
    // text, an empty blob, the 1900-01-01 date and a plain integer in X.
    db.execute(sql(insert, {3, -1, 0, 0.1, 0, s(""), QByteArray(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 42}));
    // Seq orders the rows but is not selected, so the column indexes run from N at 0 to X at 7.
    return db.open(sql(s("select N, Big, R, Amount, T, B, D, X from tbReadProbe order by Seq")));
}

// One expectation for a cell, found by row index and column name: the value and the text the
// recordset must give for it.
struct Expected {
    int row;
    const char* column;
    QVariant value;  // a null of the type for a typed null
    // Left as an empty QString for null cases, since a null cell has no text.
    QString text;
};

TEST(Recordset, ValuesStoredAsTheEngineGaveThemReadAsTheirTypes)
{
    auto db = EmbeddedServer::empty();
    Recordset rs = probe(*db);
    ASSERT_EQ(rs.recordCount(), 3);

    const QDateTime afternoon(QDate(2024, 6, 15), QTime(13, 5, 9, 250));
    // D's text shows its time in 12-hour form with seconds, while the midnight dates in X and in
    // D's third row show the date only. Amount, a money column, comes back as a double. The null
    // in X is an untyped QVariant, because X has no declared type.
    const Expected cases[] = {
        {0, "N", 7, s("7")},
        {0, "Big", qlonglong(5000000000), s("5000000000")},
        {0, "R", 2.5, s("2.5")},
        {0, "Amount", 1500.25, s("1500.25")},
        {0, "T", s("Peña — 日本語"), s("Peña — 日本語")},
        {0, "B", kBlob, QString::fromUtf8(kBlob)},
        {0, "D", afternoon, s("06/15/2024 1:05:09 PM")},
        {0, "X", QDateTime(QDate(2024, 1, 2), QTime(0, 0)), s("01/02/2024")},
        {1, "N", QVariant(QMetaType::fromType<int>()), QString()},
        {1, "Big", QVariant(QMetaType::fromType<qlonglong>()), QString()},
        {1, "R", QVariant(QMetaType::fromType<double>()), QString()},
        {1, "T", QVariant(QMetaType::fromType<QString>()), QString()},
        {1, "B", QVariant(QMetaType::fromType<QByteArray>()), QString()},
        {1, "D", QVariant(QMetaType::fromType<QDateTime>()), QString()},
        {1, "X", QVariant(), QString()},
        {2, "N", -1, s("-1")},
        {2, "R", 0.1, s("0.1")},
        {2, "T", s(""), s("")},
        {2, "D", QDateTime(QDate(1900, 1, 1), QTime(0, 0)), s("01/01/1900")},
        {2, "X", qlonglong(42), s("42")},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(QStringLiteral("row %1, %2").arg(e.row).arg(s(e.column)).toStdString());
        const int c = rs.fieldIndex(s(e.column));
        ASSERT_GE(c, 0);
        const QVariant v = rs.valueAt(e.row, c);
        // Type and nullness are checked on their own, and the value only for non-null cases, so a
        // null must also carry the column's type.
        EXPECT_EQ(v.metaType(), e.value.metaType());
        EXPECT_EQ(v.isNull(), e.value.isNull());
        if (!e.value.isNull())
            EXPECT_EQ(v, e.value);
        EXPECT_EQ(rs.valueAt(e.row, c), v);  // read again: the same value
        EXPECT_EQ(rs.textAt(e.row, c), e.text);
        EXPECT_EQ(rs.textAt(e.row, c), Recordset::toText(v));  // the direct text agrees with the value's
        QString appended = s("ab");  // as a list writes its cells, one after another
        // appendTextAt must add the cell's text after what the string already holds and keep the
        // earlier text.
        rs.appendTextAt(e.row, c, appended);
        EXPECT_EQ(appended, s("ab") + e.text);
        EXPECT_EQ(rs.rows()[e.row][c], v);
        // moveTo makes the row current, so text and isNull by name read the same cell as the
        // indexed calls.
        rs.moveTo(e.row);
        EXPECT_EQ(rs.text(s(e.column)), e.text);
        EXPECT_EQ(rs.isNull(s(e.column)), e.value.isNull());
    }
    // an untyped column takes the type of its first value
    EXPECT_EQ(rs.fieldType(rs.fieldIndex(s("X"))), QMetaType::fromType<QDateTime>());
    // Amount is declared money yet reports double, the type its values came back as above.
    EXPECT_EQ(rs.fieldType(rs.fieldIndex(s("Amount"))), QMetaType::fromType<double>());
    EXPECT_EQ(rs.rows().size(), 3);
    // dateAt gives parts only for a date value. It is empty for a null date and for a text column.
    EXPECT_EQ(rs.dateAt(0, rs.fieldIndex(s("D"))).value().hour, 13);
    EXPECT_FALSE(rs.dateAt(1, rs.fieldIndex(s("D"))).has_value());
    EXPECT_FALSE(rs.dateAt(0, rs.fieldIndex(s("T"))).has_value());
}

// A text in the server's own form of a date is read as that date exactly when
// the date can be: every field checked, leap days by the calendar's rule, and
// a character just outside the digits refused. Any other text stays a text.
TEST(Recordset, ServerDateTextsAreDatesOnlyWhenTheDateCanBe)
{
    struct Case {
        const char* text;
        QDateTime date;  // invalid: the text stays a text
    };
    // The valid texts reach the ends of the year range and take leap days in a year divisible by 4
    // and in one divisible by 400. The refused ones put a field one past its limit, use 1900 as a
    // century year that is not a leap year, or place a character next to the digits in ASCII
    // (slash just before 0, colon just after 9). Others use a comma for the point or give a
    // fraction of four or two digits.
    const Case cases[] = {
        {"2024-02-29 23:59:59.999", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))},
        {"2000-02-29 00:00:00.000", QDateTime(QDate(2000, 2, 29), QTime(0, 0))},
        {"0001-01-01 00:00:00.000", QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {"9999-12-31 12:30:45.007", QDateTime(QDate(9999, 12, 31), QTime(12, 30, 45, 7))},
        {"1900-01-01 00:00:00.000", QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {"2024-04-30 09:08:07.060", QDateTime(QDate(2024, 4, 30), QTime(9, 8, 7, 60))},
        {"2023-02-29 00:00:00.000", {}},
        {"1900-02-29 00:00:00.000", {}},
        {"0000-01-01 00:00:00.000", {}},
        {"2024-13-01 00:00:00.000", {}},
        {"2024-00-10 00:00:00.000", {}},
        {"2024-04-31 00:00:00.000", {}},
        {"2024-06-00 00:00:00.000", {}},
        {"2024-06-15 24:00:00.000", {}},
        {"2024-06-15 23:60:00.000", {}},
        {"2024-06-15 23:59:60.000", {}},
        {"2024-06-1/ 00:00:00.000", {}},
        {"2024-06-1: 00:00:00.000", {}},
        {"2024-06-15 13:05:09.2:0", {}},
        {"2024-06-15 13:05:09,250", {}},
        {"2024-06-15 13:05:09.2500", {}},
        {"2024-06-15 13:05:09.25", {}},
    };
    auto db = EmbeddedServer::empty();
    db->execute(sql(s("create table tbDateTextProbe (Seq int, X)")));
    // Each text goes into the untyped X column with its index as Seq, so row i of the result
    // matches cases[i].
    for (int i = 0; i < int(std::size(cases)); ++i)
        db->execute(sql(s("insert into tbDateTextProbe values (?, ?)"), {i, s(cases[i].text)}));
    const Recordset rs = db->open(sql(s("select X from tbDateTextProbe order by Seq")));
    ASSERT_EQ(rs.recordCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        if (c.date.isValid()) {
            // A date-form text must read back as the same QDateTime a date value would, and its
            // text must match toText for that date.
            EXPECT_EQ(rs.valueAt(i, 0), QVariant(c.date));
            EXPECT_EQ(rs.textAt(i, 0), Recordset::toText(c.date));
            ASSERT_TRUE(rs.dateAt(i, 0).has_value());
            EXPECT_EQ(rs.dateAt(i, 0)->toDateTime(), c.date);
        } else {
            // A refused text comes back as a QString exactly as it was written.
            EXPECT_EQ(rs.valueAt(i, 0), QVariant(s(c.text)));
            EXPECT_EQ(rs.textAt(i, 0), s(c.text));
            EXPECT_FALSE(rs.dateAt(i, 0).has_value());
        }
    }
}

TEST(Recordset, ACopyOutlivesItsConnectionAndACloseLeavesTheCopyAlone)
{
    Recordset copy;
    {
        auto db = EmbeddedServer::empty();
        Recordset rs = probe(*db);
        // The copy is taken before the connection and rs are closed. It must keep all three rows
        // after both, while rs itself drops to no rows.
        copy = rs;
        db->close();
        db.reset();
        rs.close();
        EXPECT_EQ(rs.recordCount(), 0);
    }
    ASSERT_EQ(copy.recordCount(), 3);
    // Without a move, text reads the copy's first row.
    EXPECT_EQ(copy.text(s("T")), s("Peña — 日本語"));
    EXPECT_EQ(copy.valueAt(0, copy.fieldIndex(s("B"))).toByteArray(), kBlob);
    EXPECT_EQ(copy.textAt(0, copy.fieldIndex(s("D"))), s("06/15/2024 1:05:09 PM"));
}

// Values larger than a storage block, and more rows than a block of cells holds.
TEST(Recordset, LongValuesAndManyRowsKeepEveryByte)
{
    auto db = EmbeddedServer::empty();
    db->execute(sql(s("create table tbLongProbe (Seq int, T varchar(8000), B varbinary(8000))")));
    // 20000 characters of two UTF-8 bytes each make 40000 bytes of text. The blob is 70000 bytes.
    const QString longText = QString(20000, QChar(0x00F1));  // two bytes each in UTF-8
    const QByteArray longBlob(70000, '\x7f');
    const QString insert = s("insert into tbLongProbe values (?, ?, ?)");
    db->beginTrans();
    for (int seq = 0; seq < 1500; ++seq) {
        // One long row comes early and one far down, so long values are checked among the first
        // rows and after many short ones.
        const bool longRow = seq == 3 || seq == 700;
        db->execute(sql(insert, {seq, longRow ? longText : QString::number(seq), longRow ? longBlob : QByteArray("b")}));
    }
    db->commitTrans();
    const Recordset rs = db->open(sql(s("select Seq, T, B from tbLongProbe order by Seq")));
    ASSERT_EQ(rs.recordCount(), 1500);
    for (int row = 0; row < rs.recordCount(); ++row) {
        const bool longRow = row == 3 || row == 700;
        // ASSERT stops at the first wrong row instead of reporting up to 1500 failures.
        ASSERT_EQ(rs.valueAt(row, 0).toInt(), row);
        ASSERT_EQ(rs.textAt(row, 1), longRow ? longText : QString::number(row)) << "row " << row;
        ASSERT_EQ(rs.valueAt(row, 2).toByteArray(), longRow ? longBlob : QByteArray("b")) << "row " << row;
    }
}

TEST(Recordset, ReadingOutsideTheRowsOrColumnsFailsAsTheProviderDoes)
{
    auto db = EmbeddedServer::empty();
    const Recordset rs = probe(*db);
    const struct {
        int row, column;
        long number;
    } cases[] = {{3, 0, 3021}, {-1, 0, 3021}, {0, 8, 3265}, {0, -1, 3265}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(c.row).arg(c.column).toStdString());
        try {
            rs.textAt(c.row, c.column);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
        EXPECT_THROW(rs.valueAt(c.row, c.column), DbError);
        // appendTextAt must throw without touching the string it was given.
        QString out = s("kept");
        EXPECT_THROW(rs.appendTextAt(c.row, c.column, out), DbError);
        EXPECT_EQ(out, s("kept"));
    }
}

} // namespace
