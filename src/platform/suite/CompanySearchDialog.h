#pragma once

#include <QDialog>

class Connection;
class QLineEdit;
class QTableWidget;

// The billing component's company list: the company accounts whose code or
// name starts with the filter (all for an empty one), chosen by a
// double-click, Enter or OK. The filter can be changed in the dialog.
class CompanySearchDialog : public QDialog {
    Q_OBJECT
public:
    CompanySearchDialog(Connection& db, const QString& filter, QWidget* parent = nullptr);

    QString chosenCode() const { return code_; }
    QString chosenName() const { return name_; }

private:
    void search();
    void choose();

    Connection& db_;
    QLineEdit* filter_;
    QTableWidget* list_;
    QString code_;
    QString name_;
};
