#pragma once

#include <QComboBox>

// An editable combo box whose text is the value and whose list only offers
// entries. The text changes when the user types or chooses an entry, never by
// itself: a loaded "High school graduate" stays so when the list opens and
// closes, or the focus passes, though the list holds "HIGH SCHOOL GRADUATE".
// The open list highlights the entry that matches the text, ignoring case, so
// Enter there keeps the text as it stands. Its list's popup is built when the
// list first opens.
//
//   auto* box = named<LookupBox>("txtATEducAtt");
//   box->addItems({"ELEMENTARY GRADUATE", "HIGH SCHOOL GRADUATE"});
//   box->setCurrentText(loaded);   // any text, in the list or not
class LookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupBox(QWidget* parent = nullptr);

    void showPopup() override;

    // The box is as wide as its longest entry, as the AdjustToContents policy
    // makes it, also after its entries change. Its list's popup is still built
    // only when the list first opens.
    void setWidthFollowsEntries();

private:
    // A text the user typed is matched to an entry ignoring case when the
    // editing ends (it takes the entry's spelling); any other text is matched
    // exactly, so it stays as it is.
    void matchTypedTextOnly();
    void entryChosen(int row);

    bool typed_ = false;
    bool widthFollowsEntries_ = false;
    // The text when the list opened, and the entry it matched (-1: none).
    QString textAtOpen_;
    int rowAtOpen_ = -1;
};
