/*
 * Shows a flat, sortable report list in a tree view. Cell texts are packed end to end into one
 * buffer that a batch of rows shares, with one end offset per cell. ReportListRows gathers a batch
 * (addRow, then its cells) and take hands the rows out. ReportListModel exposes the rows, their
 * icon keys and the column headers to Qt. ReportListView drives the model and widens columns as
 * text arrives. While the view is sorted and the list is in order, appended rows wait in pending_;
 * a zero-delay timer, or the next call that reads or changes the list, merges them into place, and
 * otherwise new rows are appended and the whole list is resorted.
 */
#include "ReportListView.h"

#include "ColumnWidths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// ---- rows -------------------------------------------------------------------

// A list's rows move when it grows and sorts: moved, never copied.
static_assert(std::is_nothrow_move_constructible_v<ReportListRow>);

// Builds a one-row batch from the cells and takes its only row, so this row gets a texts block of
// its own.
ReportListRow::ReportListRow(const QStringList& cells)
{
    ReportListRows made(std::vector<QStringList>{cells});
    *this = std::move(made.take().front());
}

QStringList ReportListRow::texts() const
{
    // Each cell's text in column order, one entry per cell the row holds.
    QStringList out;
    out.reserve(size());
    for (int c = 0; c < size(); ++c)
        out.append(text(c));
    return out;
}

// Rebuilds the row instead of editing it, because its texts sit in a buffer shared with the other
// rows of its batch. A new one-row block is made holding every cell, with the one at column
// replaced. A row shorter than column + 1 grows to column + 1 cells; for example, setting column 3
// of a 2-cell row gives 4 cells.
void ReportListRow::setText(int column, QStringView text)
{
    // A negative column leaves the row unchanged.
    if (column < 0)
        return;
    const int cells = std::max(size(), column + 1);
    ReportListRows made;
    made.addRow();
    for (int c = 0; c < cells; ++c)
        made.addCell(c == column ? text : at(c));
    *this = std::move(made.take().front());
}

// Makes two passes. The first sums the cells and characters, so the buffer is sized once. The
// second copies each cell's characters end to end and records where each cell ends. Each row keeps
// begin_ (its first character), first_ (its first entry in ends_) and cells_. For example,
// {{"ab","c"},{"de"}} gives the buffer "abcde" and ends {2,3,5}; row 0 has begin 0, first 0 and 2
// cells, and row 1 has begin 3, first 2 and 1 cell.
ReportListRows::ReportListRows(const std::vector<QStringList>& rows)
{
    qsizetype length = 0;
    size_t cells = 0;
    for (const QStringList& row : rows) {
        cells += size_t(row.size());
        for (const QString& c : row)
            length += c.size();
    }
    // Copied straight in: a long list of rows made as strings pays one copy a cell.
    buffer_ = QString(length, Qt::Uninitialized);
    QChar* to = buffer_.data();
    ends_.reserve(cells);
    rows_.resize(rows.size());
    qsizetype at = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        ReportListRow& row = rows_[r];
        row.begin_ = static_cast<quint32>(at);
        row.first_ = static_cast<qint32>(ends_.size());
        row.cells_ = static_cast<qint32>(rows[r].size());
        for (const QString& c : rows[r]) {
            std::copy_n(c.constData(), c.size(), to + at);
            at += c.size();
            ends_.push_back(static_cast<quint32>(at));
        }
    }
}

// Reserves room for the rows and the characters only; ends_ still grows as cells are closed.
void ReportListRows::reserve(qsizetype rows, qsizetype characters)
{
    rows_.reserve(static_cast<size_t>(rows));
    buffer_.reserve(characters);
}

// Starts a row at the current end of the buffer and at the next free entry of ends_; its cells are
// counted as endCell closes them.
void ReportListRows::addRow()
{
    ReportListRow& row = rows_.emplace_back();
    row.begin_ = static_cast<quint32>(buffer_.size());
    row.first_ = static_cast<qint32>(ends_.size());
}

// Closes the cell being written by recording where the buffer now ends. The cell is counted in the
// last row, so addRow must come first: calling back() on an empty vector is undefined.
void ReportListRows::endCell()
{
    ends_.push_back(static_cast<quint32>(buffer_.size()));
    ++rows_.back().cells_;
}

