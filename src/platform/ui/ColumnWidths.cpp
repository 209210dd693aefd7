/*
 * Sizes list and grid columns to the font in use. A twips width is scaled by how far the current
 * font's average letter differs from the layout font's. Header sections widen to their size hint,
 * and row values widen a column up to a cap of average letters. fitRows picks rows by text length
 * and measures at most twelve near the longest. It keeps a per-column longest length through a
 * caller-owned pointer so repeated calls skip rows already covered.
 */
#include "ColumnWidths.h"

#include "Twips.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <cmath>

namespace ColumnWidths {

namespace {

class CutCellTips : public QObject {
public:
    // Parented to the view, so it is deleted with it.
    explicit CutCellTips(QAbstractItemView* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = view_->indexAt(help->pos());
        // A cell with its own tooltip is left to the view to show.
        if (!at.isValid() || !at.data(Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QString text = at.data(Qt::DisplayRole).toString();
        const QRect cell = view_->visualRect(at);
        // A cell is cut when the view's size hint for it is wider than its visual rect.
        if (text.isEmpty() || view_->sizeHintForIndex(at).width() <= cell.width())
            return false;
        QToolTip::showText(help->globalPos(), text, view_->viewport(), cell);
        return true;
    }

private:
    QAbstractItemView* view_;
};

} // namespace

// Averages over all 52 upper and lower case letters.
double letterWidth(const QFontMetrics& metrics)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return static_cast<double>(metrics.horizontalAdvance(alphabet)) / alphabet.size();
}

int fromTwips(const QWidget* widget, double twips)
{
    // A font averaging 7.5 pixels a letter gives a scale of 1.25, so a width of 100 layout pixels
    // becomes 125.
    const double scale = letterWidth(widget->fontMetrics()) / kLayoutLetterWidth;
    return static_cast<int>(std::lround(twips / Twips::perPixel * scale));
}

void fitHeader(QHeaderView* header, int column)
{
    // Out-of-range and hidden columns are left alone.
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return;
    const int needed = header->sectionSizeHint(column);
    if (needed > header->sectionSize(column))
        header->resizeSection(column, needed);
}

void fitRows(QAbstractItemView* view, QHeaderView* header, int column, int firstRow, int lastRow,
             const RowTexts& texts)
{
    const QAbstractItemModel* model = view->model();
    if (!model || column < 0 || column >= header->count() || header->isSectionHidden(column))
        return;
    firstRow = std::max(firstRow, 0);
    // An empty model makes lastRow -1, which the next check rejects.
    lastRow = std::min(lastRow, model->rowCount() - 1);
    if (firstRow > lastRow)
        return;
    const auto lengthAt = [&](int r) -> qsizetype {
        return texts.length ? texts.length(r) : model->index(r, column).data(Qt::DisplayRole).toString().size();
    };

    // Text width follows length closely enough to measure only the longest few.
    constexpr qsizetype kSlack = 2;
    constexpr int kMeasured = 12;
    qsizetype longest = std::max<qsizetype>(texts.longest, 0);
    // A known longest length (0 or more) skips this scan.
    for (int r = firstRow; texts.longest < 0 && r <= lastRow; ++r)
        longest = std::max(longest, lengthAt(r));
    const qsizetype before = texts.longestMeasured ? *texts.longestMeasured : 0;
    // Rows no longer than those fitted before are taken to fit as well.
    if (longest == 0 || longest <= before)
        return;
    // Only rows within two characters of the longest are measured. With a longest of 30, rows of
    // length 28 or more count, and no more than 12 of them.
    const qsizetype threshold = longest - kSlack;

    // One cell is measured as the view paints it; the others by their text, with its margins.
    const QFontMetrics metrics = view->fontMetrics();
    const int cap = static_cast<int>(std::lround(letterWidth(metrics) * kMaxFittedLetters));
    int margin = -1;
    int widestText = 0;
    int measured = 0;
    for (int r = firstRow; r <= lastRow && measured < kMeasured; ++r) {
        if (lengthAt(r) < threshold)
            continue;
        const QModelIndex at = model->index(r, column);
        const int text = metrics.horizontalAdvance(at.data(Qt::DisplayRole).toString());
        if (margin < 0)
            margin = view->sizeHintForIndex(at).width() - text;
        widestText = std::max(widestText, text);
        ++measured;
    }
    int needed = widestText + std::max(margin, 0) + texts.gridLine;
    // The longest length is recorded before the cap applies, so capped rows are not measured
    // again.
    if (texts.longestMeasured)
        *texts.longestMeasured = std::max(before, longest);
    // The cap never shrinks a column already wider. At 7 pixels a letter the cap is 280, so a
    // 100-pixel column that needs 350 is given 280.
    needed = std::min(needed, std::max(cap, header->sectionSize(column)));
    if (needed > header->sectionSize(column))
        header->resizeSection(column, needed);
}

void tipCutCells(QAbstractItemView* view)
{
    // Installed on the viewport, which receives the view's mouse and tooltip events.
    view->viewport()->installEventFilter(new CutCellTips(view));
}

} // namespace ColumnWidths
