/*
 * Helpers that keep each entry's code as item data on combo boxes and list widgets and read it
 * back trimmed, plus the pipe-ended code lists that join those codes into one string. codeListOf
 * writes such a string from a list, codesOf splits it back into codes, removeCode drops one code,
 * and fillCodeList rebuilds a list by looking each code up in a catalogue table.
 */
#include "ARRLists.h"

#include "shell/Globals.h"

#include <QComboBox>
#include <QListWidget>

#include <algorithm>

namespace arr {

void addKeyed(QComboBox* combo, const QString& text, const QString& key)
{
    combo->addItem(text, key);
}

int indexOfKey(const QComboBox* combo, const QString& key)
{
    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        // Scanning goes on past a match, so with duplicate codes the last one wins; stored codes
        // are trimmed before comparing, the key is not.
        if (combo->itemData(i).toString().trimmed() == key)
            found = i;
    }
    return found;
}

QString currentKey(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : combo->currentData().toString().trimmed();
}

QListWidgetItem* addItem(QListWidget* list, const QString& text, const QString& key)
{
    auto* item = new QListWidgetItem(text, list);
    // The code rides in Qt::UserRole, which keyOf and tickKey read back.
    item->setData(Qt::UserRole, key);
    return item;
}

QListWidgetItem* addCheckable(QListWidget* list, const QString& text, const QString& key)
{
    QListWidgetItem* item = addItem(list, text, key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

void fitRows(QListWidget* list, int atMost)
{
    // std::clamp needs atMost of at least 1. Example: 20 entries with atMost 12 give 12 rows; an
    // empty list still gets one row.
    const int rows = std::clamp(list->count(), 1, atMost);
    // With no entries there is no row to measure, so the font height stands in for one row.
    const int row = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
    list->setFixedHeight(rows * row + 2 * list->frameWidth());
}

QString keyOf(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toString().trimmed() : QString();
}

void tickKey(QListWidget* list, const QString& key)
{
    for (int i = 0; i < list->count(); ++i) {
        if (keyOf(list->item(i)) == key)
            list->item(i)->setCheckState(Qt::Checked);
    }
}

QListWidgetItem* lastTicked(const QListWidget* list)
{
    QListWidgetItem* found = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            found = list->item(i);
    }
    return found;
}

QStringList codesOf(const QString& codeList)
{
    QStringList pieces = codeList.split(QLatin1Char('|'));
    // "A|B|" splits to A, B and an empty piece, which is dropped; "A|B" loses B the same way, and
    // an empty text gives no codes.
    pieces.removeLast();
    return pieces;
}

QString codeListOf(const QListWidget* list)
{
    QString text;
    for (int i = 0; i < list->count(); ++i)
        text += keyOf(list->item(i)) + QLatin1Char('|');
    return text;
}

void fillCodeList(QListWidget* list, const QString& codeList, const QString& catalogueTable)
{
    list->clear();
    for (const QString& code : codesOf(codeList)) {
        // The table name is the program's own constant; the code is bound.
        Recordset rs = db().open(sql(QStringLiteral("select * from %1 WHERE CODE = ?").arg(catalogueTable),
                                     {code.trimmed()}));
        // Only the first matching row is used, and a code missing from the table adds nothing, so
        // the list can be shorter than the code list.
        if (!rs.eof())
            addItem(list, rs.text(QStringLiteral("Description")), rs.text(QStringLiteral("Code")));
    }
}

QString removeCode(const QString& codeList, const QString& code)
{
    QStringList pieces = codeList.split(QLatin1Char('|'));
    // What follows the last bar is not a listed code; it stays as it was.
    const QString tail = pieces.takeLast();
    QString text;
    for (const QString& piece : pieces) {
        // Example: "A|B|A|" without A gives "B|"; pieces are compared trimmed but kept as written.
        if (piece.trimmed() != code)
            text += piece + QLatin1Char('|');
    }
    return text + tail;
}

} // namespace arr
