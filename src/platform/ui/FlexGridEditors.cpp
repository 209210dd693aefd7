#include "FlexGridEditors.h"

#include "FlexGrid.h"
#include "Form.h"
#include "KeyFilters.h"

#include "platform/db/AmountLimit.h"
#include "platform/db/Workstation.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// The widget that takes an editor's typed keys.
QWidget* keyTarget(QWidget* editor)
{
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
        return combo->lineEdit();
    return editor;
}

void selectAllIn(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(keyTarget(editor)))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->selectAll();
}

// A reason as the end of a longer message: a whole sentence.
QString sentence(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t.endsWith(QLatin1Char('.')) ? t : t + QLatin1Char('.');
}

// Marks the entry a list-only combo holds for its cell's text.
constexpr int kHeldTextRole = Qt::UserRole + 0x4854;

// A list-only combo shows and hands back only entries of its list. Over a
// text that is none (a status another window stored), it holds that text as
// an entry of its own that its list does not show, so the box shows it, Enter
// and Escape keep it, and it goes back to its cell unchanged until the user
// chooses an entry. An earlier cell's held text goes first.
void showInList(QComboBox* combo, const QString& text)
{
    for (int row = combo->count() - 1; row >= 0; --row) {
        if (combo->itemData(row, kHeldTextRole).toBool())
            combo->removeItem(row);
    }
    int row = combo->findText(text);
    if (row < 0 && !text.isEmpty()) {
        row = combo->count();
        combo->addItem(text);
        combo->setItemData(row, true, kHeldTextRole);
        if (auto* list = qobject_cast<QListView*>(combo->view()))
            list->setRowHidden(row, true);
    }
    combo->setCurrentIndex(row);
}

// Whether the focus has gone into the combo's own list.
bool inOwnList(const QWidget* editor, const QWidget* focus)
{
    const auto* combo = qobject_cast<const QComboBox*>(editor);
    const QWidget* list = combo ? combo->view() : nullptr;
    return list && (focus == list || list->isAncestorOf(focus));
}

} // namespace

FlexGridEditors::FlexGridEditors(FlexGrid* grid, QObject* parent)
    : QObject(parent), grid_(grid)
{
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int previousRow, int previousCol) {
                if (restoring_)
                    return;
                // The walk goes on only once the cell is accepted: a move away
                // from a refused cell while its editor has the focus (an arrow,
                // the window's own step) comes back to it.
                if (open_.editor && previousRow + 1 == open_.row && previousCol == open_.col
                    && (row + 1 != open_.row || col != open_.col) && previousRow < grid_->rowCount() && holdsFocus()
                    && openRefused()) {
                    restoring_ = true;
                    grid_->setCurrentCell(previousRow, previousCol);
                    restoring_ = false;
                    refuseOpen();
                    return;
                }
                if (previousRow >= 0 && previousCol >= 0) {
                    commitLeft(previousRow + 1, previousCol);
                    emit cellLeft(previousRow + 1, previousCol);
                }
                // Whatever moved the cell (a key, a click, code), an edit
                // left behind would write where the user does not look.
                if (open_.editor && (open_.row != row + 1 || open_.col != col)) {
                    // (A list shares its focus with its own box and popup: it closes and opens again.)
                    if (moving_.row == row + 1 && moving_.col == col && editorFor(col) == open_.editor
                        && open_.editor->isVisible() && !qobject_cast<QComboBox*>(open_.editor))
                        carryOpen();
                    else
                        closeOpen();
                }
                if (row >= 0 && col >= 0)
                    emit cellEntered(row + 1, col);
            });
    for (QScrollBar* bar : {grid_->verticalScrollBar(), grid_->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { followScroll(); });
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
}

QString FlexGridEditors::blankDate()
{
    return QStringLiteral("  /  /    ");
}

void FlexGridEditors::add(QWidget* widget, const Options& options)
{
    widget->hide();
    // An editor is part of its grid, no control of its own: Tab passes it by.
    widget->setFocusPolicy(Qt::ClickFocus);
    widget->installEventFilter(this);
    editors_.append({widget, options});
}

void FlexGridEditors::addTextBox(QLineEdit* box, Options options)
{
    box->setFrame(false);
    add(box, options);
    connect(box, &QLineEdit::textChanged, this, [this, box] { writeBack(box); });
}

