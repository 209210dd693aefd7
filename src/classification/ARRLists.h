#pragma once

#include <QString>

class QComboBox;
class QListWidget;
class QListWidgetItem;

// Lists and combos of the assessment-and-referral windows keep each entry's
// code as item data: the whole code, whatever its length, never read back
// from the visible text.
namespace arr {

void addKeyed(QComboBox* combo, const QString& text, const QString& key);
// The last entry whose code is the key; -1 when none.
int indexOfKey(const QComboBox* combo, const QString& key);
// The code of the current entry; empty when none is chosen.
QString currentKey(const QComboBox* combo);

QListWidgetItem* addItem(QListWidget* list, const QString& text, const QString& key);
QListWidgetItem* addCheckable(QListWidget* list, const QString& text, const QString& key);
QString keyOf(const QListWidgetItem* item);
// Ticks every entry whose code is the key; nothing is unticked.
void tickKey(QListWidget* list, const QString& key);
// The last ticked entry, scanning from the top; nullptr when none.
QListWidgetItem* lastTicked(const QListWidget* list);
// Makes the list as tall as its entries, at most that many rows, each row
// whole: past them it scrolls by whole rows.
void fitRows(QListWidget* list, int atMost);

// Code lists: every code followed by "|". The last piece (after the final
// bar) is not a code.
QStringList codesOf(const QString& codeList);
// Each entry's code followed by "|", in list order.
QString codeListOf(const QListWidget* list);
// Rebuilds the list from a code list: each code found in the catalogue table
// ("QEL..tbQELServiceCategory" or "QEL..tbQELActivity") is listed with its
// description; unknown codes are left out.
void fillCodeList(QListWidget* list, const QString& codeList, const QString& catalogueTable);
// The code list without every piece equal to the code.
QString removeCode(const QString& codeList, const QString& code);

} // namespace arr
