#include "LookupBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>

LookupBox::LookupBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The box ends an edit by looking the text up in its list (Enter, the
    // focus leaving, the list opening), ignoring case as its completer does.
    // These handlers run around that look-up: they are connected before and
    // after the combo box's own.
    auto* edit = new QLineEdit(this);
    connect(edit, &QLineEdit::textEdited, this, [this] {
        typed_ = true;
        rowAtOpen_ = -1;
    });
    connect(edit, &QLineEdit::returnPressed, this, &LookupBox::matchTypedTextOnly);
    connect(edit, &QLineEdit::editingFinished, this, &LookupBox::matchTypedTextOnly);
    setLineEdit(edit);
    const auto caseInsensitiveAgain = [this] {
        if (QCompleter* c = lineEdit()->completer())
            c->setCaseSensitivity(Qt::CaseInsensitive);
    };
    connect(edit, &QLineEdit::returnPressed, this, caseInsensitiveAgain);
    connect(edit, &QLineEdit::editingFinished, this, [this, caseInsensitiveAgain] {
        caseInsensitiveAgain();
        typed_ = false;
    });
    connect(this, &QComboBox::activated, this, &LookupBox::entryChosen);
}

void LookupBox::matchTypedTextOnly()
{
    if (QCompleter* c = lineEdit()->completer())
        c->setCaseSensitivity(typed_ ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

void LookupBox::showPopup()
{
    textAtOpen_ = currentText();
    const int row = textAtOpen_.isEmpty() ? -1 : findText(textAtOpen_, Qt::MatchFixedString);
    rowAtOpen_ = row;
    QComboBox::showPopup();
    // The list taking the focus ends the edit, and the combo box then makes a
    // text spelt as an entry its current one, announced as a choice: the
    // entry the list opened on stays the one to highlight.
    rowAtOpen_ = row;
    if (row >= 0) {
        const QModelIndex at = model()->index(row, modelColumn(), rootModelIndex());
        view()->setCurrentIndex(at);
        view()->scrollTo(at);
    }
}

void LookupBox::entryChosen(int row)
{
    // The entry the text already stood for: the text stays as it was.
    if (row >= 0 && row == rowAtOpen_ && currentText() != textAtOpen_)
        setEditText(textAtOpen_);
    rowAtOpen_ = -1;
}
