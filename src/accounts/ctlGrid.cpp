/*
 * Lets cells of a FlexGrid be typed into in place through one floating line editor, plus a browse
 * button for columns that ask for one. A click, a key on the grid or Enter opens the editor over
 * the current cell. commit checks the text against the column's rule and the host's ValidateEntry,
 * stores it formatted by the column's filter, and after Enter moves on to the next unlocked cell
 * the host accepts. Grid row r is the table widget's row r-1, row 0 being the header, and column
 * settings start at column 1. Flags such as advancePending_, swallowClick_ and keepEntryFocus_
 * carry intent between focus and mouse events, while quiet_ mutes the focus handlers.
 */
#include "ctlGrid.h"

#include "platform/db/Currency.h"
#include "platform/db/Workstation.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/KeyFilters.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

namespace {

constexpr int BrowseWidthTwips = 315;

// Raises a shared counter for its lifetime. While quiet_ is above zero, the focus handlers treat
// hides and focus moves as the control's own and do nothing.
struct Quiet {
    explicit Quiet(int& counter) : counter_(counter) { ++counter_; }
    ~Quiet() { --counter_; }
    int& counter_;
};

} // namespace

ctlGrid::ctlGrid(QWidget* parent) : QWidget(parent)
{
    grdGrid_ = new FlexGrid(this);
    grdGrid_->setObjectName(QStringLiteral("grdGrid"));
    grdGrid_->setAlternatingRowColors(false);
    grdGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdGrid_->setSelectionMode(QAbstractItemView::NoSelection);
    grdGrid_->setColumnCount(2);
    grdGrid_->setRows(6);
    grdGrid_->setCurrentCell(0, 1);

    txtEntry_ = new QLineEdit(this);
    txtEntry_->setObjectName(QStringLiteral("txtEntry"));
    QPalette tip = txtEntry_->palette();
    tip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    txtEntry_->setPalette(tip);
    QFont bold = txtEntry_->font();
    bold.setBold(true);
    txtEntry_->setFont(bold);

    cmdEntry_ = new QPushButton(QStringLiteral("..."), this);
    cmdEntry_->setObjectName(QStringLiteral("cmdEntry"));
    cmdEntry_->setFont(bold);
    cmdEntry_->hide();

    editors_ = new FlexGridEditors(grdGrid_, this);
    // The editors place and check the text box but never write it back; commit stores the cell
    // itself.
    editors_->addTextBox(txtEntry_, FlexGridEditors::Options().keepsItsText().noWriteBack().staysOnFocusOut());
    resizeSettings(2);

    txtEntry_->installEventFilter(this);
    grdGrid_->installEventFilter(this);
    grdGrid_->viewport()->installEventFilter(this);

    // Only Return commits here. enterCommit_ stays set through commit, so the editor's FocusOut,
    // caused when commit focuses the grid, does not commit a second time. lastKey_ 13 asks commit
    // to advance.
    connect(editors_, &FlexGridEditors::keyPressed, this, [this](QWidget*, int key, bool& handled) {
        if (key != Qt::Key_Return)
            return; // arrows and Escape stay the editor's own
        handled = true;
        lastKey_ = 13;
        enterCommit_ = true;
        commit();
        enterCommit_ = false;
    });
    // swallowClick_ eats the one click that took focus from a refused editor, so that click opens
    // no other cell.
    connect(grdGrid_, &QTableWidget::cellClicked, this, [this] {
        if (swallowClick_) {
            swallowClick_ = false;
            return;
        }
        gridClick();
    });
    // After the host's Browse handler, the editor reopens on the cell's current text.
    connect(cmdEntry_, &QPushButton::clicked, this, [this] {
        emit Browse();
        ShowEntry();
    });
    // While the grid scrolls the editor follows its cell (the editors lay it
    // first), and the browse button with it.
    for (QScrollBar* bar : {grdGrid_->verticalScrollBar(), grdGrid_->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (txtEntry_->isVisible())
                layBrowseButton();
            else
                cmdEntry_->hide();
        });
    connect(editors_, &FlexGridEditors::leavingView, this, [this](QWidget*, int row, int col) { scrolledAway(row, col); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Leaving the control drops what was typed and not committed; a message
        // box or another window taking the focus for a while is no leaving. A
        // text its column refuses stays open, so that a save meets it.
        if (!quiet_ && now && now->window() == window() && now != this && !isAncestorOf(now)
            && txtEntry_->isVisible() && !editors_->refusal(Col(), txtEntry_->text()).refused())
            hideEntry();
    });
}