// Moves the buffer and the ends into one shared ReportListTexts and points every row at it. The
// builder is left empty, so it can start a new batch. The squeeze threshold works out like this:
// with 1000 characters, a capacity above 1564 is given back.
std::vector<ReportListRow> ReportListRows::take()
{
    // A buffer reserved well past its text gives the rest back first.
    if (buffer_.capacity() > buffer_.size() + buffer_.size() / 2 + 64)
        buffer_.squeeze();
    // Shared by every row of this batch; the block lives as long as any of those rows holds it.
    auto texts = std::make_shared<ReportListTexts>();
    texts->buffer = std::exchange(buffer_, QString());
    texts->ends = std::exchange(ends_, {});
    for (ReportListRow& row : rows_)
        row.texts_ = texts;
    return std::exchange(rows_, {});
}

// ---- model ------------------------------------------------------------------

int ReportListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int ReportListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end give nothing, whatever the role.
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size()))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return rows[static_cast<size_t>(index.row())].text(index.column());
    case Qt::TextAlignmentRole:
        // A column index out of range gets a default Column from value() rather than failing.
        return QVariant::fromValue(columns.value(index.column()).alignment | Qt::AlignVCenter);
    case Qt::DecorationRole: {
        // Only column 0 carries an icon. rowIcons can be shorter than rows, so its length is
        // checked before indexing.
        if (index.column() != 0 || static_cast<size_t>(index.row()) >= rowIcons.size())
            return QVariant();
        // The row's key is looked up in smallImages. A key that is empty or not there gives no
        // icon.
        const auto found = smallImages.constFind(rowIcons[static_cast<size_t>(index.row())]);
        return found == smallImages.constEnd() ? QVariant() : QVariant(*found);
    }
    default:
        return QVariant();
    }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns.size())
        return QVariant();
    const Column& c = columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return c.header;
    case Qt::DecorationRole:
        // An image shows only when the column has a key and images holds that key.
        if (!c.image.isEmpty() && images.contains(c.image))
            return images.value(c.image);
        return QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// A full reset, since views drop their per-column state when the column set changes.
void ReportListModel::resetColumns(QList<Column> newColumns)
{
    beginResetModel();
    columns = std::move(newColumns);
    endResetModel();
}

// Announced as a column insert at the end, so the view keeps its existing columns and widths.
void ReportListModel::appendColumn(const Column& column)
{
    const int at = static_cast<int>(columns.size());
    beginInsertColumns(QModelIndex(), at, at);
    columns.append(column);
    endInsertColumns();
}

namespace {

// Old rows on their way out: freed once the event loop has painted what
// replaced them, so a new search's list shows without waiting on the old.
class ReleasedRows : public QObject {
public:
    // Takes the old rows and icon keys. It is parented to the owner, so it still goes with the
    // model if the event never runs.
    ReleasedRows(QObject* owner, std::vector<ReportListRow>&& rows, std::vector<QString>&& icons)
        : QObject(owner), rows_(std::move(rows)), icons_(std::move(icons))
    {
        // Below the paint's own low priority: the list is painted first.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority - 1);
    }
    // On the posted User event, frees the vectors and schedules its own deletion. Every other
    // event goes to QObject.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        rows_ = {};
        icons_ = {};
        deleteLater();
        return true;
    }

private:
    std::vector<ReportListRow> rows_;
    std::vector<QString> icons_;
};

} // namespace

// Swaps the rows out inside the reset, so the view sees an empty model at endResetModel. Freeing
// the old texts is left to ReleasedRows. An empty list sends no reset.
void ReportListModel::clearRows()
{
    if (rows.empty())
        return;
    beginResetModel();
    std::vector<ReportListRow> old;
    std::vector<QString> oldIcons;
    old.swap(rows);
    oldIcons.swap(rowIcons);
    endResetModel();
    new ReleasedRows(this, std::move(old), std::move(oldIcons));
}

// rowIcons is extended with empty keys before endInsertRows, because the rowsInserted handlers and
// data() may read it for the new rows.
void ReportListModel::appendRows(std::vector<ReportListRow>&& more)
{
    if (more.empty())
        return;
    const int first = static_cast<int>(rows.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(more.size()) - 1);
    rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    rowIcons.resize(rows.size());
    endInsertRows();
}