void FlexGridEditors::addTextBox(QPlainTextEdit* box, Options options)
{
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    add(box, options);
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] { writeBack(box); });
}

void FlexGridEditors::addComboBox(QComboBox* box, Options options)
{
    add(box, options);
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(this);
    connect(box, &QComboBox::currentTextChanged, this, [this, box] { writeBack(box); });
    // Choosing the item already shown is a choice too: it goes into the cell.
    connect(box, &QComboBox::activated, this, [this, box] { writeBack(box); });
}

void FlexGridEditors::addDateMask(QLineEdit* box, Options options)
{
    box->setFrame(false);
    box->setInputMask(QStringLiteral("00/00/0000; "));
    add(box, options);
    connect(box, &QLineEdit::textChanged, this, [this, box] { writeBack(box); });
}

void FlexGridEditors::setColumnEditor(int col, QWidget* editor)
{
    columnEditors_.insert(col, editor);
}

QWidget* FlexGridEditors::editorFor(int col) const
{
    if (columnEditors_.contains(col))
        return columnEditors_.value(col);
    return editors_.isEmpty() ? nullptr : editors_.front().widget;
}

QWidget* FlexGridEditors::place()
{
    return place(editorFor(grid_->col()));
}

QWidget* FlexGridEditors::place(QWidget* editor)
{
    const Editor* e = find(editor);
    const int row = grid_->row();
    const int col = grid_->col();
    if (!e || row < 1) {
        hideEditors();
        return nullptr;
    }
    lay(*e, row, col);
    // Open before its text is loaded: what it writes goes to this cell. Opened
    // again over the same cell, Escape still goes back to what it held first.
    const QString cellText = grid_->textMatrix(row, col);
    const bool again = open_.editor == editor && open_.row == row && open_.col == col;
    open_ = {editor, row, col, false, again ? open_.before : cellText};
    const bool cellEmpty = cellText.trimmed().isEmpty() || cellText == blankDate();
    if (e->options.loadsCellText || !cellEmpty) {
        // Showing the cell is no edit of it: an empty cell stays empty, not
        // the blank mask.
        loading_ = true;
        setText(editor, cellText);
        loading_ = false;
    }
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    // Only now: a focused editor hidden first would hand the focus on, out
    // of the grid, as Tab does.
    for (const Editor& other : editors_) {
        if (other.widget != editor)
            other.widget->hide();
    }
    return editor;
}

QWidget* FlexGridEditors::moveTo(int row, int col)
{
    moving_ = {row, col};
    grid_->setCurrentCell(row - 1, col);
    moving_ = {};
    return place();
}

void FlexGridEditors::lay(const Editor& e, int row, int col)
{
    const Options& o = e.options;
    QWidget* editor = e.widget;
    QRect r = cellRect(row, col, editor->parentWidget());
    r.adjust(0, 0, twips(o.width), twips(o.height));
    r.translate(twips(o.left), twips(o.top));
    if (!o.fitHeight)
        r.setHeight(editor->sizeHint().height());
    else if (o.cellsTall > 0)
        r.setHeight(grid_->rowHeight(row - 1) * o.cellsTall);
    editor->setGeometry(r.x(), r.y(), qMax(0, r.width()), qMax(0, r.height()));
}

QWidget* FlexGridEditors::focusInWindow() const
{
    // The window's own: while the window is not active (a box has just closed
    // on a display without a window manager) it is the control that the keys
    // reach all the same.
    QWidget* top = grid_->window();
    QWidget* focus = top ? top->focusWidget() : nullptr;
    return focus ? focus : QApplication::focusWidget();
}

bool FlexGridEditors::holdsFocus() const
{
    const QWidget* focus = focusInWindow();
    for (const Editor& e : editors_) {
        if (focus && (focus == e.widget || e.widget->isAncestorOf(focus)))
            return true;
    }
    return false;
}

void FlexGridEditors::hideEditors()
{
    // A focused editor hidden as it stands would hand the focus on as Tab
    // does, out of the grid. Its focus goes first, to nobody (a focus handler
    // writing the current cell must not run for a cell the editor is not
    // over), then to the grid.
    const bool focused = holdsFocus();
    if (focused)
        focusInWindow()->clearFocus();
    for (const Editor& e : editors_)
        e.widget->hide();
    open_ = {};
    if (focused && grid_->isVisible())
        grid_->setFocus(Qt::OtherFocusReason);
}

