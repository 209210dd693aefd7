/*
 * Finds text that a shown window cannot display whole and describes each case as a pixel fault in
 * a plain string. unreadable settles the layout, walks every visible widget of the window and
 * hands each to the check for its kind, which compares the pixels the text needs with the room the
 * style gives. It then brings each other tab page to the front and checks it the same way.
 * ReadableOptions names views spared the column and row-count checks. fillValues puts sample text
 * into named boxes before a check, and grabWindow saves pictures of the window and its pages when
 * QUELCARE_GRAB_DIR is set.
 */
#include "Readable.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>

#include <functional>

namespace {

// Names a widget by its nearest named ancestor, skipping Qt's internal qt_ names: an unnamed
// QLineEdit inside a combo named cboX reads "cboX > QLineEdit"; with no named ancestor, the class
// name alone is used.
QString nameOf(const QWidget* w)
{
    for (const QWidget* at = w; at; at = at->parentWidget()) {
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            return at == w ? at->objectName() : at->objectName() + QStringLiteral(" > ") + w->metaObject()->className();
    }
    return QString::fromLatin1(w->metaObject()->className());
}

// One fault line, such as: txtCode "12345": needs 52 px, has 40.
QString fault(const QWidget* w, const QString& text, int needed, int room)
{
    return QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(nameOf(w), text).arg(needed).arg(room);
}

// A caption's text as shown: "&&" is one ampersand, a lone "&" marks the mnemonic.
QString shownCaption(QString text)
{
    // The placeholder carries doubled ampersands through the removal: "Save && &Close" becomes
    // "Save & Close".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

void checkLineEdit(const QLineEdit* edit, QStringList& faults)
{
    // displayText is what the box draws, so a password box is measured by its mask characters.
    const QString text = edit->displayText();
    if (text.isEmpty())
        return;
    // Rebuilds the frame option the line edit paints with, so the style returns the contents
    // rectangle the text is drawn in.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    // The box keeps two pixels each side and one for the cursor.
    const int width = room.width() - 2 * 2 - 1;
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    // A contents width of 100 px leaves 95 for text; a text advancing 96 px is a fault.
    if (needed > width)
        faults << fault(edit, text, needed, width);
}

void checkCombo(const QComboBox* combo, QStringList& faults)
{
    if (combo->isEditable())
        return;  // its line edit is checked as a box
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = combo->hasFrame();
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int width = room.width() - 2;
    const int needed = combo->fontMetrics().horizontalAdvance(text);
    if (needed > width)
        faults << fault(combo, text, needed, width);
}

void checkLabel(const QLabel* label, QStringList& faults)
{
    QString text = label->text();
    // A label showing a pixmap has a non-zero cache key; its text is not drawn, so it is skipped.
    if (text.isEmpty() || label->pixmap().cacheKey() != 0)
        return;
    // The text counts as rich when set so, or when AutoText would take it for rich.
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    const int indent = label->indent() > 0 ? label->indent() : 0;
    // Rich text is laid out by a QTextDocument in the label's font, wrapped to the room when the
    // label wraps; it faults when either dimension exceeds the room by more than 1 px, and the
    // message shows the plain text.
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setHtml(text);
        doc.setDocumentMargin(0);
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        text = doc.toPlainText();
        const QSizeF size = doc.size();
        if (size.width() > room.width() + 1 || size.height() > room.height() + 1)
            faults << fault(label, text, static_cast<int>(size.width()), room.width());
        return;
    }
    // Only a label with a buddy treats '&' as a mnemonic mark, so only then is it stripped before
    // measuring.
    if (label->buddy())
        text = shownCaption(text);
    // A wrapped label is judged by the height it would need at its present width against the
    // height it has.
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            faults << QStringLiteral("%1 \"%2\": needs %3 px of height, has %4")
                          .arg(nameOf(label), text)
                          .arg(needed)
                          .arg(label->height());
        return;
    }
    const QFontMetrics metrics = label->fontMetrics();
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The widest line plus the indent must fit the width, and the lines stacked at one font height
    // each must fit the height within 1 px: three lines of 16 px need 48 and fail in a room 46 px
    // high.
    if (widest + indent > room.width())
        faults << fault(label, text, widest + indent, room.width());
    const int height = static_cast<int>(lines.size()) * metrics.height();
    if (height > room.height() + 1)
        faults << QStringLiteral("%1 \"%2\": needs %3 px of height, has %4")
                      .arg(nameOf(label), text)
                      .arg(height)
                      .arg(room.height());
}

