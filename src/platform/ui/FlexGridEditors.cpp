#include "FlexGridEditors.h"

#include "FlexGrid.h"
#include "KeyFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

FlexGridEditors::FlexGridEditors(FlexGrid* grid, QObject* parent)
    : QObject(parent), grid_(grid)
{
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int previousRow, int previousCol) {
                if (previousRow >= 0 && previousCol >= 0)
                    emit cellLeft(previousRow + 1, previousCol);
                if (row >= 0 && col >= 0)
                    emit cellEntered(row + 1, col);
            });
}

QString FlexGridEditors::blankDate()
{
    return QStringLiteral("  /  /    ");
}

void FlexGridEditors::add(QWidget* widget, const Options& options)
{
    widget->hide();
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
    const Options& o = e->options;
    QRect r = cellRect(row, col, editor->parentWidget());
    r.adjust(0, 0, twips(o.width), twips(o.height));
    r.translate(twips(o.left), twips(o.top));
    if (!o.fitHeight)
        r.setHeight(editor->sizeHint().height());
    editor->setGeometry(r.x(), r.y(), qMax(0, r.width()), qMax(0, r.height()));
    if (e->options.loadsCellText)
        setText(editor, grid_->textMatrix(row, col));
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    // Only now: a focused editor hidden first would hand the focus on to the
    // grid, whose Tab navigation moves the current cell.
    for (const Editor& other : editors_) {
        if (other.widget != editor)
            other.widget->hide();
    }
    return editor;
}

void FlexGridEditors::hideEditors()
{
    for (const Editor& e : editors_)
        e.widget->hide();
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
        line->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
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
    const int row = grid_->row();
    const int col = grid_->col();
    if (!e || !e->options.writesBack || row < 1)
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

bool FlexGridEditors::eventFilter(QObject* watched, QEvent* event)
{
    const Editor* e = find(watched);
    if (!e)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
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
        // A typed combo hands the focus to its own line edit: still the same editor.
        const QWidget* now = QApplication::focusWidget();
        if (now && (now == e->widget || e->widget->isAncestorOf(now)))
            return QObject::eventFilter(watched, event);
        if (e->options.hidesOnFocusOut)
            e->widget->hide();
        emit focusLost(e->widget);
    }
    return QObject::eventFilter(watched, event);
}
