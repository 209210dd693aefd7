#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeView>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <vector>

// The texts of the rows of one fill, side by side, and where each cell ends.
struct ReportListTexts {
    QString buffer;
    std::vector<quint32> ends;
};

// One row of a ReportListView: the item text in column 0 and the sub-items
// after it, in the texts its fill's rows share (a string a fill, not a string
// a cell; a row small enough to move cheaply when the list sorts or grows).
class ReportListRow {
public:
    ReportListRow() = default;
    explicit ReportListRow(const QStringList& cells);

    int size() const { return cells_; }
    // Empty past the row's last cell.
    QStringView at(int column) const
    {
        if (column < 0 || column >= cells_)
            return {};
        const qsizetype from = start(column);
        return QStringView(texts_->buffer).mid(from, qsizetype(texts_->ends[size_t(first_ + column)]) - from);
    }
    qsizetype length(int column) const
    {
        if (column < 0 || column >= cells_)
            return 0;
        return qsizetype(texts_->ends[size_t(first_ + column)]) - start(column);
    }
    // Calls f(column, length) for the first `columns` cells the row has.
    template <typename F>
    void forEachLength(int columns, F&& f) const
    {
        const int n = std::min(columns, cells_);
        if (n <= 0)
            return;
        const quint32* ends = texts_->ends.data() + first_;
        quint32 from = begin_;
        for (int c = 0; c < n; ++c) {
            f(c, qsizetype(ends[c] - from));
            from = ends[c];
        }
    }
    QString text(int column) const
    {
        const QStringView v = at(column);
        return v.isEmpty() ? QString() : v.toString();
    }
    QStringList texts() const;
    // Rewrites the row in texts of its own, with empty cells up to the column.
    void setText(int column, QStringView text);

private:
    friend class ReportListRows;
    qsizetype start(int column) const { return column == 0 ? begin_ : texts_->ends[size_t(first_ + column - 1)]; }

    std::shared_ptr<const ReportListTexts> texts_;
    quint32 begin_ = 0;  // where the row starts in the buffer
    qint32 first_ = 0;   // its first cell's end in ends
    qint32 cells_ = 0;
};

// Rows made for ReportListView::appendRows in one pass, every cell's text
// written into one buffer:
//
//   ReportListRows rows;
//   rows.addRow();
//   rows.addCell(hospNum);
//   rs.appendTextAt(r, f, rows.cellText());  // or written in place
//   rows.endCell();
//   list->appendRows(std::move(rows));
class ReportListRows {
public:
    ReportListRows() = default;
    explicit ReportListRows(const std::vector<QStringList>& rows);

    void reserve(qsizetype rows, qsizetype characters);
    // Starts a row; its cells follow in column order.
    void addRow();
    // The next cell's text is appended here, then endCell() closes the cell.
    QString& cellText() { return buffer_; }
    void endCell();
    void addCell(QStringView text)
    {
        buffer_.append(text);
        endCell();
    }
    bool empty() const { return rows_.empty(); }
    // The rows made, sharing the buffer; leaves this empty.
    std::vector<ReportListRow> take();

private:
    QString buffer_;
    std::vector<quint32> ends_;
    std::vector<ReportListRow> rows_;
};

// The rows of a ReportListView: texts only. Rows are kept in the order shown.
class ReportListModel : public QAbstractTableModel {
public:
    explicit ReportListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    struct Column {
        QString header;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString image;  // key into the header images; empty: none
        bool freeText = false;  // keeps its width: long text ends in an ellipsis
        qsizetype longestFitted = 0;  // the longest text its width was fitted to
    };

    std::vector<ReportListRow> rows;
    // The small icon of each row, by key into smallImages; empty: none.
    std::vector<QString> rowIcons;
    QList<Column> columns;
    QHash<QString, QIcon> images;
    QHash<QString, QIcon> smallImages;

    void resetColumns(QList<Column> columns);
    void appendColumn(const Column& column);
    void clearRows();
    void appendRows(std::vector<ReportListRow>&& more);
    int insertRow(int at, ReportListRow row);
    void setText(int row, int column, const QString& text);
    void setRowIcon(int row, const QString& key);
    void headerChanged(int column);
    // Orders the rows by one column's text, ignoring case; equal texts keep
    // their order. Selection and current row follow their rows.
    void sortBy(int column, Qt::SortOrder order);
    // Moves rows in where a stable sort by the column would put them, as if
    // they had been appended and the whole list sorted again (the rows here
    // stand sorted so): one pass over the rows, no sort of the whole list.
    // Leaves `more` empty; true when rows moved among the old ones (a layout
    // change, no insertion).
    bool mergeRows(std::vector<ReportListRow>& more, int column, Qt::SortOrder order);
    // Where a row with this key text goes in rows sorted so.
    int sortedPosition(QStringView key, int column, Qt::SortOrder order) const;
};