void checkButton(const QAbstractButton* button, QStringList& faults)
{
    const QString text = shownCaption(button->text());
    if (text.isEmpty())
        return;
    // Check boxes and option buttons compare their size hint, which includes the indicator, with
    // their width.
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        const int needed = button->sizeHint().width();
        if (needed > button->width())
            faults << fault(button, text, needed, button->width());
        return;
    }
    // Buttons other than push buttons, such as tool buttons, are not checked.
    if (!qobject_cast<const QPushButton*>(button))
        return;
    // A push button needs its text, the icon with 4 px beside it, and 4 px more, within its width
    // less the frame on both sides.
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    const int needed = button->fontMetrics().horizontalAdvance(text) + iconWidth + 4;
    const int room = button->width() - 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    if (needed > room)
        faults << fault(button, text, needed, room);
}

void checkGroup(const QGroupBox* box, QStringList& faults)
{
    const QString text = shownCaption(box->title());
    if (text.isEmpty())
        return;
    // A group title needs its advance plus 16 px of the box's width.
    const int needed = box->fontMetrics().horizontalAdvance(text) + 16;
    if (needed > box->width())
        faults << fault(box, text, needed, box->width());
}

void checkTabs(const QTabBar* bar, QStringList& faults)
{
    for (int i = 0; i < bar->count(); ++i) {
        // Hidden tabs take no room and are skipped.
        if (!bar->isTabVisible(i))
            continue;
        const QRect at = bar->tabRect(i);
        const QString text = shownCaption(bar->tabText(i));
        const int icon = bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4;
        const int needed = bar->fontMetrics().horizontalAdvance(text)
            + bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) + icon;
        // A tab faults when narrower than its text, tab spacing and icon need, or when it runs
        // past either end of the bar; the room reported is its part inside the bar: a tab from 80
        // to 179 on a bar 150 wide reports 149 - 80 + 1 = 70.
        if (at.width() < needed || at.right() >= bar->width() || at.left() < 0)
            faults << fault(bar, text, needed, std::max(0, std::min(at.right(), bar->width() - 1) - std::max(at.left(), 0) + 1));
    }
}

// A table's rows take the vertical header's default size; other views take the height of their
// first row, or the font height plus 4 px when there is no row or it has no height yet.
int rowHeightOf(const QAbstractItemView* view)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->verticalHeader()->defaultSectionSize();
    const QAbstractItemModel* model = view->model();
    if (model && model->rowCount() > 0) {
        const int h = view->visualRect(model->index(0, 0)).height();
        if (h > 0)
            return h;
    }
    return view->fontMetrics().height() + 4;
}

// The tooltip the view gives when the mouse rests on the cell.
QString tipOver(QAbstractItemView* view, const QModelIndex& index)
{
    // Hiding any tip first keeps a tip left from an earlier cell from being read as this cell's.
    QToolTip::hideText();
    const QRect cell = view->visualRect(index);
    const QPoint at = cell.center();
    // A ToolTip help event at the cell's centre, sent to the viewport as a resting mouse would,
    // makes the view show whatever tip it gives; the tip is read and hidden at once.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
}

