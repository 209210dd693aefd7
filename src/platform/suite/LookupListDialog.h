#pragma once

#include <QDialog>
#include <QList>
#include <QSize>
#include <QStringList>

class Connection;
class QLineEdit;
class QTableWidget;

// A suite component's modal look-up list: the rows of one statement narrowed
// by a filter the user can change in the dialog, chosen by a double-click,
// Enter or OK. The filter is bound to every "?" of the statement.
class LookupListDialog : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;     // of the dialog; the title is its window title
        QString title;
        QString filterLabel;
        QString listName;       // object name of the list
        QStringList headers;    // one for each column of the statement
        QString statement;
        QList<int> stretchColumns;
        QSize sizeInTwips;
    };

    LookupListDialog(Connection& db, Setup setup, const QString& filter, QWidget* parent = nullptr);

    // The chosen row, one text for each column; empty until a choice.
    QStringList chosen() const { return chosen_; }

private:
    void search();
    void choose();

    Connection& db_;
    Setup setup_;
    QLineEdit* filter_;
    QTableWidget* list_;
    QStringList chosen_;
};
