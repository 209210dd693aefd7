#pragma once

#include "platform/db/Connection.h"
#include "support/Workstations.h"

#include <gtest/gtest.h>

#include <functional>

// The nesting rule both backends keep: an inner transaction joins the
// outermost, only the outermost commits, and a rollback anywhere undoes the whole.
inline void expectNestedTransactionsJoinTheOutermost(Connection& c, const std::function<void(int)>& insert,
                                                     const std::function<int()>& count)
{
    const int start = count();

    // inner commit, then outer commit: both rows, written once at the end
    c.beginTrans();
    insert(1);
    c.beginTrans();
    insert(2);
    c.commitTrans();
    EXPECT_TRUE(c.inTransaction());
    c.commitTrans();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(count(), start + 2);

    // inner commit, outer rollback: nothing
    c.beginTrans();
    insert(3);
    c.beginTrans();
    insert(4);
    c.commitTrans();
    c.rollbackTrans();
    EXPECT_EQ(count(), start + 2);

    // inner rollback: the outer commit undoes the whole and says so
    c.beginTrans();
    insert(5);
    c.beginTrans();
    insert(6);
    c.rollbackTrans();
    EXPECT_TRUE(c.inTransaction());
    insert(7);
    EXPECT_THROW(c.commitTrans(), DbError);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(count(), start + 2);

    // scopes: a throw in the inner one leaves nothing of the outer one
    try {
        Transaction outer(c);
        insert(8);
        {
            Transaction inner(c);
            insert(9);
            throw DbError(-1, QStringLiteral("test"), QStringLiteral("a step failed"));
        }
    } catch (const DbError&) {
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(count(), start + 2);

    // and the connection starts afresh after it all
    c.beginTrans();
    insert(10);
    c.commitTrans();
    EXPECT_EQ(count(), start + 3);
    EXPECT_THROW(c.commitTrans(), DbError);
    EXPECT_THROW(c.rollbackTrans(), DbError);
}

// A COMMIT the server refuses (another workstation reads what the
// transaction wrote, and keeps reading past the wait) leaves no transaction
// open: the whole is rolled back, the caller is told the data is busy, and
// the connection's next save, once the other workstation lets go, is stored.
// fresh: a count of the rows as a connection opened afterwards sees them.
inline void expectAFailedCommitLeavesNothingOpen(Connection& c, Connection& other, const QString& table,
                                                 const std::function<void(int)>& insert,
                                                 const std::function<int()>& fresh)
{
    const int start = fresh();
    {
        HeldRead read(other, {table});
        try {
            Transaction save(c);
            insert(1);
            insert(2);
            save.commit();
            ADD_FAILURE() << "the commit went through while another workstation read";
        } catch (const DbError& e) {
            EXPECT_EQ(e.description(), busyDescription());
        }
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(other.open(sql(QStringLiteral("SELECT count(*) FROM ") + table)).value(0).toInt(), start);
    }
    EXPECT_EQ(fresh(), start);

    // the next save goes through: a transaction of its own, and alone
    {
        Transaction save(c);
        insert(3);
        save.commit();
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(fresh(), start + 1);
    // a write outside a transaction is stored at once too
    insert(4);
    EXPECT_EQ(fresh(), start + 2);
}
