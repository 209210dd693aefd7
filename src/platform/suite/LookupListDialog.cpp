/*
 * Shows a modal list of database rows matching a typed filter and returns all cells of the picked
 * row. What it lists comes from a Setup: the SQL statement, column headers, stretching columns,
 * names, labels and size. The constructor builds the widgets from it, wires the signals and runs a
 * first search; each user edit of the filter reruns search. Enter, a double-click or OK go to
 * choose, which copies the current row into chosen_ and accepts the dialog.
 */
#include "LookupListDialog.h"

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

LookupListDialog::LookupListDialog(Connection& db, Setup setup, const QString& filter, QWidget* parent)
    : QDialog(parent), db_(db), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.title);
    setModal(true);

    filter_ = new QLineEdit(filter);
    filter_->setObjectName(QStringLiteral("txtFilter"));
    // The headers decide the table's column count, and search reads that many columns from each
    // result row, so the statement must select at least as many columns as there are headers.
    const int columns = static_cast<int>(setup_.headers.size());
    list_ = new QTableWidget(0, columns);
    list_->setObjectName(setup_.listName);
    list_->setHorizontalHeaderLabels(setup_.headers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(false);
    // stretchColumns are indexes among the headers; all other columns keep their own width.
    for (int col : setup_.stretchColumns)
        list_->horizontalHeader()->setSectionResizeMode(col, QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(setup_.filterLabel));
    layout->addWidget(filter_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(Twips::toPixels(setup_.sizeInTwips.width()), Twips::toPixels(setup_.sizeInTwips.height()));

    on(filter_, &QLineEdit::textEdited, this, &LookupListDialog::search);
    on(filter_, &QLineEdit::returnPressed, this, &LookupListDialog::choose);
    on(list_, &QTableWidget::cellDoubleClicked, this, &LookupListDialog::choose);
    on(buttons, &QDialogButtonBox::accepted, this, &LookupListDialog::choose);
    on(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first search uses the filter given by the caller.
    guarded([this] { search(); });
}

void LookupListDialog::search()
{
    const QString text = filter_->text().trimmed();
    // The filter is data: a quote or a wildcard in it matches itself.
    QVariantList values;
    // Every '?' in the statement gets the same trimmed filter. For a statement with five '?'
    // marks, such as one matching a code or a name prefix, five copies of the text are bound.
    for (qsizetype i = setup_.statement.count(QLatin1Char('?')); i > 0; --i)
        values.append(text);
    Recordset rs = db_.open(sql(setup_.statement, values));
    // Clearing the row count drops the previous results before the new rows are inserted from 0.
    list_->setRowCount(0);
    for (int row = 0; !rs.eof(); rs.moveNext(), ++row) {
        list_->insertRow(row);
        for (int col = 0; col < list_->columnCount(); ++col)
            list_->setItem(row, col, new QTableWidgetItem(rs.text(col)));
    }
    list_->resizeColumnToContents(0);
    // Selecting the first match lets Enter or OK take it without a click.
    if (list_->rowCount() > 0)
        list_->selectRow(0);
}

void LookupListDialog::choose()
{
    const int row = list_->currentRow();
    // With no current row, as after a search that found nothing, choosing does nothing and the
    // dialog stays open.
    if (row < 0 || row >= list_->rowCount())
        return;
    // Emptied first, so chosen_ holds only the row of this choice, one string per column in header
    // order.
    chosen_.clear();
    for (int col = 0; col < list_->columnCount(); ++col)
        chosen_.append(list_->item(row, col)->text());
    accept();
}
