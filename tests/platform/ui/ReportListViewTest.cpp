#include "platform/ui/ReportListView.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

#include <gtest/gtest.h>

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

// Rows written in one pass share one buffer: each reads back its own cells,
// and a cell changed later leaves the rows beside it whole.
TEST(ReportListView, RowsWrittenInOnePassReadAsTheirCellsAndChangeAlone)
{
    ReportListView v;
    v.addColumn("Hosp. No.", 60);
    v.addColumn("Name", 100);
    v.addColumn("Room", 40);
    ReportListRows rows;
    rows.reserve(3, 8);  // less than the texts take
    rows.addRow();
    rows.addCell(u"00100001");
    rows.cellText() += QStringLiteral("PEÑA, ");
    rows.cellText() += QStringLiteral("José");
    rows.endCell();
    rows.addCell(u"W2");
    rows.addRow();
    rows.endCell();  // an empty cell
    rows.addCell(QString::fromUtf8("\xF0\x9D\x92\x9C"));  // outside the basic plane
    rows.addRow();   // a row with no cells
    v.appendRows(std::move(rows));
    EXPECT_TRUE(rows.empty());

    ASSERT_EQ(v.rowCount(), 3);
    EXPECT_EQ(v.rowTexts(0), (QStringList{"00100001", "PEÑA, José", "W2"}));
    EXPECT_EQ(v.rowTexts(1), (QStringList{"", QString::fromUtf8("\xF0\x9D\x92\x9C")}));
    EXPECT_EQ(v.rowTexts(2), QStringList());
    EXPECT_EQ(v.text(1, 2), "");  // never written
    EXPECT_EQ(v.listModel()->index(0, 1).data().toString(), "PEÑA, José");  // as the view paints it

    v.setText(0, 1, "PEÑA-SANTOS, José Maria");
    v.setText(2, 2, "ICU");
    EXPECT_EQ(v.rowTexts(0), (QStringList{"00100001", "PEÑA-SANTOS, José Maria", "W2"}));
    EXPECT_EQ(v.rowTexts(1), (QStringList{"", QString::fromUtf8("\xF0\x9D\x92\x9C")}));
    EXPECT_EQ(v.rowTexts(2), (QStringList{"", "", "ICU"}));

    v.setSortKey(1);
    v.setSorted(true);
    EXPECT_EQ(v.text(0, 1), "");
    EXPECT_EQ(v.text(1, 1), "PEÑA-SANTOS, José Maria");
    EXPECT_EQ(v.text(2, 0), "");
    EXPECT_EQ(v.text(2, 1), QString::fromUtf8("\xF0\x9D\x92\x9C"));
}

// Rows arriving in chunks into a sorted list stand where one stable sort of
// all of them would put them, whatever the order they come in.
TEST(ReportListView, ChunksAddedToASortedListStandAsOneSortWouldPlaceThem)
{
    // few distinct keys in mixed case, letters beyond ASCII (one that folds
    // to an ASCII letter, one of three UTF-8 bytes), a nul, an empty key, keys
    // alike in their first eight letters; the second set has a character
    // outside the basic plane too, the third a prefix shared by every key
    const QStringList plain{"name", "NAME", "Ñame", "ñAME", "émile", "ÉMILE", "zoë", "", "Zz", "straße", "STRASSE",
                            QString::fromUtf8("\xE2\x84\xAAim"), "Kil", QString::fromUtf8("\xE4\xB8\xAD"),
                            QString::fromUtf8("na\0me", 5), "dela cruz-santos", "DELA CRUZ-SANTIAGO", "dela cruz"};
    const QStringList wide = plain + QStringList{QString::fromUtf8("\xF0\x9D\x92\x9C")};
    QStringList shared;
    for (const QString& key : plain)
        shared << "Sta. " + key;
    for (const QStringList& keys : {plain, wide, shared})
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(QStringLiteral("%1 keys from %2, %3").arg(keys.size()).arg(keys.first()).arg(order == Qt::AscendingOrder ? "ascending" : "descending").toStdString());
        std::vector<QStringList> all;
        quint32 seed = 7;
        for (int r = 0; r < 1200; ++r) {
            seed = seed * 1103515245u + 12345u;
            all.push_back({QString::number(r), keys[static_cast<int>((seed >> 8) % keys.size())] + QString::number((seed >> 20) % 3)});
        }
        ReportListView v;
        v.addColumn("Seq", 50);
        v.addColumn("Name", 100);
        v.appendRows(std::vector<QStringList>(all.begin(), all.begin() + 100));
        v.selectRow(42);  // the row "42"
        v.setRowIcon(42, "open");
        v.setSortKey(1);
        v.setSortOrder(order);
        v.setSorted(true);
        for (size_t at = 100; at < all.size(); at += 250) {
            v.appendRows(std::vector<QStringList>(all.begin() + at, all.begin() + std::min(at + 250, all.size())));
            if (at == 350)
                QCoreApplication::processEvents();  // the event loop merges what waits
            if (at == 850)
                v.rowCount();  // and so does reading the list
        }

        std::vector<QStringList> expected = all;
        std::stable_sort(expected.begin(), expected.end(), [&](const QStringList& a, const QStringList& b) {
            const int c = a[1].compare(b[1], Qt::CaseInsensitive);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        ASSERT_EQ(v.rowCount(), static_cast<int>(expected.size()));
        for (int r = 0; r < v.rowCount(); ++r)
            ASSERT_EQ(v.rowTexts(r), expected[static_cast<size_t>(r)]) << "row " << r;
        EXPECT_EQ(v.text(v.selectedRow()), "42");
        EXPECT_EQ(v.rowIcon(v.selectedRow()), "open");  // the icon follows its row
        EXPECT_EQ(v.rowIcon(v.selectedRow() == 0 ? 1 : 0), "");
    }
}

// A sort key edited, or a key or order changed without sorting again: the
// next rows added sort the whole list by the key and order now set.
TEST(ReportListView, AddingRowsAfterTheOrderWasDisturbedSortsTheWholeList)
{
    ReportListView v;
    v.addColumn("Name", 100);
    v.appendRows(QList<QStringList>{{"b"}, {"d"}, {"f"}});
    v.setSorted(true);
    v.setText(0, 0, "z");  // stays in place until the next sort
    EXPECT_EQ(firstColumn(v), (QStringList{"z", "d", "f"}));
    v.appendRows(QList<QStringList>{{"a"}, {"e"}});
    EXPECT_EQ(firstColumn(v), (QStringList{"a", "d", "e", "f", "z"}));

    v.setSortOrder(Qt::DescendingOrder);
    v.appendRows(QList<QStringList>{{"c"}});
    EXPECT_EQ(firstColumn(v), (QStringList{"z", "f", "e", "d", "c", "a"}));
    v.appendRows(QList<QStringList>{{"b"}, {"y"}});
    EXPECT_EQ(firstColumn(v), (QStringList{"z", "y", "f", "e", "d", "c", "b", "a"}));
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