// The columns of a grid that end past the right edge of its view (as
// scrolled to the left), however the grid scrolls or hides its scroll bar.
void checkColumnsInView(QAbstractItemView* view, const QHeaderView* header, QStringList& faults)
{
    const int room = view->viewport()->width();
    QStringList past;
    int from = -1;
    int to = 0;
    // Section positions run from the header's start, so a column is past the view when its right
    // edge exceeds the viewport width whatever the scroll offset: with a 300 px view and columns
    // ending at 120, 260 and 380, only the third is reported, as (260-380 px).
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
            continue;
        const int left = header->sectionPosition(c);
        const int right = left + header->sectionSize(c);
        if (right <= room)
            continue;
        const QString caption = view->model() ? view->model()->headerData(c, Qt::Horizontal).toString().trimmed()
                                              : QString();
        past << (caption.isEmpty() ? QStringLiteral("column %1").arg(c) : caption);
        // from keeps the left edge of the first column past the view, to the right edge of the
        // last one.
        from = from < 0 ? left : from;
        to = right;
    }
    if (!past.isEmpty())
        faults << QStringLiteral("%1: %2 (%3-%4 px) past its %5 px view")
                      .arg(nameOf(view), past.join(QStringLiteral(", ")))
                      .arg(from)
                      .arg(to)
                      .arg(room);
}

// A list shows its rows whole: as it stands, none is cut by its bottom edge.
void checkRowsWhole(const QListView* list, QStringList& faults)
{
    const QAbstractItemModel* model = list->model();
    if (!model)
        return;
    const int bottom = list->viewport()->height();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (list->isRowHidden(r))
            continue;
        const QModelIndex index = model->index(r, list->modelColumn());
        const QRect at = list->visualRect(index);
        // A row is cut when it starts above the viewport's bottom and its last pixel is at or
        // below it; QRect::bottom is top + height - 1, so a row ending on the last pixel row is
        // whole.
        if (at.top() < bottom && at.bottom() >= bottom)
            faults << QStringLiteral("%1 row %2 \"%3\": cut by its bottom edge (%4 of %5 px shown)")
                          .arg(nameOf(list))
                          .arg(r)
                          .arg(index.data(Qt::DisplayRole).toString().trimmed())
                          .arg(bottom - at.top())
                          .arg(at.height());
    }
}

void checkView(QAbstractItemView* view, const ReadableOptions& options, QStringList& faults)
{
    if (const auto* list = qobject_cast<QListView*>(view))
        checkRowsWhole(list, faults);
    const QString name = nameOf(view);
    const QAbstractItemModel* model = view->model();
    const bool headed = qobject_cast<QTableView*>(view) || qobject_cast<QTreeView*>(view);
    // Tables and trees named in options.sideways are spared the column check, and those in
    // options.fewRows the three-row minimum.
    if (headed && !options.sideways.contains(view->objectName())) {
        if (const auto* table = qobject_cast<QTableView*>(view))
            checkColumnsInView(view, table->horizontalHeader(), faults);
        else if (const auto* tree = qobject_cast<QTreeView*>(view))
            checkColumnsInView(view, tree->header(), faults);
    }
    const int rowHeight = rowHeightOf(view);
    // A headed view must show at least three rows: with rows of 20 px its viewport needs 60 px.
    if (headed && !options.fewRows.contains(view->objectName()) && view->viewport()->height() < 3 * rowHeight)
        faults << QStringLiteral("%1: shows %2 px of rows, three need %3")
                      .arg(name)
                      .arg(view->viewport()->height())
                      .arg(3 * rowHeight);
    if (!model)
        return;
    const auto* table = qobject_cast<QTableView*>(view);
    const auto* tree = qobject_cast<QTreeView*>(view);
    // At most 200 top-level rows are examined; indexes are taken with no parent, so a tree's child
    // rows are not visited.
    const int rows = std::min(model->rowCount(), 200);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if ((table && (table->isColumnHidden(c) || table->isRowHidden(r)))
                || (tree && tree->isColumnHidden(c)))
                continue;
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            // Empty cells and cells covered by an index widget are skipped.
            if (text.isEmpty() || view->indexWidget(index))
                continue;
            const QRect cell = view->visualRect(index);
            const int needed = view->sizeHintForIndex(index).width();
            // Only a cell whose size hint is wider than its visual rectangle counts; a cell with
            // no width is passed over.
            if (cell.width() <= 0 || needed <= cell.width())
                continue;
            // The cell is scrolled into view first so the probe lands on it; a cut cell passes
            // only when its tooltip is exactly its whole text.
            view->scrollTo(index);
            if (tipOver(view, index) != text)
                faults << QStringLiteral("%1 row %2 column %3 \"%4\": cut without the whole text as its tooltip")
                              .arg(name)
                              .arg(r)
                              .arg(c)
                              .arg(text);
        }
    }
}