// The position is clamped into range: -5 becomes 0, and 99 on a 10-row list becomes 10. The
// position actually used is returned.
int ReportListModel::insertRow(int at, ReportListRow row)
{
    at = std::clamp(at, 0, static_cast<int>(rows.size()));
    beginInsertRows(QModelIndex(), at, at);
    rows.insert(rows.begin() + at, std::move(row));
    rowIcons.insert(rowIcons.begin() + at, QString());
    endInsertRows();
    return at;
}

void ReportListModel::setText(int row, int column, const QString& text)
{
    // An out-of-range row or a negative column is ignored. A column past the row's cells extends
    // the row.
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0)
        return;
    rows[static_cast<size_t>(row)].setText(column, text);
    const QModelIndex at = index(row, column);
    // The view refits this column for this row through its dataChanged handler.
    emit dataChanged(at, at, {Qt::DisplayRole});
}

void ReportListModel::setRowIcon(int row, const QString& key)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    // The resize keeps rowIcons as long as rows before indexing it.
    rowIcons.resize(rows.size());
    rowIcons[static_cast<size_t>(row)] = key;
    const QModelIndex at = index(row, 0);
    emit dataChanged(at, at, {Qt::DecorationRole});
}

void ReportListModel::headerChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
}

namespace {

// A strict test: equal keys are never in order in either direction. This is what puts a new key
// after old equal keys in upper_bound and in the merge.
bool inOrder(QStringView a, QStringView b, Qt::SortOrder order)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
}

// A view into the row's shared buffer; it stays valid as long as that row's texts live.
QStringView keyOf(const ReportListRow& row, int column)
{
    return row.at(column);
}

// What a sort needs besides the rows and its result: kept from one sort to
// the next, since a large list's buffers taken fresh each time cost more in
// new pages than the sort itself.
struct SortScratch {
    // row is the index into the vector being sorted, so the sorted entries read off as the order.
    struct Entry {
        quint64 head;  // the 8 bytes after the prefix all keys share, high first, 0 past the end
        int row;
    };
    // Key r is folded[offsets[r] .. offsets[r + 1]).
    std::vector<quint32> offsets;
    std::string folded;
    std::vector<Entry> entries;
    // The target of each radix pass, swapped with entries after the pass.
    std::vector<Entry> spare;
};