// ---- settings -------------------------------------------------------------

const ctlGrid::Column& ctlGrid::column(int col) const
{
    // Column c's settings are columns_[c - 1]; column 0 has none.
    return columns_.at(col - 1);
}

ctlGrid::Column& ctlGrid::column(int col)
{
    return columns_[col - 1];
}

void ctlGrid::resizeSettings(int cols)
{
    // One entry per column after column 0, so 0 or 1 columns give none; existing entries keep
    // their values as the count grows.
    columns_.resize(qMax(0, cols - 1));
}

int ctlGrid::Cols() const
{
    return grdGrid_->columnCount();
}

void ctlGrid::setCols(int cols)
{
    grdGrid_->setColumnCount(cols);
    resizeSettings(cols);
}

int ctlGrid::GetColWidth(int intCol) const
{
    // A hidden column counts as 0 wide. Pixels go back to twips by the pixel count of 1440 twips:
    // at 96 pixels per 1440, 120 pixels give 1800.
    if (grdGrid_->isColumnHidden(intCol))
        return 0;
    // Widths follow the font in use, as SetColWidth gave them.
    return qRound(grdGrid_->columnWidth(intCol) * 1440.0 / ColumnWidths::fromTwips(grdGrid_, 1440));
}

void ctlGrid::SetColWidth(int intCol, int intWidth)
{
    grdGrid_->setColWidth(intCol, intWidth);
}

void ctlGrid::SetColumnBrowse(int intCol, bool blnBrowse)
{
    column(intCol).browse = blnBrowse;
}

void ctlGrid::SetColumnLock(int intCol, bool blnLock)
{
    column(intCol).locked = blnLock;
}

void ctlGrid::SetColumnFilter(int intCol, qint32 intFilter)
{
    column(intCol).filter = intFilter;
}

void ctlGrid::ValidateBlank(int intCol, bool blnAllow)
{
    column(intCol).blankAllowed = blnAllow;
}

void ctlGrid::SetColumnRule(int intCol, const QString& caption, FlexGridRule rule)
{
    editors_->setColumnRule(intCol, caption, std::move(rule));
}

void ctlGrid::SetRowName(const QString& noun, int nameCol)
{
    editors_->setRowName(noun, nameCol);
}

// ---- cells ----------------------------------------------------------------

QString ctlGrid::GetText(int intRow, int intCol) const
{
    return grdGrid_->textMatrix(intRow, intCol);
}

void ctlGrid::SetText(int intRow, int intCol, const QString& strText)
{
    grdGrid_->setTextMatrix(intRow, intCol, strText);
    // In a numbered grid, each written data row also gets its number in column 0.
    if (numbered() && intRow > 0)
        grdGrid_->setTextMatrix(intRow, 0, QString::number(intRow));
}

bool ctlGrid::numbered() const
{
    return grdGrid_->textMatrix(0, 0) == QLatin1String("#");
}

void ctlGrid::renumber()
{
    for (int r = 1; r < Rows(); ++r)
        grdGrid_->setTextMatrix(r, 0, QString::number(r));
}

int ctlGrid::Row() const
{
    return grdGrid_->row();
}

void ctlGrid::setRow(int row)
{
    // Rows are counted with the header as row 0, hence row - 1 for the table widget.
    grdGrid_->setCurrentCell(row - 1, Col());
}

int ctlGrid::Col() const
{
    return grdGrid_->col();
}

void ctlGrid::setCol(int col)
{
    // On the header, the current cell stays on the first data row.
    grdGrid_->setCurrentCell(qMax(0, Row() - 1), col);
}

int ctlGrid::Rows() const
{
    return grdGrid_->rows();
}

void ctlGrid::setRows(int rows)
{
    grdGrid_->setRows(rows);
}

QString ctlGrid::TextEntry() const
{
    return txtEntry_->text();
}

void ctlGrid::setTextEntry(const QString& text)
{
    txtEntry_->setText(text);
}

void ctlGrid::Refresh()
{
    grdGrid_->viewport()->update();
}

int ctlGrid::CellHeight() const
{
    return qRound(Twips::fromPixels(grdGrid_->rowHeight(qMax(0, Row() - 1))));
}