// A list in report form, as many windows of the system show: columns with
// headers and widths, rows of texts with one selected row, sorting by one
// column's text, and header images. A large fill goes in chunks through
// appendRows(), so the caller can let the event loop paint a progress bar
// between chunks.
//
//   auto* list = named<ReportListView>("lvwSearchPatient");
//   list->addColumn(" Adm. No.", ColumnWidths::fromTwips(list, 1000));
//   list->addColumn(" Hosp.No.", ColumnWidths::fromTwips(list, 1050));
//   list->appendRows({{"240001", "00100001"}, {"240002", "00100002"}});
//   list->selectRow(0);
//   on(list, &ReportListView::rowClicked, this, &frmX::lvw_Click);
//   const int row = list->selectedRow();           // -1 when none
//   const QString hospNum = list->text(row, 1);
//
//   // sorting, as a column click usually does it:
//   list->setHeaderImages(ReportListView::sortArrowImages());
//   list->setSortKey(column); list->setSortOrder(Qt::DescendingOrder); list->setSorted(true);
//   list->setColumnImage(column, "ArrowDown");
//
//   // a small icon per row, from an image list:
//   list->setSmallImages({{"open", openIcon}, {"clear", clearIcon}});
//   list->setRowIcon(row, "open");
//
// Rows are numbered in the order shown (after sorting). While the list is
// sorted, rows added go to their sorted place; changing a cell of the sort
// key does not move its row until setSorted(true) is called again.
class ReportListView : public QTreeView {
    Q_OBJECT
public:
    explicit ReportListView(QWidget* parent = nullptr);

    // Columns. A width below 0 leaves the default width. A column is never
    // narrower than its header and widens to the rows added (ColumnWidths).
    void clearColumns();
    int addColumn(const QString& header, int widthPixels = -1, Qt::Alignment alignment = Qt::AlignLeft);
    int columnCount() const;
    QString columnHeader(int column) const;
    // A column of long free text (an address) keeps its width rather than
    // widen to its values.
    void setColumnFreeText(int column);
    // Widens the column to its widest value now, past the cap that keeps other
    // columns in reach: names show whole, however long.
    void fitColumnWhole(int column);

    // Rows.
    void clear();
    int rowCount() const;
    // Adds a row with its item text; returns the row it landed on.
    int addRow(const QString& itemText);
    // Adds rows in bulk (each: item text, then sub-items; a short row leaves
    // its last cells empty).
    void appendRows(std::vector<QStringList> rows);
    void appendRows(const QList<QStringList>& rows);
    // Rows written in one pass (ReportListRows): no string a cell.
    void appendRows(ReportListRows&& rows);
    void setText(int row, int column, const QString& text);
    // Empty for a cell that was never written.
    QString text(int row, int column = 0) const;
    QStringList rowTexts(int row) const;

    // The selected row (one at most); -1 when none.
    int selectedRow() const;
    // Selects the row and makes it the current one; -1 clears the selection.
    void selectRow(int row);

    // Sorting by the text of one column, ignoring case.
    void setSortKey(int column);
    int sortKey() const { return sortKey_; }
    void setSortOrder(Qt::SortOrder order);
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // True sorts now and keeps later rows sorted; false leaves the order as it is.
    void setSorted(bool sorted);
    bool isSorted() const { return sorted_; }

    // Small icons in front of the item text, one per row, from an image list keyed by text.
    void setSmallImages(const QHash<QString, QIcon>& images);
    QIcon smallImage(const QString& key) const { return model_->smallImages.value(key); }
    // An empty key, or one the image list lacks, shows none.
    void setRowIcon(int row, const QString& key);
    QString rowIcon(int row) const;

    // Images shown in column headers, by key.
    void setHeaderImages(const QHash<QString, QIcon>& images);
    // Shows the image of the key in the column's header; an empty key shows none.
    void setColumnImage(int column, const QString& key);
    QString columnImage(int column) const;
    // "ArrowUp", "ArrowDown" and "Blank" (transparent, keeps header texts aligned).
    static QHash<QString, QIcon> sortArrowImages();

    ReportListModel* listModel() const
    {
        mergePending();
        return model_;
    }

signals:
    // A click on a column header (column numbered from 0).
    void columnClicked(int column);
    // A left click or double click on a row.
    void rowClicked(int row);
    void rowDoubleClicked(int row);

private:
    void resortIfSorted();
    // Puts the rows added to a sorted list since the last look in their places.
    void mergePending() const;
    // Widens the column to the rows given (ColumnWidths), unless it holds free text.
    // `longest`: the length of the longest text in those rows, when known.
    void fitColumn(int column, int firstRow, int lastRow, qsizetype longest = -1);
    void fitColumns(int firstRow, int lastRow);
    using Lengths = QVarLengthArray<qsizetype, 32>;
    // Each column's longest text in the rows given.
    Lengths longestTexts(const std::vector<ReportListRow>& rows, int firstRow, int lastRow) const;

    ReportListModel* model_;
    int sortKey_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool sorted_ = false;
    bool inSortOrder_ = true;  // rows stand sorted by the current key and order
    // Rows added to a sorted list wait here until the list is read or the
    // event loop runs: a fill in many chunks merges a few times, not once a chunk.
    mutable std::vector<ReportListRow> pending_;
    bool mergeScheduled_ = false;
    // While a merge inserts the waiting rows: their longest texts, per column.
    const Lengths* mergedLongest_ = nullptr;
};
