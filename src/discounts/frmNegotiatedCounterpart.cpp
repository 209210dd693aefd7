/*
 * Shows a read-only window with the patient header copied from the open assessment-and-referral
 * window and a grid of that patient's existing fund allocations. setupUi builds the named boxes
 * and the sponsor grid. Form_Load copies text from the record window's boxes only if that window
 * is already loaded; otherwise every field is empty and the allocation query runs with an empty
 * hospital number.
 */
#include "frmNegotiatedCounterpart.h"

#include "classification/frmARR.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"

#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void frmNegotiatedCounterpart::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Fund Allocation Entry"));
    // A viewer: Escape closes it.
    setEscapeCloses(true);
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);

    auto* title = new QLabel(QStringLiteral("Priority Dev't Assistance Fund Allocation"));
    QFont f = title->font();
    f.setPointSize(14);
    f.setBold(true);
    title->setFont(f);
    auto* txtQELNumber = named<QLineEdit>(QStringLiteral("txtQELNumber"));
    txtQELNumber->setReadOnly(true);
    auto* band = new QHBoxLayout;
    band->addWidget(title, 1);
    band->addWidget(txtQELNumber);

    auto* info = new QGroupBox(QStringLiteral("Patient Information"));
    auto* form = new QFormLayout(info);
    for (const auto& [name, label] : {std::pair{"txtName", "Patient's Name  :"},
                                      std::pair{"txtHospNum", "Hospital Num.    :"},
                                      std::pair{"txtIDNum", "Admission Num. :"}}) {
        auto* box = named<QLineEdit>(QLatin1String(name));
        box->setReadOnly(true);
        form->addRow(QLatin1String(label), box);
    }

    auto* details = new QGroupBox(QStringLiteral("Transaction Details"));
    auto* grid = named<FlexGrid>(QStringLiteral("flgSponsorList"));
    // The fixed first column is given width 0 in Form_Load.
    grid->setFixedCols(1);
    auto* dl = new QVBoxLayout(details);
    dl->addWidget(grid);

    // Its Close does nothing: the window closes by its close box.
    auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(window);
    layout->addLayout(band);
    layout->addWidget(info);
    layout->addWidget(details, 1);
    layout->addLayout(buttons);
    // Wider when the sponsors' columns need it (FlexGrid).
    window->resize(900, 420);
}

void frmNegotiatedCounterpart::Form_Load()
{
    auto* record = forms().get<frmARR>();
    // The record window is open underneath; never load it from here.
    auto text = [&](const char* name) {
        // When the record window is not loaded, each read gives an empty string, so the name box
        // shows just ",".
        return record->isLoaded() ? record->control<QLineEdit>(QLatin1String(name))->text() : QString();
    };
    const QString hospNum = text("txtHospNum");
    control<QLineEdit>(QStringLiteral("txtHospNum"))->setText(hospNum);
    control<QLineEdit>(QStringLiteral("txtIDNum"))->setText(text("txtIdNum"));
    // The name is built as first name, a comma, then last name, with no space.
    control<QLineEdit>(QStringLiteral("txtName"))->setText(text("txtFirstName") + QLatin1Char(',') + text("txtLastName"));
    control<QLineEdit>(QStringLiteral("txtQELNumber"))->setText(text("txtQELNum"));

    // The allocations are loaded by the hospital number read above, with 1 as the second argument.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_Pars_Load_Existing_CDF_Allocation"), {hospNum, 1}));
    auto* grid = control<FlexGrid>(QStringLiteral("flgSponsorList"));
    grid->setFormatString(QStringLiteral(" |Sponsor|Account No.|Reference No.|Adm. Num.|Allocated Fund|Utilized Fund|"
                                         "Balance|Date Allocated|Validity|Allocated By|Status"));
    // Column 0 is hidden (width 0), Sponsor is 2800, and columns 2–11 are 1500 each: twelve widths
    // for the twelve headings.
    QList<int> widths{0, 2800};
    for (int c = 2; c <= 11; ++c)
        widths.append(1500);
    grid->setColWidths(widths);
    // With no rows the grid shows only its headings.
    if (!rs.eof())
        grid->bind(rs);
}
