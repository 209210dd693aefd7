#include "platform/ui/ReportListView.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>

namespace {

QStringList firstColumn(const ReportListView& v)
{
    QStringList out;
    for (int r = 0; r < v.rowCount(); ++r)
        out << v.text(r);
    return out;
}

TEST(ReportListView, SortingKeepsTheSelectedRowAndPlacesNewRows)
{
    ReportListView v;
    v.addColumn("Name", 100);
    v.addColumn("Ward", 60);
    v.appendRows(QList<QStringList>{{"santos", "W2"}, {"Bautista"}, {"CRUZ", "ICU"}});
    EXPECT_EQ(v.text(1, 1), "");  // a short row leaves its last cells empty
    v.selectRow(2);               // CRUZ

    v.setSortKey(0);
    v.setSortOrder(Qt::AscendingOrder);
    v.setSorted(true);  // letter case does not count
    EXPECT_EQ(firstColumn(v), (QStringList{"Bautista", "CRUZ", "santos"}));
    EXPECT_EQ(v.text(v.selectedRow()), "CRUZ");

    EXPECT_EQ(v.addRow("Dizon"), 2);  // while sorted, a new row goes to its place
    v.setText(2, 1, "W3");
    EXPECT_EQ(v.rowTexts(2), (QStringList{"Dizon", "W3"}));

    v.setSortKey(1);
    v.setSortOrder(Qt::DescendingOrder);
    v.setSorted(true);
    EXPECT_EQ(firstColumn(v), (QStringList{"Dizon", "santos", "CRUZ", "Bautista"}));
    EXPECT_EQ(v.text(v.selectedRow()), "CRUZ");

    v.setSorted(false);
    v.appendRows(QList<QStringList>{{"Abad"}});  // unsorted: at the end
    EXPECT_EQ(v.text(4), "Abad");
    v.clear();
    EXPECT_EQ(v.rowCount(), 0);
    EXPECT_EQ(v.selectedRow(), -1);
    EXPECT_EQ(v.columnCount(), 2);
}

TEST(ReportListView, RowIconsComeFromTheImageListAndFollowTheirRows)
{
    ReportListView v;
    v.addColumn("Name", 100);
    QPixmap red(8, 8);
    red.fill(Qt::red);
    v.setSmallImages({{"open", QIcon(red)}});
    v.appendRows(QList<QStringList>{{"santos"}, {"Bautista"}});
    v.setRowIcon(0, "open");
    v.setRowIcon(1, "clear");  // a key the image list lacks shows nothing
    auto decoration = [&](int row) { return v.model()->index(row, 0).data(Qt::DecorationRole); };
    EXPECT_TRUE(decoration(0).isValid());
    EXPECT_FALSE(decoration(1).isValid());

    v.setSorted(true);
    EXPECT_EQ(v.text(0), "Bautista");
    EXPECT_EQ(v.rowIcon(0), "clear");
    EXPECT_EQ(v.rowIcon(1), "open");
    EXPECT_TRUE(decoration(1).isValid());
    EXPECT_EQ(v.addRow("Abad"), 0);
    EXPECT_EQ(v.rowIcon(0), "");
    EXPECT_EQ(v.rowIcon(2), "open");
    v.clear();
    EXPECT_EQ(v.rowIcon(0), "");
}

} // namespace
