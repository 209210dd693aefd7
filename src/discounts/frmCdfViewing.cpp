/*
 * Shows four sponsor-fund amounts, read-only, in a small fixed-size tool window. setupUi builds
 * the boxes under the names that Form_Load later looks up and fills from the public amount fields,
 * so those fields must be set before the window loads.
 */
#include "frmCdfViewing.h"

#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

QString frmCdfViewing::formatAmount(Currency amount)
{
    // A negative amount is formatted as its absolute value and wrapped, e.g. -1500 is formatted as
    // 1500 and shown in parentheses.
    if (amount < Currency())
        return QLatin1Char('(') + Workstation::current().formatAmount(-amount) + QLatin1Char(')');
    return Workstation::current().formatAmount(amount);
}

void frmCdfViewing::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("CDF"));
    // A fixed tool window: no minimise or maximise button, no task-bar entry.
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);

    auto* heading = new QLabel(QStringLiteral("CDF Details"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);

    auto* boxes = new QGridLayout;
    // Each row pairs an object name with its caption; the names must match the control lookups in
    // Form_Load or those lookups find no box.
    const struct {
        const char* name;
        const char* label;
    } rows[] = {
        {"txtHospBill", "Hospital Bill :"},
        {"txtTotalCDF", "Total CDF :"},
        {"txtCDFBalance", "CDF Balance :"},
        {"txtNetHospBill", "Net Hosp. Bill After CDF :"},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* box = named<QLineEdit>(QString::fromLatin1(r.name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setMinimumWidth(twips(1800));
        boxes->addWidget(new QLabel(QString::fromLatin1(r.label)), row, 0, Qt::AlignRight);
        boxes->addWidget(box, row, 1);
        ++row;
    }

    auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    layout->addLayout(boxes);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    // SetFixedSize pins the window to its layout's size hint, which the centering below also uses.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Centres the window on the available area of its screen; without a screen it stays where the
    // platform puts it.
    if (QScreen* screen = window->screen()) {
        QRect box(QPoint(), window->sizeHint());
        box.moveCenter(screen->availableGeometry().center());
        window->move(box.topLeft());
    }

    on(cmdClose, &QPushButton::clicked, this, &frmCdfViewing::cmdClose_Click);
    // The form's cancel action goes through the Close button, so it unloads the form just as Close
    // does.
    setCancelButton(cmdClose);
}

void frmCdfViewing::Form_Load()
{
    control<QLineEdit>(QStringLiteral("txtHospBill"))->setText(formatAmount(HospBill));
    control<QLineEdit>(QStringLiteral("txtTotalCDF"))->setText(formatAmount(TotalCDF));
    control<QLineEdit>(QStringLiteral("txtCDFBalance"))->setText(formatAmount(CDFBalance));
    control<QLineEdit>(QStringLiteral("txtNetHospBill"))->setText(formatAmount(NetHospBill));
}
