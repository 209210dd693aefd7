#include "FlexGrid.h"

#include "platform/db/Recordset.h"

#include <QHeaderView>

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAlternatingRowColors(true);
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int) { emit rowClicked(r + 1); });
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { emit rowDoubleClicked(r + 1); });
}

void FlexGrid::setFormatString(const QString& format)
{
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
}

void FlexGrid::setColWidths(const QList<int>& widthsInTwips)
{
    for (int c = 0; c < widthsInTwips.size() && c < columnCount(); ++c)
        setColWidth(c, widthsInTwips[c]);
}

void FlexGrid::setColWidth(int col, int widthInTwips)
{
    if (widthInTwips <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, twips(widthInTwips));
}

void FlexGrid::setRows(int rowsWithHeader)
{
    setRowCount(qMax(0, rowsWithHeader - 1));
}

QString FlexGrid::textMatrix(int row, int col) const
{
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
        return;
    }
    QTableWidgetItem* it = item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - 1, col, it);
    }
    it->setText(text);
}

int FlexGrid::row() const
{
    return currentRow() < 0 ? 0 : currentRow() + 1;
}

void FlexGrid::setRow(int row)
{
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
    if (columnCount() < fixedCols_ + fields)
        setColumnCount(fixedCols_ + fields);
    setRowCount(n);
    for (int r = 0; r < n; ++r) {
        for (int f = 0; f < fields; ++f)
            setItem(r, fixedCols_ + f, new QTableWidgetItem(rs.textAt(r, f)));
    }
    setUpdatesEnabled(true);
    if (n > 0)
        setCurrentCell(0, fixedCols_);
}