// Asks for the memory at p ahead of its use: a long list's keys lie apart.
inline void prefetch(const void* p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The order a stable sort by one column's text, ignoring case, gives the rows.
// Each key is folded once into one buffer, in a
// byte form that compares as QString's comparison does (UTF-8 of the folded
// code units); a key with a surrogate pair is left to QString's own
// comparison. The sort orders 8-byte heads taken after the prefix all keys
// share, and compares whole keys only where heads are equal.
std::vector<int> stableOrder(const std::vector<ReportListRow>& rows, int column, Qt::SortOrder order)
{
    // One scratch per thread, so sorts on different threads never share buffers. The buffers keep
    // their size between sorts.
    static thread_local SortScratch scratch;
    const size_t n = rows.size();
    std::vector<int> out(n);
    // Starts as the identity order. That is the answer for fewer than two rows, and the starting
    // point of the surrogate fallback.
    std::iota(out.begin(), out.end(), 0);
    std::vector<quint32>& offsets = scratch.offsets;
    offsets.assign(n + 1, 0);
    std::string& folded = scratch.folded;
    folded.clear();
    // Fetches the key 8 rows ahead while the current one is folded.
    constexpr size_t kAhead = 8;
    for (size_t r = 0; r < n; ++r) {
        if (r + kAhead < n)
            prefetch(keyOf(rows[r + kAhead], column).data());
        const QStringView k = keyOf(rows[r], column);
        size_t at = folded.size();
        // Three bytes per code unit is the most UTF-8 needs for a code unit outside the
        // surrogates. The key is trimmed to its real length below.
        folded.resize(at + 3 * static_cast<size_t>(k.size()));
        char* to = folded.data() + at;
        for (const QChar c : k) {
            char16_t u = c.unicode();
            if (u < 0x80) {
                // ASCII is lowercased directly; any other code unit is case-folded through QChar.
                if (u >= u'A' && u <= u'Z')
                    u = static_cast<char16_t>(u + 32);
            } else if (c.isSurrogate()) {
                // A surrogate ends the byte path. All rows are stable-sorted with QString's
                // case-insensitive comparison, and since out is still the identity, equal keys
                // keep their row order. The partly built offsets and folded are simply reset by
                // the next sort.
                std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
                    return inOrder(keyOf(rows[size_t(a)], column), keyOf(rows[size_t(b)], column), order);
                });
                return out;
            } else {
                u = static_cast<char16_t>(QChar::toCaseFolded(char32_t(u)));
            }
            // UTF-8 bytes compare in the same order as the code units they encode, so a byte
            // comparison matches the comparison of the folded code units. For example, U+00E9
            // gives C3 A9 and U+20AC gives E2 82 AC.
            if (u < 0x80) {
                *to++ = static_cast<char>(u);
            } else if (u < 0x800) {
                *to++ = static_cast<char>(0xC0 | (u >> 6));
                *to++ = static_cast<char>(0x80 | (u & 0x3F));
            } else {
                *to++ = static_cast<char>(0xE0 | (u >> 12));
                *to++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *to++ = static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        at = static_cast<size_t>(to - folded.data());
        folded.resize(at);
        offsets[r + 1] = static_cast<quint32>(at);
    }
    if (n < 2)
        return out;
    // The folded bytes of row r's key.
    auto key = [&](size_t r) {
        return std::string_view(folded.data() + offsets[r], offsets[r + 1] - offsets[r]);
    };
    // The longest prefix common to all keys, narrowed against key 0 and stopped early once it is
    // empty. For example, "case-101", "case-12" and "case-2" share "case-", so shared is 5 and the
    // heads start at "101", "12" and "2".
    size_t shared = key(0).size();
    for (size_t r = 1; r < n && shared > 0; ++r) {
        const std::string_view a = key(0), b = key(r);
        size_t i = 0;
        const size_t most = std::min({shared, a.size(), b.size()});
        while (i < most && a[i] == b[i])
            ++i;
        shared = i;
    }
    std::vector<SortScratch::Entry>& entries = scratch.entries;
    entries.resize(n);
    for (size_t r = 0; r < n; ++r) {
        const std::string_view k = key(r).substr(shared);
        // Packs up to 8 bytes high first and pads with zeros, so comparing heads as numbers
        // compares those bytes, and a shorter key comes before a longer key that starts the same
        // way. For example, "ab" gives 0x6162000000000000.
        quint64 head = 0;
        for (size_t i = 0; i < 8; ++i)
            head = (head << 8) | (i < k.size() ? static_cast<unsigned char>(k[i]) : 0u);
        entries[r] = SortScratch::Entry{head, static_cast<int>(r)};
    }
    // The heads by a radix sort (stable: equal heads keep the row order),
    // high bytes last; descending sorts the complements.
    const bool ascending = order == Qt::AscendingOrder;
    // XOR with all ones reverses the numeric order, so a descending sort runs the same ascending
    // passes. Stability still holds, so equal heads keep their row order.
    const quint64 flip = ascending ? 0 : ~quint64(0);
    std::vector<SortScratch::Entry>& spare = scratch.spare;
    spare.resize(n);
    // One pass over the entries counts all 8 byte positions at once.
    std::array<std::array<size_t, 256>, 8> counts{};
    for (const SortScratch::Entry& e : entries) {
        const quint64 h = e.head ^ flip;
        for (int b = 0; b < 8; ++b)
            ++counts[size_t(b)][(h >> (8 * b)) & 0xFF];
    }
    for (int b = 0; b < 8; ++b) {
        std::array<size_t, 256>& count = counts[size_t(b)];
        // Counts do not depend on the order of entries, so checking entries[0]'s byte tells
        // whether every head has it. This skips, for example, the padding bytes when all keys are
        // short.
        if (count[((entries[0].head ^ flip) >> (8 * b)) & 0xFF] == n)
            continue;  // every head has this byte alike
        size_t sum = 0;
        // An exclusive prefix sum turns the counts into start positions: counts {3,0,2} become
        // {0,3,3}.
        for (size_t& c : count)
            sum += std::exchange(c, sum);
        for (const SortScratch::Entry& e : entries)
            spare[count[((e.head ^ flip) >> (8 * b)) & 0xFF]++] = e;
        entries.swap(spare);
    }
    // Equal heads: by the whole keys, equal keys by the row order.
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && entries[j].head == entries[i].head)
            ++j;
        if (j - i > 1) {
            std::sort(entries.begin() + i, entries.begin() + j, [&](const SortScratch::Entry& a, const SortScratch::Entry& b) {
                const int c = key(size_t(a.row)).substr(shared).compare(key(size_t(b.row)).substr(shared));
                if (c != 0)
                    return ascending ? c < 0 : c > 0;
                // Ties fall back to the row index, because std::sort is not stable. Equal keys
                // therefore stay in row order in both directions.
                return a.row < b.row;
            });
        }
        i = j;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = entries[i].row;
    return out;
}

} // namespace