void FlexGridEditors::closeOpen()
{
    // Its own cell has what it holds already: every change went there, and an
    // editor that writes on leaving has just done so.
    hideEditors();
}

void FlexGridEditors::carryOpen()
{
    // As closeOpen() leaves it, but shown and focused: it writes nowhere until
    // placed over the new cell, and the window hears that it was left, as
    // from an editor that closed with the focus.
    QWidget* editor = open_.editor;
    const bool focused = QApplication::focusWidget() == editor;
    open_ = {};
    if (focused)
        emit focusLost(editor);
}

bool FlexGridEditors::openCellInView() const
{
    if (open_.row < 1 || open_.row > grid_->rowCount())
        return false;
    const QRect cell(QPoint(grid_->columnViewportPosition(open_.col), grid_->rowViewportPosition(open_.row - 1)),
                     QSize(qMax(1, grid_->columnWidth(open_.col)), grid_->rowHeight(open_.row - 1)));
    return grid_->viewport()->rect().intersects(cell);
}

void FlexGridEditors::followScroll()
{
    const Editor* e = find(open_.editor);
    if (!e || !e->widget->isVisible())
        return;
    if (!openCellInView()) {
        // Scrolling is no step away from the cell: what the edit holds goes there first.
        const OpenCell leaving = open_;
        commitLeft(leaving.row, leaving.col);
        emit leavingView(leaving.editor, leaving.row, leaving.col);
        if (open_.editor != leaving.editor || open_.row != leaving.row || open_.col != leaving.col)
            return; // the handler closed or moved the edit itself
        if (!openCellInView()) {
            closeOpen();
            return;
        }
    }
    lay(*e, open_.row, open_.col);
}

void FlexGridEditors::commitLeft(int row, int col)
{
    // Only an edit still open over the cell left goes there: once the editor
    // has closed, its text belongs to no cell.
    const OpenCell open = open_;
    if (!open.editor || open.row != row || open.col != col || !(open.editor->isVisible() || open.closing))
        return;
    const Editor* e = find(open.editor);
    if (!e || !e->options.commitsOnLeave)
        return;
    const QString value = text(open.editor);
    if (grid_->textMatrix(row, col) == value)
        return;
    grid_->setTextMatrix(row, col, value);
    emit cellWritten(row, col, value);
}

QWidget* FlexGridEditors::visibleEditor() const
{
    for (const Editor& e : editors_) {
        if (e.widget->isVisible())
            return e.widget;
    }
    return nullptr;
}

QRect FlexGridEditors::cellRect(int row, int col, const QWidget* relativeTo) const
{
    const int y = grid_->rowViewportPosition(row - 1);
    const int height = grid_->rowHeight(row - 1);
    int x = 0;
    int width = 0;
    if (grid_->isColumnHidden(col)) {
        // Where the column would be: right after the nearest visible column before it.
        for (int c = col - 1; c >= 0; --c) {
            if (!grid_->isColumnHidden(c)) {
                x = grid_->columnViewportPosition(c) + grid_->columnWidth(c);
                break;
            }
        }
    } else {
        x = grid_->columnViewportPosition(col);
        width = grid_->columnWidth(col);
    }
    const QWidget* viewport = grid_->viewport();
    QPoint topLeft = viewport->mapToGlobal(QPoint(x, y));
    if (relativeTo)
        topLeft = relativeTo->mapFromGlobal(topLeft);
    return {topLeft, QSize(width, height)};
}

int FlexGridEditors::appendRow()
{
    const int index = grid_->rowCount();
    grid_->insertRow(index);
    grid_->scrollTo(grid_->model()->index(index, 0), QAbstractItemView::PositionAtTop);
    grid_->viewport()->update();
    return index + 1;
}

QString FlexGridEditors::text(const QWidget* editor)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->inputMask().isEmpty() ? line->text() : line->displayText();
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(editor))
        return plain->toPlainText();
    return {};
}

void FlexGridEditors::setText(QWidget* editor, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
        // All of it selected as selectAll() does, without laying the text out again.
        line->setSelection(0, int(line->displayText().size()));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            // What is typed then replaces the value, as in a text box.
            combo->setEditText(text);
            combo->lineEdit()->selectAll();
        } else {
            showInList(combo, text);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        plain->setPlainText(text);
    }
}

