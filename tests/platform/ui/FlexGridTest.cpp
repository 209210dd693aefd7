/*
 * Checks that FlexGrid keeps its header as row 0 and addresses bound result rows from 1, fills the
 * columns after the fixed column from the result's fields, and returns to a lone header row on
 * clearRows.
 */
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <gtest/gtest.h>

TEST(FlexGrid, BindsResultBehindFixedColumnAndAddressesRowsFromOne)
{
    FlexGrid grid;
    grid.setFormatString(QStringLiteral(" |EmployeeID|Employee Name"));
    grid.setFixedCols(1);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.row(), 0);

    Recordset rs({QStringLiteral("EmployeeCode"), QStringLiteral("EmployeeName")}, {},
                 {{QStringLiteral("E0101"), QStringLiteral("SANTOS")},
                  {QStringLiteral("E0102"), QVariant()}});
    // The two result rows plus the header give 3 rows. The null name reads as an empty string, and
    // the fixed column 0 stays empty.
    grid.bind(rs);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("EmployeeID"));
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("E0101"));
    EXPECT_EQ(grid.textMatrix(2, 2), QString());
    EXPECT_EQ(grid.textMatrix(1, 0), QString());

    grid.setRow(2);
    EXPECT_EQ(grid.row(), 2);
    grid.setTextMatrix(2, 2, QStringLiteral("DIMAANO"));
    EXPECT_EQ(grid.textMatrix(2, 2), QStringLiteral("DIMAANO"));
    grid.clearRows();
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.row(), 0);
}
