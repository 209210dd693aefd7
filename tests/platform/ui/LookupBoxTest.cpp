// The look-up box's list popup: built when the list first opens, and then a
// real popup (the matching entry highlighted, keys, Enter, Escape).
#include "platform/ui/Form.h"
#include "platform/ui/LookupBox.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QStringList kEntries = {"ELEMENTARY GRADUATE", "HIGH SCHOOL GRADUATE", "VOCATIONAL"};

// The list's popup and its view are the box's only item views.
int popupsOf(const QComboBox* box)
{
    return static_cast<int>(box->findChildren<QAbstractItemView*>().size());
}

// A key at the keyboard: to the focused widget, the open list's when it is open.
void key(int key, const QString& text = QString())
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    if (QApplication::focusWidget() == focus)
        QApplication::sendEvent(focus, &release);
}

} // namespace

TEST(LookupBox, ItsPopupIsBuiltWhenTheListFirstOpensAndActsAsOne)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = named<LookupBox>(QStringLiteral("cmbSchool"));
    box->addItems(kEntries);
    box->setCurrentIndex(-1);
    box->setWidthFollowsEntries();
    layout->addWidget(box);
    layout->addWidget(named<QLineEdit>(QStringLiteral("txtNext")));
    // What the box stands for: an editable combo box following its entries.
    QComboBox measure;
    measure.setEditable(true);
    measure.addItems(kEntries);
    measure.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    window.show();

    EXPECT_EQ(popupsOf(box), 0);
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->sizeHint(), measure.sizeHint());
    EXPECT_EQ(box->completer()->completionMode(), QCompleter::InlineCompletion);
    EXPECT_EQ(box->completer()->caseSensitivity(), Qt::CaseInsensitive);

    // Typing, and the arrow keys with the list closed, need no popup.
    WindowDriver w(&window);
    w.type(QStringLiteral("cmbSchool"), QStringLiteral("High school graduate"));
    key(Qt::Key_Down);
    EXPECT_TRUE(kEntries.contains(box->currentText())) << box->currentText().toStdString();
    EXPECT_EQ(popupsOf(box), 0);
    box->setEditText(QStringLiteral("High school graduate"));

    key(Qt::Key_F4);
    ASSERT_EQ(popupsOf(box), 1);
    ASSERT_TRUE(box->view()->isVisible());
    EXPECT_EQ(box->view()->currentIndex().data().toString(), "HIGH SCHOOL GRADUATE");
    key(Qt::Key_Escape, QString(QChar(0x1B)));
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(box->currentText(), "High school graduate");

    key(Qt::Key_F4);
    key(Qt::Key_Up);
    key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(box->currentText(), "ELEMENTARY GRADUATE");

    // A letter typed in the open list goes to the entry it starts.
    key(Qt::Key_F4);
    key(Qt::Key_V, QStringLiteral("v"));
    EXPECT_EQ(box->view()->currentIndex().data().toString(), "VOCATIONAL");
    key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(box->currentText(), "VOCATIONAL");
    EXPECT_EQ(popupsOf(box), 1);

    // New entries widen it as they would any box following its entries.
    box->addItem(QStringLiteral("POST-GRADUATE STUDIES IN A FOREIGN UNIVERSITY"));
    measure.addItem(QStringLiteral("POST-GRADUATE STUDIES IN A FOREIGN UNIVERSITY"));
    EXPECT_EQ(box->sizeAdjustPolicy(), QComboBox::AdjustToContents);
    EXPECT_EQ(box->sizeHint(), measure.sizeHint());
}
