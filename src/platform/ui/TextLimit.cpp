/*
 * Holds line boxes, memos and editable combos to a character limit without ever cutting a paste
 * short. Each box keeps its last accepted text and cursor in shared pointers that its signal
 * lambdas update. When the text grows past the limit, the handler puts the last text and cursor
 * back with signals blocked. It then beeps for a single key, or shows a message for a larger paste
 * or drop. limitTexts looks boxes up by name in a window and applies limitText to each one.
 */
#include "TextLimit.h"

#include "ControlIndex.h"
#include "Form.h"
#include "MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>

#include <memory>

namespace {

// `tried` is the length the refused edit would have given, so the message shows both numbers.
void tellTooLong(int maxChars, qsizetype tried)
{
    MsgBox(QStringLiteral("The text does not fit: this box holds at most %1 characters, and it would have %2. "
                          "Nothing was added.")
               .arg(maxChars)
               .arg(tried),
           Msg::Exclamation, QStringLiteral("Message"));
}

// A key adds one character; a paste or drop adds more.
bool oneKey(qsizetype before, qsizetype after)
{
    // With 10 characters before, one typed key gives 11 (difference 1) and beeps; a 5-character
    // paste gives 15 (difference 5) and is told in a message. Typing over a selection gives a
    // difference of 1 or less, so it also counts as a key.
    return after - before <= 1;
}

// Puts the box back as it was before an edit that did not fit, and says why.
void refuseEdit(QLineEdit* box, const QString& last, int lastCursor, int limit, qsizetype tried)
{
    {
        // The blocker keeps setText from running the textChanged handler again on the text being
        // restored, and keeps the restore from moving the stored cursor.
        QSignalBlocker quiet(box);
        box->setText(last);
        // The stored cursor may be past the end of the restored text, so it is clamped to that
        // text's size.
        box->setCursorPosition(int(std::min<qsizetype>(lastCursor, last.size())));
    }
    if (oneKey(last.size(), tried))
        QApplication::beep();
    else
        tellTooLong(limit, tried);
}

} // namespace

// The fixed limit is wrapped in a lambda so both QLineEdit overloads share one handler.
void limitText(QLineEdit* box, int maxChars)
{
    limitText(box, [maxChars] { return maxChars; });
}

void limitText(QLineEdit* box, std::function<int()> maxChars)
{
    // no maxLength: Qt would cut a paste without a word
    auto last = std::make_shared<QString>(box->text().left(maxChars()));
    // Shared pointers let the two lambdas below read and write the same values for as long as the
    // connections live.
    auto lastCursor = std::make_shared<int>(box->cursorPosition());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, maxChars, last, lastCursor](const QString& text) {
        // The limit is read on every change, so a limit that changes with the box's role applies
        // from the next edit on.
        const int limit = maxChars();
        if (text.size() <= limit) {
            *last = text;
            return;
        }
        // `*last` stays unchanged, so the box goes back to the last text that fit.
        refuseEdit(box, *last, *lastCursor, limit, text.size());
    });
    QObject::connect(box, &QLineEdit::cursorPositionChanged, box,
                     [lastCursor](int, int now) { *lastCursor = now; });
}

void limitText(QPlainTextEdit* box, int maxChars)
{
    // The starting text is cut to the limit only in this stored copy; the box itself keeps what it
    // holds until the next edit.
    auto last = std::make_shared<QString>(box->toPlainText().left(maxChars));
    auto lastCursor = std::make_shared<int>(box->textCursor().position());
    QObject::connect(box, &QPlainTextEdit::cursorPositionChanged, box, [box, lastCursor] {
        *lastCursor = box->textCursor().position();
    });
    // QPlainTextEdit::textChanged carries no text, so the handler reads the whole plain text on
    // each change.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxChars, last, lastCursor] {
        const QString text = box->toPlainText();
        if (text.size() <= maxChars) {
            *last = text;
            return;
        }
        const qsizetype tried = text.size();
        // The key check and the cursor position are taken before setPlainText, because restoring
        // the text moves the cursor again.
        const bool key = oneKey(last->size(), tried);
        const int cursorAt = int(std::min<qsizetype>(*lastCursor, last->size()));
        {
            // Signals are blocked so that restoring the text neither re-enters this handler nor
            // overwrites the stored cursor.
            QSignalBlocker quiet(box);
            box->setPlainText(*last);
            QTextCursor c = box->textCursor();
            c.setPosition(cursorAt);
            box->setTextCursor(c);
        }
        if (key)
            QApplication::beep();
        else
            tellTooLong(maxChars, tried);
    });
}

// Unlike limitText, the check runs only on the user's edits and only when the text grows.
void limitTyping(QLineEdit* box, int maxChars)
{
    // textEdited comes before textChanged, and only for the user's edits.
    auto last = std::make_shared<QString>(box->text());
    auto lastCursor = std::make_shared<int>(box->cursorPosition());
    QObject::connect(box, &QLineEdit::textEdited, box, [box, maxChars, last, lastCursor](const QString& text) {
        // With a limit of 50, a 60-character text put in by the program stays whole. Deleting one
        // character (59 is not more than 60) is accepted. Typing one character (61) is refused
        // with a beep.
        if (text.size() > maxChars && text.size() > last->size())
            refuseEdit(box, *last, *lastCursor, maxChars, text.size());
    });
    // What the box holds now, not what the signal carries: an edit refused above still reports its text.
    QObject::connect(box, &QLineEdit::textChanged, box, [box, last] { *last = box->text(); });
    QObject::connect(box, &QLineEdit::cursorPositionChanged, box,
                     [lastCursor](int, int now) { *lastCursor = now; });
}

// Each name is looked up once among the window's widgets. A combo counts only when it has a line
// edit, which it has when it is editable.
void limitTexts(QWidget* window, std::initializer_list<TextColumn> columns)
{
    const ControlIndex boxes(window, ControlIndex::Widgets);
    for (const TextColumn& column : columns) {
        const QString name = QLatin1String(column.box);
        auto* found = static_cast<QWidget*>(boxes.find(name));
        // The limit goes on the combo's inner line edit, because that is where typing and pasting
        // change the text.
        if (auto* combo = qobject_cast<QComboBox*>(found); combo && combo->lineEdit())
            found = combo->lineEdit();
        // Any name that finds neither a line edit nor a memo throws, so a wrong name in the table
        // stops the window instead of leaving a box unlimited.
        if (auto* line = qobject_cast<QLineEdit*>(found))
            limitText(line, column.length);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(found))
            limitText(memo, column.length);
        else
            throw FormError("no text box to limit: " + name.toStdString());
    }
}