const FlexGridEditors::Editor* FlexGridEditors::find(const QObject* watched) const
{
    for (const Editor& e : editors_) {
        if (e.widget == watched)
            return &e;
    }
    return nullptr;
}

void FlexGridEditors::writeBack(QWidget* editor)
{
    const Editor* e = find(editor);
    if (loading_)
        return;
    // Only an editor open over a cell writes, and only into that cell: a
    // hidden one, or one shown by other means, writes nowhere.
    if (open_.editor != editor || editor->isHidden())
        return;
    const int row = open_.row;
    const int col = open_.col;
    if (!e || !e->options.writesBack || row < 1 || row >= grid_->rows())
        return;
    const QString value = text(editor);
    if (grid_->textMatrix(row, col) == value)
        return;
    grid_->setTextMatrix(row, col, value);
    emit cellWritten(row, col, value);
}

bool FlexGridEditors::typeUpper(QWidget* editor, const QKeyEvent* key)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        line = combo->lineEdit();
    if (line)
        return typeUpperCase(line, key, false);
    auto* plain = qobject_cast<QPlainTextEdit*>(editor);
    const QString typed = key->text();
    if (!plain || typed.size() != 1 || !typed.at(0).isPrint() || typed.toUpper() == typed
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    plain->insertPlainText(typed.toUpper());
    return true;
}

bool FlexGridEditors::typeIntoCell(const QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const QString typed = key->text();
    const bool character = typed.size() == 1 && typed.at(0).isPrint()
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if ((!enter && !character) || grid_->row() < 1 || holdsFocus())
        return false;
    // The window opens the cell as a click on it does: that knows which
    // columns take an editor, and which one.
    emit grid_->cellClicked(grid_->currentRow(), grid_->currentColumn());
    QWidget* editor = open_.editor;
    if (!editor || editor->isHidden() || open_.row != grid_->row() || open_.col != grid_->col())
        return false;
    // The user types at the cell: the keys go into its editor, also where the
    // window opens it without the focus.
    if (!holdsFocus())
        editor->setFocus(Qt::OtherFocusReason);
    QWidget* focus = keyTarget(editor);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        // A multi-line box takes Enter as a line break: Enter only opens it,
        // and what is typed adds to the text it holds.
        if (enter)
            return true;
        plain->moveCursor(QTextCursor::End);
    }
    QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), typed, key->isAutoRepeat(), key->count());
    QApplication::sendEvent(focus, &again);
    return true;
}

bool FlexGridEditors::editorKey(const Editor& e, QKeyEvent* key)
{
    // A hidden editor takes no keys: they go to the grid, at its current cell,
    // as keys typed on it (the window's focus may still name the editor while
    // the window is not active).
    if (e.widget->isHidden() || !e.widget->isVisible()) {
        if (grid_->isVisible()) {
            grid_->setFocus(Qt::OtherFocusReason);
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                            key->count());
            QApplication::sendEvent(grid_, &again);
        }
        return true;
    }
    const int code = key->key() == Qt::Key_Enter ? int(Qt::Key_Return) : key->key();
    const bool open = open_.editor == e.widget;
    switch (code) {
    case Qt::Key_Escape:
        if (open && e.options.writesBack) {
            escapeOpen();
            return true;
        }
        break;
    case Qt::Key_Return:
        // A multi-line box takes Enter as a line break: no step away from the cell.
        if (open && !qobject_cast<QPlainTextEdit*>(e.widget) && refuseOpen())
            return true;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        if (!open || !refuseOpen())
            leaveGrid(code == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    default:
        break;
    }
    return false;
}

void FlexGridEditors::leaveGrid(bool forward)
{
    // As from the grid itself: the grid passes Tab on to the control after it
    // (or before it), and the edit stays with its cell as the focus leaves.
    if (!grid_->isVisible())
        return;
    grid_->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // (A host that refuses to let its edit go keeps the focus there.)
    if (focusInWindow() != grid_)
        return;
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier, QStringLiteral("\t"));
    QApplication::sendEvent(grid_, &tab);
}

