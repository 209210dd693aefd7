/*
 * Shows a modal list of billing companies whose account code or name starts with the typed filter,
 * and returns the picked row's code and name. The constructor builds the widgets, wires the
 * signals and runs a first search with the filter it was given. Each user edit of the filter
 * reruns search, which rebuilds the table from the database. Enter, a double-click or OK all go to
 * choose, which stores the current row's code and name in code_ and name_ and accepts the dialog;
 * Cancel rejects it and leaves them empty.
 */
#include "CompanySearchDialog.h"

#include "platform/db/Connection.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Twips.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CompanySearchDialog::CompanySearchDialog(Connection& db, const QString& filter, QWidget* parent)
    : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("CompanySearch"));
    setWindowTitle(QStringLiteral("Search Company"));
    setModal(true);

    filter_ = new QLineEdit(filter);
    filter_->setObjectName(QStringLiteral("txtFilter"));
    list_ = new QTableWidget(0, 3);
    list_->setObjectName(QStringLiteral("lstCompany"));
    list_->setHorizontalHeaderLabels({QStringLiteral("Account Code"), QStringLiteral("Company"), QStringLiteral("Status")});
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    // Only the Company column (1) stretches; the code column is sized to its contents after each
    // search instead.
    list_->horizontalHeader()->setStretchLastSection(false);
    list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Code or name:")));
    layout->addWidget(filter_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(Twips::toPixels(7500), Twips::toPixels(5000));

    // textEdited fires only for the user's own edits, so the search is rerun on each keystroke but
    // not on the constructor's initial text.
    on(filter_, &QLineEdit::textEdited, this, &CompanySearchDialog::search);
    on(filter_, &QLineEdit::returnPressed, this, &CompanySearchDialog::choose);
    on(list_, &QTableWidget::cellDoubleClicked, this, &CompanySearchDialog::choose);
    on(buttons, &QDialogButtonBox::accepted, this, &CompanySearchDialog::choose);
    on(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first search uses the filter handed in, so a caller can open the dialog already narrowed
    // to a partial code or name.
    guarded([this] { search(); });
}

void CompanySearchDialog::search()
{
    // Trimming means a filter of blanks counts as empty and lists every company.
    const QString text = filter_->text().trimmed();
    // The filter is data: a quote or a wildcard in it matches itself.
    Recordset rs = db_.open(sql(QStringLiteral(
        "SELECT AccountNum, Company, Status FROM BILLING..tbCompany "
        "WHERE ? = '' OR LEFT(AccountNum, LEN(?)) = ? OR LEFT(Company, LEN(?)) = ? "
        "ORDER BY Company"),
        {text, text, text, text, text}));
    // Clearing the row count drops the previous search's rows before the new ones are inserted
    // from 0.
    list_->setRowCount(0);
    // Each result fills one row, one cell per selected column: AccountNum, Company and Status, in
    // the order the SELECT names them.
    for (int row = 0; !rs.eof(); rs.moveNext(), ++row) {
        list_->insertRow(row);
        for (int col = 0; col < 3; ++col)
            list_->setItem(row, col, new QTableWidgetItem(rs.text(col)));
    }
    list_->resizeColumnToContents(0);
    // Selecting the first match lets Enter or OK take it without a click; with no match nothing is
    // selected.
    if (list_->rowCount() > 0)
        list_->selectRow(0);
}

void CompanySearchDialog::choose()
{
    const int row = list_->currentRow();
    // With no row current, as after a search that found nothing, choosing does nothing and the
    // dialog stays open.
    if (row < 0 || row >= list_->rowCount())
        return;
    code_ = list_->item(row, 0)->text();
    name_ = list_->item(row, 1)->text();
    accept();
}