bool ctlGrid::RowIsVisible(int Index) const
{
    // The header always counts as visible; a data row counts only when its top lies inside the
    // viewport.
    if (Index == 0)
        return true;
    const int y = grdGrid_->rowViewportPosition(Index - 1);
    return y >= 0 && y < grdGrid_->viewport()->height();
}

int ctlGrid::ColPos(int Index) const
{
    return qRound(Twips::fromPixels(editors_->cellRect(qMax(1, Row()), Index, grdGrid_).x()));
}

int ctlGrid::RowPos(int Index) const
{
    if (Index == 0)
        return 0;
    return qRound(Twips::fromPixels(editors_->cellRect(Index, qMax(0, Col()), grdGrid_).y()));
}

QString ctlGrid::FormatString() const
{
    return formatString_;
}

void ctlGrid::setFormatString(const QString& format)
{
    formatString_ = format;
    grdGrid_->setFormatString(format);
    resizeSettings(Cols());
}

bool ctlGrid::Enabled() const
{
    return grdGrid_->isEnabled();
}

void ctlGrid::setEnabledAll(bool enabled)
{
    grdGrid_->setEnabled(enabled);
    txtEntry_->setEnabled(enabled);
    cmdEntry_->setEnabled(enabled);
}

void ctlGrid::SetNextColumn(int Index)
{
    nextColumn_ = Index;
}

void ctlGrid::RemoveRow(int intRow)
{
    hideEntry();
    // The last row is only blanked, never removed. Any other row is removed and the numbers are
    // redone.
    if (intRow == Rows() - 1) {
        for (int c = 1; c < Cols(); ++c)
            grdGrid_->setTextMatrix(intRow, c, QString());
        return;
    }
    grdGrid_->removeRow(intRow - 1);
    if (numbered())
        renumber();
}

void ctlGrid::InsertRow(int Index)
{
    hideEntry();
    // A row is added at the end and texts are copied bottom-up, so no row is overwritten before it
    // has moved; column 0 is not copied. With 4 rows and Index 2, rows 3 and 2 move to 4 and 3,
    // and row 2 is cleared.
    const int last = Rows() - 1;
    grdGrid_->setRows(Rows() + 1);
    for (int r = last; r >= Index; --r) {
        for (int c = 1; c < Cols(); ++c)
            grdGrid_->setTextMatrix(r + 1, c, grdGrid_->textMatrix(r, c));
    }
    for (int c = 1; c < Cols(); ++c)
        grdGrid_->setTextMatrix(Index, c, QString());
}

void ctlGrid::SetRowBackColor(int intRow, const QColor& intColor)
{
    // Rows outside 1..Rows()-1 are ignored, and cells without an item get one so the colour
    // sticks. The current cell then moves to the row's last column.
    if (intRow < 1 || intRow >= Rows())
        return;
    for (int c = 1; c < Cols(); ++c) {
        QTableWidgetItem* it = grdGrid_->item(intRow - 1, c);
        if (!it) {
            it = new QTableWidgetItem;
            grdGrid_->setItem(intRow - 1, c, it);
        }
        it->setBackground(intColor);
    }
    grdGrid_->setCurrentCell(intRow - 1, Cols() - 1);
}

// ---- the editor -----------------------------------------------------------

void ctlGrid::hideEntry()
{
    // Quiet keeps these hides from reading as the user leaving the control.
    Quiet q(quiet_);
    txtEntry_->hide();
    cmdEntry_->hide();
}

void ctlGrid::ShowEntry(const QString& strShowText)
{
    bool cancel = false;
    // A host that refuses the cell only gets the editor hidden.
    emit EnterCell(cancel);
    if (cancel) {
        Quiet q(quiet_);
        txtEntry_->hide();
        return;
    }
    emit FocusEntry();
    hideEntry();
    const int col = Col();
    // Nothing opens on the header, column 0, a column past the last or a locked column.
    if (col < 1 || col >= Cols() || Row() < 1 || column(col).locked)
        return;
    txtEntry_->setFont([&] {
        QFont f = grdGrid_->font();
        f.setBold(true);
        return f;
    }());
    if (!editors_->place(txtEntry_))
        return;
    layBrowseButton();
    // An empty strShowText shows the cell's own text, so an override cannot open the editor blank.
    txtEntry_->setText(strShowText.isEmpty() ? GetText(Row(), col) : strShowText);
    txtEntry_->selectAll();
}

