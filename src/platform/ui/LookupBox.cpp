#include "LookupBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>

LookupBox::LookupBox(QWidget* parent) : QComboBox(parent)
{
    // Editable through its own line edit alone: setEditable would build the
    // list's popup at once, while a window of many boxes opens few lists. The
    // combo box builds the popup, as it builds any, when the list first opens.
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
    // What setEditable ends with.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
}

void LookupBox::setWidthFollowsEntries()
{
    // Until its entries change, the box's first showing measures them as
    // following them would (the default policy), without the popup that
    // setting the policy builds.
    if (widthFollowsEntries_)
        return;
    widthFollowsEntries_ = true;
    auto follow = [this] {
        if (sizeAdjustPolicy() != QComboBox::AdjustToContents)
            setSizeAdjustPolicy(QComboBox::AdjustToContents);
    };
    QAbstractItemModel* entries = model();
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(entries, changed, this, follow);
    connect(entries, &QAbstractItemModel::dataChanged, this, follow);
    connect(entries, &QAbstractItemModel::modelReset, this, follow);
    connect(entries, &QAbstractItemModel::layoutChanged, this, follow);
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