bool FlexGridEditors::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            swallowClick_ = false;
            // A click on another cell leaves a refused cell no more than a key does.
            const QModelIndex at = grid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            const bool elsewhere = at.isValid() && (at.row() + 1 != open_.row || at.column() != open_.col);
            // (An editor that hides on losing the focus has just hidden for this click.)
            if (!elsewhere || !open_.editor || (open_.editor->isHidden() && !open_.closing))
                break;
            // The second press of a double click was told already, by the first.
            const bool refused = event->type() == QEvent::MouseButtonDblClick ? openRefused() : refuseOpen();
            if (refused) {
                swallowClick_ = true;
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (swallowClick_) {
                swallowClick_ = false;
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
    const Editor* e = find(watched);
    if (!e) {
        auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (key && watched == grid_)
            return typeIntoCell(key);
        const Editor* combo = watched->parent() ? find(watched->parent()) : nullptr;
        if (key && combo) {
            const bool own = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape;
            // A typed combo's own line edit takes Tab, and the typed keys, before the combo sees them.
            if ((own || !combo->widget->isVisible()) && editorKey(*combo, key))
                return true;
            if (combo->options.upperCase && typeUpper(combo->widget, key))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (editorKey(*e, key))
            return true;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Escape: {
            bool handled = false;
            const int code = key->key() == Qt::Key_Enter ? int(Qt::Key_Return) : key->key();
            emit keyPressed(e->widget, code, handled);
            return handled;
        }
        default:
            break;
        }
        if (e->options.upperCase && typeUpper(e->widget, key))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() == Qt::PopupFocusReason)
            return QObject::eventFilter(watched, event);
        // A typed combo hands the focus to its own line edit, and a combo to
        // its list, which opens as a window of its own: still the same editor.
        const QWidget* now = QApplication::focusWidget();
        if (now && (now == e->widget || e->widget->isAncestorOf(now) || inOwnList(e->widget, now)))
            return QObject::eventFilter(watched, event);
        // One that stays stays open over its cell, and leaves it with the cell.
        if (e->options.hidesOnFocusOut)
            e->widget->hide();
        if (open_.editor == e->widget && e->options.hidesOnFocusOut) {
            // A click on another cell takes the focus before it moves the
            // current cell: the edit stays open for that move, and closes after.
            if (now && (now == grid_ || grid_->isAncestorOf(now))) {
                open_.closing = true;
                QWidget* closing = e->widget;
                QTimer::singleShot(0, this, [this, closing] {
                    if (open_.editor == closing && open_.closing)
                        open_ = {};
                });
            } else {
                open_ = {};
            }
        }
        emit focusLost(e->widget);
    }
    return QObject::eventFilter(watched, event);
}

// ---- what the cells accept ----------------------------------------------------------

void FlexGridEditors::setColumnRule(int col, const QString& caption, FlexGridRule rule)
{
    rules_.insert(col, {caption, std::move(rule)});
}

void FlexGridEditors::setRowName(const QString& noun, int nameCol)
{
    rowNoun_ = noun;
    rowNameCol_ = nameCol;
}

QString FlexGridEditors::rowName(int row) const
{
    QString name = QStringLiteral("%1 %2").arg(rowNoun_).arg(row);
    const QString named = rowNameCol_ >= 0 ? grid_->textMatrix(row, rowNameCol_).trimmed() : QString();
    if (!named.isEmpty())
        name += QStringLiteral(" (%1)").arg(named);
    return name;
}

FlexGridRefusal FlexGridEditors::refusal(int col, const QString& text) const
{
    const auto it = rules_.constFind(col);
    return it == rules_.constEnd() || !it->rule ? FlexGridRefusal{} : it->rule(text);
}

bool FlexGridEditors::accepts(int col, const QString& text) const
{
    const FlexGridRefusal r = refusal(col, text);
    if (!r.refused())
        return true;
    MsgBox(r.message, r.style, r.title);
    return false;
}

QList<FlexGridRefusedCell> FlexGridEditors::refusedCells() const
{
    QList<int> cols = rules_.keys();
    std::sort(cols.begin(), cols.end());
    QList<FlexGridRefusedCell> refused;
    // An editor that writes only through its host's check holds what was
    // typed apart from its cell: that text is what a save would meet.
    const Editor* open = find(open_.editor);
    const bool typedApart = open && !open->options.writesBack && !open_.editor->isHidden();
    for (int r = 1; r < grid_->rows(); ++r) {
        for (int c : cols) {
            const QString text = typedApart && r == open_.row && c == open_.col ? FlexGridEditors::text(open_.editor)
                                                                                : grid_->textMatrix(r, c);
            if (FlexGridRefusal why = refusal(c, text); why.refused())
                refused.append({r, c, text, why});
        }
    }
    return refused;
}