void ctlGrid::layBrowseButton()
{
    const int col = Col();
    // The button uses the editor's current y and height and takes BrowseWidthTwips off its right
    // side, so the editors must have placed the editor first.
    if (col < 1 || col >= Cols() || !column(col).browse)
        return;
    const QRect cell = txtEntry_->geometry();
    const int button = twips(BrowseWidthTwips);
    const QRect full = editors_->cellRect(Row(), col, this);
    txtEntry_->setGeometry(cell.x(), cell.y(), qMax(0, full.width() - button), cell.height());
    cmdEntry_->setGeometry(cell.x() + full.width() - button, cell.y(), button, cell.height());
    cmdEntry_->show();
    cmdEntry_->raise();
}

void ctlGrid::scrolledAway(int row, int col)
{
    if (!txtEntry_->isVisible())
        return;
    if (row == Row() && col == Col()) {
        // As a click elsewhere on the grid would, the entry goes into its cell
        // through the host's check; scrolling alone never advances.
        const qint16 key = lastKey_;
        // lastKey_ is cleared across the commit so a scroll never advances, and restored when the
        // commit is refused.
        lastKey_ = 0;
        if (!commit()) {
            lastKey_ = key;
            // Refused, it stays open with what it holds, and its cell with it.
            grdGrid_->scrollTo(grdGrid_->model()->index(row - 1, col));
            return;
        }
    }
    hideEntry();
}

void ctlGrid::gridClick()
{
    // A pending advance after Enter moves first; with nowhere to go, the editor closes instead of
    // reopening on the same cell.
    if (advancePending_) {
        advancePending_ = false;
        if (!moveToNextColumn()) {
            hideEntry();
            return;
        }
    }
    ShowEntry();
}

QString ctlGrid::valueToStore(const QString& text, qint32 filter) const
{
    const Workstation& ws = Workstation::current();
    // Parsed numbers are stored in the workstation's amount format. A date with short format
    // MM/dd/yyyy turns "1/2/2024" into "01/02/2024". Anything unread is stored as typed.
    if (filter == FilterSigned || filter == FilterUnsigned) {
        if (const auto number = Currency::parse(text))
            return ws.formatAmount(*number);
    } else if (filter == FilterDate) {
        // Single-digit months and days read too ("1/2/2024").
        QString format = ws.shortDateFormat();
        format.replace(QLatin1String("MM"), QLatin1String("M")).replace(QLatin1String("dd"), QLatin1String("d"));
        const QDate d = QDate::fromString(text.trimmed(), format);
        if (d.isValid())
            return d.toString(QStringLiteral("MM/dd/yyyy"));
    }
    return text;
}

bool ctlGrid::commit()
{
    // The first commit after construction returns false and touches no cell.
    if (firstCommit_) {
        firstCommit_ = false;
        return false;
    }
    const int row = Row();
    const int col = Col();
    if (row < 1 || col < 1 || col >= Cols())
        return false;
    // A text the column's rule refuses stays selected for retyping.
    if (!editors_->accepts(col, txtEntry_->text())) {
        txtEntry_->selectAll();
        return false;
    }
    // The host is asked only about a non-empty text or a blank in a blank-allowing column; other
    // blanks are stored unasked.
    if (!txtEntry_->text().isEmpty() || column(col).blankAllowed) {
        bool cancel = false;
        emit ValidateEntry(cancel);
        if (cancel)
            return false;
    }
    grdGrid_->setTextMatrix(row, col, valueToStore(txtEntry_->text(), column(col).filter));
    txtEntry_->clear();
    emit AfterValidate();
    // Focusing the grid lets its FocusIn handler make the move and clear the flag. The second
    // check advances when that focus change never came.
    if (lastKey_ == 13) {
        advancePending_ = true;
        grdGrid_->setFocus(Qt::OtherFocusReason);
        // No focus change came (the window is not active): advance all the same.
        if (advancePending_)
            gridClick();
    }
    return true;
}

