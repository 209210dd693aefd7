#include "ColumnWidths.h"

#include "Twips.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QWidget>

#include <cmath>
#include <vector>

namespace ColumnWidths {

double letterWidth(const QFontMetrics& metrics)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return static_cast<double>(metrics.horizontalAdvance(alphabet)) / alphabet.size();
}

int fromTwips(const QWidget* widget, double twips)
{
    const double scale = letterWidth(widget->fontMetrics()) / kLayoutLetterWidth;
    return static_cast<int>(std::lround(twips / Twips::perPixel * scale));
}

void fitHeader(QHeaderView* header, int column)
{
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return;
    const int needed = header->sectionSizeHint(column);
    if (needed > header->sectionSize(column))
        header->resizeSection(column, needed);
}

void fitRows(QAbstractItemView* view, QHeaderView* header, int column, int firstRow, int lastRow, int gridLine)
{
    const QAbstractItemModel* model = view->model();
    if (!model || column < 0 || column >= header->count() || header->isSectionHidden(column))
        return;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, model->rowCount() - 1);
    if (firstRow > lastRow)
        return;

    // Text width follows length closely enough to measure only the longest few.
    constexpr qsizetype kSlack = 2;
    constexpr size_t kMeasured = 6;
    std::vector<qsizetype> lengths(static_cast<size_t>(lastRow - firstRow + 1));
    qsizetype longest = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        const qsizetype n = model->index(r, column).data(Qt::DisplayRole).toString().size();
        lengths[static_cast<size_t>(r - firstRow)] = n;
        longest = std::max(longest, n);
    }
    if (longest == 0)
        return;

    const int cap = static_cast<int>(std::lround(letterWidth(view->fontMetrics()) * kMaxFittedLetters));
    int needed = 0;
    size_t measured = 0;
    for (int r = firstRow; r <= lastRow && measured < kMeasured; ++r) {
        if (lengths[static_cast<size_t>(r - firstRow)] < longest - kSlack)
            continue;
        needed = std::max(needed, view->sizeHintForIndex(model->index(r, column)).width() + gridLine);
        ++measured;
    }
    needed = std::min(needed, std::max(cap, header->sectionSize(column)));
    if (needed > header->sectionSize(column))
        header->resizeSection(column, needed);
}

} // namespace ColumnWidths