// Whether the widget is shown on the window as it stands (not on a page behind).
bool shown(const QWidget* w, const QWidget* window)
{
    // isVisibleTo(window) is false for a widget on a hidden tab page; isVisible is also false
    // while the window itself is not shown.
    return w->isVisibleTo(window) && w->isVisible();
}

void checkShown(QWidget* root, QWidget* window, const ReadableOptions& options, QStringList& faults)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // findChildren reaches every depth; widgets belonging to another window, such as popups
        // parented here, are left out.
        if (!shown(w, window) || w->window() != window)
            continue;
        // Each widget gets the one check of its kind; widgets of other kinds are passed over.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            checkLineEdit(edit, faults);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            checkCombo(combo, faults);
        else if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, faults);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button, faults);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            checkGroup(box, faults);
        else if (auto* bar = qobject_cast<QTabBar*>(w))
            checkTabs(bar, faults);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w))
            checkView(view, options, faults);
    }
}

// Brings each page but the current one to the front in turn, then puts the current one back.
void forOtherPages(QTabWidget* tabs, const std::function<void(int)>& visit)
{
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        if (i == current)
            continue;
        // Events are processed after each switch so the page just brought forward is laid out
        // before it is visited; the starting page is restored the same way.
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        visit(i);
    }
    tabs->setCurrentIndex(current);
    QApplication::processEvents();
}

// Lets the window finish laying itself out, as the event loop does before a
// user looks: a grid that widens lays out its frame first, and the frame the
// window on a later turn.
void settle()
{
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
}

} // namespace

QStringList unreadable(QWidget* window, const ReadableOptions& options)
{
    QStringList faults;
    settle();
    // A window wider than 1600 px or taller than 1000 px is reported as larger than the desktop.
    if (window->width() > 1600 || window->height() > 1000)
        faults << QStringLiteral("%1: %2 x %3 is larger than the desktop")
                      .arg(nameOf(window))
                      .arg(window->width())
                      .arg(window->height());
    // The window's own pass checks what is shown now, including the current page of each tab
    // widget.
    checkShown(window, window, options, faults);
    // Then each shown tab widget's other pages are brought forward in turn and checked against the
    // same window.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (shown(tabs, window))
            forOtherPages(tabs, [&](int i) { checkShown(tabs->widget(i), window, options, faults); });
    }
    // Identical messages are reported once.
    faults.removeDuplicates();
    return faults;
}

void fillValues(QWidget* window, std::initializer_list<std::pair<const char*, QString>> values)
{
    for (const auto& [name, value] : values) {
        // A missing name gives null, which falls through every cast to the failure.
        QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
        // An editable combo takes the text in its edit; a fixed one gets the value added as an
        // entry when absent, then selected.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
            combo->setEditText(value);
        else if (combo) {
            if (combo->findText(value) < 0)
                combo->addItem(value);
            combo->setCurrentText(value);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(value);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(value);
        else
            ADD_FAILURE() << "no box named " << name;
    }
    // Lets the new texts reach the layout before the window is measured.
    QApplication::processEvents();
}

void grabWindow(QWidget* window, const QString& name)
{
    // Pictures are taken only when QUELCARE_GRAB_DIR names a folder; otherwise nothing happens.
    const QString dir = qEnvironmentVariable("QUELCARE_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    settle();
    // The window as shown is saved as name.png, then each other page of the first tab widget
    // found, when visible, as name-tabN.png.
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    auto* tabs = window->findChild<QTabWidget*>();
    if (tabs && tabs->isVisible())
        forOtherPages(tabs, [&](int i) { window->grab().save(QStringLiteral("%1/%2-tab%3.png").arg(dir, name).arg(i)); });
}