bool ctlGrid::moveToNextColumn()
{
    bool anyUnlocked = false;
    for (int c = 1; c < Cols(); ++c)
        anyUnlocked = anyUnlocked || !column(c).locked;
    if (!anyUnlocked)
        return false;
    // A column set by SetNextColumn is the first one tried, since the loop adds one first, and the
    // request is used only once.
    int col = nextColumn_ >= 0 ? nextColumn_ - 1 : Col();
    nextColumn_ = -1;
    int row = Row();
    int appended = 0;
    for (;;) {
        do {
            // Past the last column the move wraps to column 1 of the next row, adding at most one
            // row per call. With 4 columns and 3 rows, at row 2 column 3, a row is added and the
            // move lands on row 3 at its first unlocked column.
            if (col >= Cols() - 1) {
                if (row >= Rows() - 1) {
                    // A host that refused a whole fresh row will refuse the next as well.
                    if (++appended > 1)
                        return false;
                    grdGrid_->setRows(Rows() + 1);
                }
                ++row;
                col = 1;
            } else {
                ++col;
            }
        } while (column(col).locked);
        grdGrid_->setCurrentCell(row - 1, col);
        bool cancel = false;
        // A cell the host refuses is skipped, and the search goes on from it.
        emit EnterCell(cancel);
        if (!cancel)
            return true;
    }
}

bool ctlGrid::acceptsKey(const QKeyEvent* key)
{
    const QString typed = key->text();
    if (typed.isEmpty())
        return true;
    const ushort code = typed.at(0).unicode();
    // The first character's code is kept for commit. Control keys, space and keys outside a data
    // column pass unchecked.
    lastKey_ = static_cast<qint16>(code);
    if (code <= 32 || Col() < 1 || Col() >= Cols())
        return true;
    const QString text = txtEntry_->text();
    switch (column(Col()).filter) {
    case FilterSigned:
    case FilterUnsigned: {
        // Only a signed column takes '-'; where the sign or point stands is not checked.
        const QString allowed = column(Col()).filter == FilterSigned ? QStringLiteral("1234567890.+-")
                                                                     : QStringLiteral("1234567890.+");
        if (!allowed.contains(typed.at(0)))
            return false;
        // The whole text counts, even a selected "." about to be typed over.
        return !(typed == QLatin1String(".") && text.contains(QLatin1Char('.')));
    }
    case FilterDate:
        return QStringLiteral("1234567890/").contains(typed.at(0));
    default:
        return true;
    }
}

void ctlGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    grdGrid_->setGeometry(0, 0, width(), height());
}

bool ctlGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtEntry_) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F1) {
                emit KeyDownF1();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                return false; // the commit, through the editors' key hook
            if (!acceptsKey(key))
                return true;
            if (Col() >= 1 && Col() < Cols() && column(Col()).filter == FilterUpperCase)
                return typeUpperCase(txtEntry_, key, false);
            return false;
        }
        case QEvent::FocusIn:
            // Each focus on the editor forgets a requested next column and the last key, and
            // selects the text so typing replaces it.
            nextColumn_ = -1;
            lastKey_ = 0;
            txtEntry_->selectAll();
            return false;
        case QEvent::FocusOut: {
            if (quiet_ || enterCommit_ || !txtEntry_->isVisible())
                return false;
            QWidget* now = QApplication::focusWidget();
            // Only a move into the grid commits here; focus going elsewhere in the window is left
            // to the focusChanged handler.
            if (now && (now == grdGrid_ || grdGrid_->isAncestorOf(now))) {
                // The grid validates the editor; a refused entry keeps the focus.
                if (!commit()) {
                    keepEntryFocus_ = true;
                    // When a mouse click caused this move, its press and release are eaten.
                    swallowClick_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
                }
            }
            return false;
        }
        default:
            return false;
        }
    }
    if (watched == grdGrid_) {
        if (event->type() == QEvent::FocusIn && !quiet_) {
            // After a refused commit, focus goes straight back to the editor.
            if (keepEntryFocus_) {
                keepEntryFocus_ = false;
                txtEntry_->setFocus(Qt::OtherFocusReason);
                return false;
            }
            if (firstFocus_) {
                firstFocus_ = false;
                gridClick();
            }
            if (advancePending_)
                gridClick();
            return false;
        }
        if (event->type() == QEvent::KeyPress && grdGrid_->hasFocus()) {
            // Tab and Shift+Tab leave the grid: no key of the cell.
            const auto* key = static_cast<QKeyEvent*>(event);
            // Plain Tab and Shift+Tab pass to move focus on. Any other key opens the editor and is
            // consumed, so it is not typed.
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            gridClick();
            return true;
        }
    }
    if (watched == grdGrid_->viewport() && swallowClick_
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // Both press and release are eaten; the release ends the swallowing.
        if (event->type() == QEvent::MouseButtonRelease)
            swallowClick_ = false;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