bool FlexGridEditors::everyCellAccepted(const QString& nothingDone)
{
    const QList<FlexGridRefusedCell> refused = refusedCells();
    if (refused.isEmpty())
        return true;
    const FlexGridRefusedCell& cell = refused.first();
    bringIntoView(grid_);
    MsgBox(QStringLiteral("%1: the %2 of %3 holds \"%4\". %5")
               .arg(nothingDone, rules_.value(cell.col).caption, rowName(cell.row), cell.text.trimmed(),
                    sentence(cell.refusal.message)),
           Msg::Information);
    // The cell opens as a click on it opens it, its text ready to be typed
    // over; an editor still open over it keeps what it holds.
    grid_->scrollTo(grid_->model()->index(cell.row - 1, cell.col));
    const bool stillOpen = open_.editor && open_.row == cell.row && open_.col == cell.col && !open_.editor->isHidden();
    if (!stillOpen) {
        grid_->setCurrentCell(cell.row - 1, cell.col);
        emit grid_->cellClicked(cell.row - 1, cell.col);
    }
    if (open_.editor && open_.row == cell.row && open_.col == cell.col && !open_.editor->isHidden()) {
        open_.editor->setFocus(Qt::OtherFocusReason);
        selectAllIn(open_.editor);
    }
    return false;
}

bool FlexGridEditors::everyCellAcceptedIn(QWidget* window)
{
    if (!window)
        return true;
    // The first grid that refuses says so; the others wait for the next save.
    for (FlexGridEditors* editors : window->findChildren<FlexGridEditors*>()) {
        if (!editors->everyCellAccepted())
            return false;
    }
    return true;
}

bool FlexGridEditors::openRefused() const
{
    const Editor* e = find(open_.editor);
    return e && e->options.writesBack && open_.row >= 1 && open_.row < grid_->rows()
           && refusal(open_.col, grid_->textMatrix(open_.row, open_.col)).refused();
}

bool FlexGridEditors::refuseOpen()
{
    if (!openRefused())
        return false;
    const OpenCell open = open_;
    const FlexGridRefusal why = refusal(open.col, grid_->textMatrix(open.row, open.col));
    const QPointer<QWidget> editor = open.editor;
    MsgBox(why.message, why.style, why.title);
    if (!editor)
        return true;
    // The box may have taken the focus, and with it an editor that hides
    // when it loses it: the edit opens again as it stood.
    open_ = open;
    open_.closing = false;
    reopen();
    return true;
}

void FlexGridEditors::reopen()
{
    const Editor* e = find(open_.editor);
    if (!e)
        return;
    lay(*e, open_.row, open_.col);
    e->widget->show();
    e->widget->raise();
    e->widget->setFocus(Qt::OtherFocusReason);
    selectAllIn(e->widget);
}

void FlexGridEditors::escapeOpen()
{
    const OpenCell open = open_;
    // What was typed stays in its cell; only a text its column refuses gives
    // way to the value the cell had when the editor opened.
    if (openRefused()) {
        loading_ = true;
        setText(open.editor, open.before);
        loading_ = false;
        if (open.row >= 1 && open.row < grid_->rows() && grid_->textMatrix(open.row, open.col) != open.before) {
            grid_->setTextMatrix(open.row, open.col, open.before);
            emit cellWritten(open.row, open.col, open.before);
        }
    }
    // The window may close the edit its own way; closed it is, either way.
    bool handled = false;
    emit keyPressed(open.editor, Qt::Key_Escape, handled);
    if (open_.editor == open.editor)
        closeOpen();
}

FlexGridRule FlexGridEditors::amountRule(const AmountLimit& limit)
{
    return [limit](const QString& text) {
        if (text.trimmed().isEmpty())
            return FlexGridRefusal{};
        if (!Workstation::current().isAmount(text))
            return FlexGridRefusal{QStringLiteral("Please Enter Numeric Values")};
        if (!limit.holds(text))
            return FlexGridRefusal{limit.beyond(text)};
        return FlexGridRefusal{};
    };
}