// A binary search that assumes the rows are already in order by this column and order. For
// example, keys a, b, b, c with key b give 3.
int ReportListModel::sortedPosition(QStringView key, int column, Qt::SortOrder order) const
{
    // After every row of an equal key, as a stable sort would place it.
    const auto at = std::upper_bound(rows.begin(), rows.end(), key, [&](QStringView k, const ReportListRow& row) {
        return inOrder(k, keyOf(row, column), order);
    });
    return static_cast<int>(at - rows.begin());
}

// Sorts without a reset. newRowOf maps each old row to its new place, so persistent indexes such
// as the selection and the current row follow their rows.
void ReportListModel::sortBy(int column, Qt::SortOrder order)
{
    const int n = static_cast<int>(rows.size());
    if (n < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> order_ = stableOrder(rows, column, order);
    std::vector<ReportListRow> sorted;
    sorted.reserve(rows.size());
    std::vector<QString> sortedIcons;
    sortedIcons.reserve(rows.size());
    // Extended first, so every row has an icon slot to move along with it.
    rowIcons.resize(rows.size());
    std::vector<int> newRowOf(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int old = order_[static_cast<size_t>(k)];
        newRowOf[static_cast<size_t>(old)] = k;
        sorted.push_back(std::move(rows[static_cast<size_t>(old)]));
        sortedIcons.push_back(std::move(rowIcons[static_cast<size_t>(old)]));
    }
    rows = std::move(sorted);
    rowIcons = std::move(sortedIcons);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.append(index(newRowOf[static_cast<size_t>(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Requires the rows to be in order by this column and order. The new rows are sorted on their own
// and then merged in. The result is true when new rows went among the old ones (a layout change
// with no rowsInserted). It is false when they were appended at the end (through rowsInserted) or
// when more was empty. Both real paths leave more empty.
bool ReportListModel::mergeRows(std::vector<ReportListRow>& more, int column, Qt::SortOrder order)
{
    if (more.empty())
        return false;
    const std::vector<int> sorted = stableOrder(more, column, order);
    auto nth = [&](size_t j) -> ReportListRow& { return more[size_t(sorted[j])]; };
    const size_t n = rows.size();
    const size_t k = more.size();
    // If the first new key is not before the last old key, every new row goes after the old ones.
    if (n == 0 || !inOrder(keyOf(nth(0), column), keyOf(rows.back(), column), order)) {
        // all after the last row
        beginInsertRows(QModelIndex(), static_cast<int>(n), static_cast<int>(n + k) - 1);
        rows.reserve(n + k);
        for (size_t j = 0; j < k; ++j)
            rows.push_back(std::move(nth(j)));
        rowIcons.resize(rows.size());
        endInsertRows();
        more.clear();
        return false;
    }
    // Where each new row goes among the old ones: after every old row of an equal key.
    std::vector<size_t> before(k);
    size_t i = 0;
    for (size_t j = 0; j < k; ++j) {
        const QStringView key = keyOf(nth(j), column);
        while (i < n && !inOrder(key, keyOf(rows[i], column), order))
            ++i;
        before[j] = i;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    rows.resize(n + k);
    rowIcons.resize(n + k);
    // Fill from the back; an old row (and its icon) moves up by the number
    // of new rows put before it.
    size_t w = n + k, j = k;
    i = n;
    while (j > 0) {
        --w;
        if (i > before[j - 1]) {
            --i;
            rows[w] = std::move(rows[i]);
            rowIcons[w] = std::move(rowIcons[i]);
        } else {
            rows[w] = std::move(nth(--j));
            rowIcons[w] = QString();
        }
    }
    more.clear();
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& at : persistent) {
        const size_t old = static_cast<size_t>(at.row());
        // The number of before entries not above the old row index is the number of new rows
        // placed ahead of it. For example, with before {1,2,3}, old row 1 moves to 2 and old row 2
        // moves to 4.
        const auto shift = std::upper_bound(before.begin(), before.end(), old) - before.begin();
        moved.append(index(at.row() + static_cast<int>(shift), at.column()));
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

// ---- view -------------------------------------------------------------------

ReportListView::ReportListView(QWidget* parent) : QTreeView(parent), model_(new ReportListModel(this))
{
    // The view owns the model as a child. Whole rows are selected one at a time, editing is off,
    // and ordering is left to sortBy and mergeRows instead of Qt's built-in sort.
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    ColumnWidths::tipCutCells(this);
    QHeaderView* h = header();
    h->setSectionsClickable(true);
    h->setSectionsMovable(false);
    h->setStretchLastSection(false);
    h->setSortIndicatorShown(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Header clicks only emit columnClicked; the caller decides whether to sort.
    connect(h, &QHeaderView::sectionClicked, this, &ReportListView::columnClicked);
    // Rows still waiting take their places first, so the row given is the one read.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // A persistent index follows the clicked row if the merge moves it.
        const QPersistentModelIndex at(i);
        mergePending();
        emit rowClicked(at.row());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        const QPersistentModelIndex at(i);
        mergePending();
        emit rowDoubleClicked(at.row());
    });
    // Columns widen to what arrives in them (ColumnWidths).
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        fitColumns(first, last);
    });
    // This also runs for decoration changes: setSmallImages refits column 0 across every row.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int c = from.column(); c <= to.column(); ++c)
            fitColumn(c, from.row(), to.row());
    });
    connect(model_, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation, int first, int last) {
        for (int c = first; c <= last; ++c)
            ColumnWidths::fitHeader(header(), c);
    });
}

void ReportListView::clearColumns()
{
    // The rows stay as they are; only the columns go.
    model_->resetColumns({});
}

// A negative width leaves the width Qt gives; the header is fitted either way. Returns the new
// column's index.
int ReportListView::addColumn(const QString& header, int widthPixels, Qt::Alignment alignment)
{
    model_->appendColumn(ReportListModel::Column{header, alignment, QString()});
    const int column = model_->columnCount() - 1;
    if (widthPixels >= 0)
        setColumnWidth(column, widthPixels);
    ColumnWidths::fitHeader(QTreeView::header(), column);
    return column;
}

int ReportListView::columnCount() const
{
    return model_->columnCount();
}

QString ReportListView::columnHeader(int column) const
{
    return model_->columns.value(column).header;
}

void ReportListView::fitColumn(int column, int firstRow, int lastRow, qsizetype longest)
{
    // Free-text columns and columns out of range are never fitted here.
    if (column < 0 || column >= model_->columns.size() || model_->columns[column].freeText)
        return;
    const auto& rows = model_->rows;
    const auto length = [&rows, column](int r) -> qsizetype {
        return rows[static_cast<size_t>(r)].length(column);
    };
    // Passes a per-row length callback, a pointer to the column's longestFitted (the figure
    // fitColumns checks before refitting) and, when known, the longest text.
    ColumnWidths::fitRows(this, header(), column, firstRow, lastRow,
                          {0, length, &model_->columns[column].longestFitted, longest});
}

// Returns the longest cell of each column over rows firstRow..lastRow, read in one pass over those
// rows.
ReportListView::Lengths ReportListView::longestTexts(const std::vector<ReportListRow>& rows, int firstRow, int lastRow) const
{
    const int columns = model_->columnCount();
    Lengths longest(columns, 0);
    qsizetype* most = longest.data();
    for (int r = firstRow; r <= lastRow; ++r) {
        rows[static_cast<size_t>(r)].forEachLength(columns, [most](int c, qsizetype length) {
            most[c] = std::max(most[c], length);
        });
    }
    return longest;
}

void ReportListView::fitColumns(int firstRow, int lastRow)
{
    // One pass over the rows finds every column's longest text: a pass per
    // column would read a large list from memory once a column. A column
    // whose texts are no longer than those it was fitted to is left as it is.
    const auto& rows = model_->rows;
    // The range is clamped to the rows that exist. For an empty list, lastRow ends below firstRow.
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, static_cast<int>(rows.size()) - 1);
    const int columns = model_->columnCount();
    // During a merge, the pending rows' lengths are already known, so the list is not rescanned.
    // They are used only while the column count still matches.
    const Lengths longest = mergedLongest_ && mergedLongest_->size() == columns
                                ? *mergedLongest_
                                : longestTexts(rows, firstRow, lastRow);
    for (int c = 0; c < columns; ++c) {
        // For example, a column fitted to 12 characters is skipped when the new rows' longest text
        // is 9.
        if (longest[c] > model_->columns[c].longestFitted)
            fitColumn(c, firstRow, lastRow, longest[c]);
    }
}

void ReportListView::setColumnFreeText(int column)
{
    // Marks the column so fitColumn leaves it alone; fitColumnWhole still fits it.
    if (column >= 0 && column < model_->columns.size())
        model_->columns[column].freeText = true;
}

void ReportListView::fitColumnWhole(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    mergePending();
    // Only ever wider, as the other fits.
    setColumnWidth(column, std::max(columnWidth(column), sizeHintForColumn(column)));
    ColumnWidths::fitHeader(header(), column);
}

void ReportListView::clear()
{
    // Waiting rows are dropped, not merged. An empty list counts as in order, so the next appends
    // can wait and merge.
    pending_.clear();
    model_->clearRows();
    inSortOrder_ = true;
}

int ReportListView::rowCount() const
{
    // Waiting rows are merged first, so they are counted.
    mergePending();
    return model_->rowCount();
}

int ReportListView::addRow(const QString& itemText)
{
    mergePending();
    // Unsorted, the row goes at the end. The return value is the row index actually used.
    int at = model_->rowCount();
    // A row sorted by a sub-item has no key yet: it goes where an empty key goes.
    if (sorted_)
        at = model_->sortedPosition(sortKey_ == 0 ? itemText : QString(), sortKey_, sortOrder_);
    return model_->insertRow(at, ReportListRow(QStringList{itemText}));
}

void ReportListView::appendRows(std::vector<QStringList> rows)
{
    // One batch, so every row shares one texts block.
    appendRows(ReportListRows(rows));
}

void ReportListView::appendRows(ReportListRows&& made)
{
    std::vector<ReportListRow> rows = made.take();
    // While the list is in order, rows wait and one zero-delay timer merges them. Appends made
    // within one turn of the event loop join a single merge.
    if (sorted_ && inSortOrder_) {
        pending_.insert(pending_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        if (!mergeScheduled_) {
            mergeScheduled_ = true;
            QTimer::singleShot(0, this, [this] {
                // Cleared before merging, so rows appended during the merge schedule a merge of
                // their own.
                mergeScheduled_ = false;
                mergePending();
            });
        }
        return;
    }
    mergePending();
    // Out of order or unsorted: the rows are appended, then the whole list is resorted if it is
    // sorted.
    model_->appendRows(std::move(rows));
    resortIfSorted();
}

void ReportListView::mergePending() const
{
    // Rows placed among the old ones come without an insertion: the columns
    // widen to them here.
    if (pending_.empty())
        return;
    // Rows the merge inserts are the waiting ones: their longest texts are
    // read here, in the order they came, rather than scattered in the sorted list.
    auto* self = const_cast<ReportListView*>(this);
    const Lengths longest = longestTexts(pending_, 0, static_cast<int>(pending_.size()) - 1);
    // Points at a local for the length of the merge only, so it is reset on every way out,
    // exceptions included.
    self->mergedLongest_ = &longest;
    bool moved = false;
    try {
        moved = model_->mergeRows(pending_, sortKey_, sortOrder_);
    } catch (...) {
        self->mergedLongest_ = nullptr;
        throw;
    }
    self->mergedLongest_ = nullptr;
    // Rows placed among the old ones bring no rowsInserted, so every row is refitted here. On the
    // append path the rowsInserted handler has already fitted them.
    if (moved)
        self->fitColumns(0, model_->rowCount() - 1);
}

void ReportListView::appendRows(const QList<QStringList>& rows)
{
    appendRows(std::vector<QStringList>(rows.begin(), rows.end()));
}

void ReportListView::setText(int row, int column, const QString& text)
{
    mergePending();
    // Editing the sort column marks the list out of order, so later appends resort the list
    // instead of merging. The list is not resorted now.
    if (column == sortKey_)
        inSortOrder_ = false;
    model_->setText(row, column, text);
}

QString ReportListView::text(int row, int column) const
{
    mergePending();
    if (row < 0 || row >= model_->rowCount())
        return QString();
    return model_->rows[static_cast<size_t>(row)].text(column);
}

QStringList ReportListView::rowTexts(int row) const
{
    mergePending();
    if (row < 0 || row >= model_->rowCount())
        return {};
    return model_->rows[static_cast<size_t>(row)].texts();
}

int ReportListView::selectedRow() const
{
    mergePending();
    const QModelIndexList rows = selectionModel()->selectedRows();
    // -1 when nothing is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ReportListView::selectRow(int row)
{
    mergePending();
    // A row out of range clears the selection.
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex at = model_->index(row, 0);
    // Makes the row current and selects the whole row.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

void ReportListView::setSortKey(int column)
{
    mergePending();
    // A negative column becomes 0. A change marks the list out of order without resorting;
    // setSorted or the next append does that.
    column = std::max(column, 0);
    if (column != sortKey_)
        inSortOrder_ = false;
    sortKey_ = column;
}

void ReportListView::setSortOrder(Qt::SortOrder order)
{
    mergePending();
    if (order != sortOrder_)
        inSortOrder_ = false;
    sortOrder_ = order;
}

void ReportListView::setSorted(bool sorted)
{
    mergePending();
    // Turning sorting on sorts at once and marks the list in order. Turning it off leaves the rows
    // where they are.
    sorted_ = sorted;
    resortIfSorted();
}

void ReportListView::resortIfSorted()
{
    if (!sorted_)
        return;
    model_->sortBy(sortKey_, sortOrder_);
    inSortOrder_ = true;
}

void ReportListView::setSmallImages(const QHash<QString, QIcon>& images)
{
    model_->smallImages = images;
    // Icons are looked up by key when painted, so a change over column 0 is enough to repaint
    // them.
    if (model_->rowCount() > 0)
        emit model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, 0), {Qt::DecorationRole});
}

void ReportListView::setRowIcon(int row, const QString& key)
{
    mergePending();
    model_->setRowIcon(row, key);
}

QString ReportListView::rowIcon(int row) const
{
    mergePending();
    // Rows with no icon slot yet give an empty key.
    if (row < 0 || static_cast<size_t>(row) >= model_->rowIcons.size())
        return QString();
    return model_->rowIcons[static_cast<size_t>(row)];
}

void ReportListView::setHeaderImages(const QHash<QString, QIcon>& images)
{
    model_->images = images;
    // Every header is refreshed, since any column may use a key in the new set.
    for (int c = 0; c < model_->columnCount(); ++c)
        model_->headerChanged(c);
}

void ReportListView::setColumnImage(int column, const QString& key)
{
    if (column < 0 || column >= model_->columns.size())
        return;
    model_->columns[column].image = key;
    model_->headerChanged(column);
}

QString ReportListView::columnImage(int column) const
{
    return model_->columns.value(column).image;
}

// Three 12-by-12 icons keyed "ArrowUp", "ArrowDown" and "Blank": dark triangles pointing up and
// down, and a transparent square. They are meant for header images passed to setHeaderImages and
// chosen with setColumnImage.
QHash<QString, QIcon> ReportListView::sortArrowImages()
{
    auto arrow = [](bool up) {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0x40, 0x40));
        const QPolygonF shape = up ? QPolygonF({QPointF(2, 9), QPointF(10, 9), QPointF(6, 3)})
                                   : QPolygonF({QPointF(2, 3), QPointF(10, 3), QPointF(6, 9)});
        p.drawPolygon(shape);
        return QIcon(pixmap);
    };
    QPixmap blank(12, 12);
    blank.fill(Qt::transparent);
    return {{QStringLiteral("ArrowUp"), arrow(true)},
            {QStringLiteral("ArrowDown"), arrow(false)},
            {QStringLiteral("Blank"), QIcon(blank)}};
}
