// The one width rule of every list and grid: widths in twips follow the font,
// a column is never narrower than its header, and it widens to its values
// (free text and very long text excepted).
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportListView.h"

#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <QHeaderView>

namespace {

int textWidth(const QWidget& w, const QString& text)
{
    return w.fontMetrics().horizontalAdvance(text);
}

TEST(ColumnWidths, TwipsFollowTheFontInUse)
{
    QWidget small;
    QFont f = small.font();
    f.setPointSizeF(8);
    small.setFont(f);
    QWidget large;
    f.setPointSizeF(16);
    large.setFont(f);
    const int at8 = ColumnWidths::fromTwips(&small, 1500);
    const int at16 = ColumnWidths::fromTwips(&large, 1500);
    EXPECT_GT(at8, 0);
    EXPECT_NEAR(at16, 2 * at8, at8 / 5);
    // ten average letters of the font take about 900 twips, whatever its size
    EXPECT_NEAR(ColumnWidths::fromTwips(&large, 900), 10 * ColumnWidths::letterWidth(large.fontMetrics()), 2);
}

TEST(ColumnWidths, AListColumnHoldsItsHeaderAndValuesButNotLongFreeText)
{
    ReportListView v;
    v.addColumn(QStringLiteral(" Classification  "), 5);
    v.addColumn(QStringLiteral("Code"), 5);
    v.addColumn(QStringLiteral("Address"), 40);
    v.setColumnFreeText(2);
    v.addColumn(QStringLiteral("Remarks"), 40);
    const QString code = QStringLiteral("2024-000123-WWW");
    const QString address = QStringLiteral("1120 MAGSAYSAY BOULEVARD, SAMPALOC, MANILA");
    const QString remarks = QString(200, QLatin1Char('M'));
    v.appendRows(QList<QStringList>{{QStringLiteral("C1"), QStringLiteral("1"), address, remarks},
                                    {QStringLiteral("C2"), code, address, QStringLiteral("short")}});

    EXPECT_GE(v.columnWidth(0), v.header()->sectionSizeHint(0));
    EXPECT_GT(v.columnWidth(0), textWidth(v, QStringLiteral(" Classification  ")));
    EXPECT_GT(v.columnWidth(1), textWidth(v, code));
    EXPECT_EQ(v.columnWidth(2), v.header()->sectionSizeHint(2));  // the header, not the address
    EXPECT_LT(v.columnWidth(3), textWidth(v, remarks) / 2);        // long text stops at the cap
    EXPECT_GT(v.columnWidth(3), textWidth(v, QString(30, QLatin1Char('x'))));

    // a longer value later widens the column again; a shorter one leaves it
    const int before = v.columnWidth(1);
    v.appendRows(QList<QStringList>{{QStringLiteral("C3"), QStringLiteral("9")}});
    EXPECT_EQ(v.columnWidth(1), before);
    v.setText(0, 1, code + QStringLiteral("-WWWW"));
    EXPECT_GT(v.columnWidth(1), textWidth(v, code + QStringLiteral("-WWWW")));
}

TEST(ColumnWidths, AGridColumnHoldsItsHeaderAndBoundValues)
{
    FlexGrid grid;
    grid.setFixedCols(1);
    grid.setFormatString(QStringLiteral(" |EmployeeID|Remarks"));
    grid.setColWidths({100, 300, 300});
    grid.setColFreeText(2);
    EXPECT_GE(grid.columnWidth(1), grid.horizontalHeader()->sectionSizeHint(1));

    const QString name = QStringLiteral("MARIA LOURDES R. SANTOS-DELA CRUZ");
    grid.bind(Recordset({QStringLiteral("Name"), QStringLiteral("Remarks")}, {},
                        {{name, QStringLiteral("Family interviewed; income below the poverty threshold.")}}));
    EXPECT_GT(grid.columnWidth(1), textWidth(grid, name));
    EXPECT_LT(grid.columnWidth(2), textWidth(grid, grid.textMatrix(1, 2)));  // free text keeps its width
    // a hidden column stays hidden, and a column past the captions is headed blank
    grid.setColumnCount(4);
    grid.setColWidth(3, 0);
    EXPECT_TRUE(grid.isColumnHidden(3));
    EXPECT_EQ(grid.textMatrix(0, 3), QString());
}

} // namespace
