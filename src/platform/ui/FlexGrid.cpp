/*
 * Wraps a read-only table so callers address it by row 0 as the header and data rows from 1, while
 * the table underneath counts data rows from 0; each accessor, setter and signal shifts by one.
 * Columns are sized by ColumnWidths: headers are fitted when captions change, and cell values are
 * fitted as text is written or bound, except in free-text columns. Resizing or adding columns
 * calls updateGeometry(), so a surrounding layout reads a new minimumSizeHint() built from
 * columnsWidth(). bind() fills the columns after the fixed ones from a Recordset.
 */
#include "FlexGrid.h"

#include "ColumnWidths.h"

#include "platform/db/Recordset.h"

#include <QHeaderView>
#include <QScrollBar>

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control; the arrows move within it.
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    // Each row is six pixels taller than the font's line height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAlternatingRowColors(true);
    ColumnWidths::tipCutCells(this);
    // A window laid out around the grid makes room as its columns widen.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { updateGeometry(); });
    // A click on the table's row 0, the first data row, is reported as row 1.
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int) { emit rowClicked(r + 1); });
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { emit rowDoubleClicked(r + 1); });
    // A column beyond the format string's captions is headed blank, not numbered.
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        // Captions set by setFormatString() are kept; only columns added without one get a blank
        // header item.
        for (int c = first; c <= last; ++c) {
            if (!horizontalHeaderItem(c))
                setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
        }
    });
}

// Only the header is fitted when the row range is empty, as when firstRow is 0 and lastRow is -1.
void FlexGrid::fitColumn(int col, int firstRow, int lastRow)
{
    ColumnWidths::fitHeader(horizontalHeader(), col);
    if (firstRow <= lastRow && !freeTextCols_.contains(col))
        ColumnWidths::fitRows(this, horizontalHeader(), col, firstRow, lastRow, {showGrid() ? 1 : 0, {}, nullptr});
}

void FlexGrid::setFormatString(const QString& format)
{
    // For example, " |EmployeeID|Employee Name" gives three columns. An empty format still gives
    // one column with an empty caption.
    const QStringList captions = format.split(QLatin1Char('|'));
    setColumnCount(static_cast<int>(captions.size()));
    for (int c = 0; c < captions.size(); ++c) {
        QString caption = captions[c];
        Qt::Alignment align = Qt::AlignLeft;
        // A leading <, ^ or > only aligns the column.
        if (!caption.isEmpty() && QStringLiteral("<^>").contains(caption.front())) {
            align = caption.front() == QLatin1Char('<') ? Qt::AlignLeft
                    : caption.front() == QLatin1Char('^') ? Qt::AlignHCenter
                                                          : Qt::AlignRight;
            caption.remove(0, 1);
        }
        auto* header = new QTableWidgetItem(caption);
        header->setTextAlignment(align | Qt::AlignVCenter);
        setHorizontalHeaderItem(c, header);
    }
    // Headers are fitted only after every caption is set.
    for (int c = 0; c < columnCount(); ++c)
        ColumnWidths::fitHeader(horizontalHeader(), c);
}

void FlexGrid::setColWidths(const QList<int>& widthsInTwips)
{
    // Widths beyond the column count are ignored, and columns without a width keep theirs.
    for (int c = 0; c < widthsInTwips.size() && c < columnCount(); ++c)
        setColWidth(c, widthsInTwips[c]);
}

void FlexGrid::setColWidth(int col, int widthInTwips)
{
    // A width of zero or less hides the column, which drops it from columnsWidth(), so the layout
    // is asked to measure again.
    if (widthInTwips <= 0) {
        setColumnHidden(col, true);
        updateGeometry();
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, ColumnWidths::fromTwips(this, widthInTwips));
    // After scaling, the column may still widen to fit its header and its values.
    fitColumn(col, 0, rowCount() - 1);
}

int FlexGrid::columnsWidth() const
{
    // A scroll bar's width is counted even when no scroll bar is showing.
    int needed = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c) {
        if (!isColumnHidden(c))
            needed += columnWidth(c);
    }
    return needed;
}

int FlexGrid::widthShortOfColumns() const
{
    // For example, if the columns need 520 pixels and the grid is 400 wide, this returns 120; a
    // wider grid gives 0.
    return qMax(0, columnsWidth() - width());
}

QSize FlexGrid::minimumSizeHint() const
{
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    // The height is the frame, the header if it is shown, and three rows at the default row
    // height.
    const int height = 2 * frameWidth() + header + 3 * verticalHeader()->defaultSectionSize();
    return QTableWidget::minimumSizeHint().expandedTo(QSize(columnsWidth(), height));
}

void FlexGrid::setRows(int rowsWithHeader)
{
    // A value of 1 or less leaves no data rows.
    setRowCount(qMax(0, rowsWithHeader - 1));
}

QString FlexGrid::textMatrix(int row, int col) const
{
    // Row 0 reads the header caption. A cell without an item reads as empty.
    if (row == 0) {
        const QTableWidgetItem* h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = item(row - 1, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row == 0) {
        QTableWidgetItem* h = horizontalHeaderItem(col);
        if (!h) {
            h = new QTableWidgetItem;
            setHorizontalHeaderItem(col, h);
        }
        h->setText(text);
        // A caption change fits the header only.
        fitColumn(col, 0, -1);
        return;
    }
    QTableWidgetItem* it = item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - 1, col, it);
    }
    it->setText(text);
    // Only the written row is measured, so the column can widen but never narrows here.
    fitColumn(col, row - 1, row - 1);
}

int FlexGrid::row() const
{
    // With no current row, the table's -1 becomes 0.
    return currentRow() < 0 ? 0 : currentRow() + 1;
}

void FlexGrid::setRow(int row)
{
    // Any row outside 1..rowCount clears the current cell. Otherwise the current column is kept,
    // or column 0 is used if there is none.
    if (row <= 0 || row > rowCount())
        setCurrentCell(-1, -1);
    else
        setCurrentCell(row - 1, qMax(0, currentColumn()));
}

void FlexGrid::bind(const Recordset& rs)
{
    setUpdatesEnabled(false);
    setSortingEnabled(false);
    const int n = rs.recordCount();
    const int fields = rs.fieldCount();
    // The column count only grows. For example, one fixed column and two fields need at least
    // three columns.
    if (columnCount() < fixedCols_ + fields)
        setColumnCount(fixedCols_ + fields);
    setRowCount(n);
    for (int r = 0; r < n; ++r) {
        for (int f = 0; f < fields; ++f)
            setItem(r, fixedCols_ + f, new QTableWidgetItem(rs.textAt(r, f)));
    }
    for (int c = 0; c < columnCount(); ++c)
        fitColumn(c, 0, n - 1);
    setUpdatesEnabled(true);
    // The first data row becomes current, at the first bound column.
    if (n > 0)
        setCurrentCell(0, fixedCols_);
}
