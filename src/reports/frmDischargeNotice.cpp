/*
 * Lists the discharge notices and runs the rounds between this inbox and the clearing window.
 * Form_Load fills one row per notice from the server, with a "clear" or "open" icon taken from its
 * ClearDate. Select, a double-click or Enter keeps the highlighted row's admission number in
 * IDNUM_, sets Valid_ and closes the window, and frmClearPatient reads that number back through
 * the inbox. Close empties both. ShowDischargeNotice alternates the two modal windows until one of
 * them ends without asking for the other.
 */
#include "frmDischargeNotice.h"

#include "frmClearPatient.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/ReportListView.h"
#include "platform/ui/Twips.h"
#include "shell/Globals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QIcon statusIcon(const QColor& fill, bool tick)
{
    // A 16×16 transparent pixmap holds a filled circle with a darker outline. It carries a white
    // tick for cleared notices and a white bar for open ones.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (tick)
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
    else
        p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
    return QIcon(pixmap);
}

} // namespace

QHash<QString, QIcon> frmDischargeNotice::statusImages()
{
    // The keys "clear" and "open" are the names that setRowIcon and smallImage use in Form_Load.
    return {{QStringLiteral("clear"), statusIcon(QColor(0x2e, 0x8b, 0x57), true)},
            {QStringLiteral("open"), statusIcon(QColor(0xd9, 0x82, 0x1e), false)}};
}

ReportListView* frmDischargeNotice::lvwRequest() { return control<ReportListView>(QStringLiteral("lvwRequest")); }

void frmDischargeNotice::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Discharge Notice"));
    auto* list = named<ReportListView>(QStringLiteral("lvwRequest"));
    list->setSmallImages(statusImages());

    auto* legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("Legend:")));
    auto* imgCleared = named<QLabel>(QStringLiteral("imgCleared"));
    auto* imgNotCleared = named<QLabel>(QStringLiteral("imgNotCleared"));
    legend->addWidget(imgCleared);
    legend->addWidget(new QLabel(QStringLiteral("Cleared")));
    legend->addSpacing(16);
    legend->addWidget(imgNotCleared);
    legend->addWidget(new QLabel(QStringLiteral("Not Cleared")));
    legend->addStretch();

    auto* cmdSelect = named<QPushButton>(QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
    auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    legend->addWidget(cmdSelect);
    legend->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(list, 1);
    layout->addLayout(legend);

    on(cmdSelect, &QPushButton::clicked, this, &frmDischargeNotice::cmdSelect_Click);
    on(cmdClose, &QPushButton::clicked, this, &frmDischargeNotice::cmdClose_Click);
    on(list, &ReportListView::rowDoubleClicked, this, &frmDischargeNotice::cmdSelect_Click);
    // Enter on a highlighted notice opens it, as a click on Select does.
    setDefaultButton(cmdSelect);
    setCancelButton(cmdClose);
    window->resize(Twips::toPixels(12600), Twips::toPixels(5600));
}

void frmDischargeNotice::Form_Load()
{
    // These are reset on each load, so an inbox closed by its close box reports no selection.
    IDNUM_.clear();
    Valid_ = false;
    ReportListView* list = lvwRequest();
    {
        BusyCursor busy;
        Recordset rs = gCurrentUser->SQLCONNECTION().open(call(QStringLiteral("QEL..sp_QEL_LoadDischargeNotice")));
        list->clearColumns();
        list->addColumn(QStringLiteral("Patient"), ColumnWidths::fromTwips(list, 3000));
        list->addColumn(QStringLiteral("Room"));
        list->addColumn(QStringLiteral("Adm. #"));
        list->addColumn(QStringLiteral("Discharge Nurse"));
        list->addColumn(QStringLiteral("Notice Time"), ColumnWidths::fromTwips(list, 2100));
        list->clear();
        // The rows and their cleared flags are collected side by side at the same index. The icons
        // are set after appendRows because the rows must exist by then, and clear() above makes
        // index r row r.
        std::vector<QStringList> rows;
        std::vector<bool> cleared;
        rows.reserve(static_cast<size_t>(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext()) {
            rows.push_back({rs.text(QStringLiteral("PatientName")), rs.text(QStringLiteral("RoomID")),
                            rs.text(QStringLiteral("IDNUM")), rs.text(QStringLiteral("DischargeNurse")),
                            rs.text(QStringLiteral("NoticeDate"))});
            cleared.push_back(!rs.isNull(QStringLiteral("ClearDate")));
        }
        list->appendRows(std::move(rows));
        for (size_t r = 0; r < cleared.size(); ++r)
            list->setRowIcon(static_cast<int>(r), cleared[r] ? QStringLiteral("clear") : QStringLiteral("open"));
        list->fitColumnWhole(0);
    }
    // The legend shows the same images the rows use.
    control<QLabel>(QStringLiteral("imgCleared"))->setPixmap(list->smallImage(QStringLiteral("clear")).pixmap(16, 16));
    control<QLabel>(QStringLiteral("imgNotCleared"))->setPixmap(list->smallImage(QStringLiteral("open")).pixmap(16, 16));
}

void frmDischargeNotice::cmdSelect_Click()
{
    const int row = lvwRequest()->selectedRow();
    // With no highlighted row, Select does nothing and the inbox stays open.
    if (row < 0)
        return;
    // Column 2 is "Adm. #", the admission number the clearing window loads.
    IDNUM_ = lvwRequest()->text(row, 2);
    Valid_ = true;
    unload();
}

void frmDischargeNotice::cmdClose_Click()
{
    IDNUM_.clear();
    Valid_ = false;
    unload();
}

void ShowDischargeNotice()
{
    auto* inbox = forms().get<frmDischargeNotice>();
    auto* clearing = forms().get<frmClearPatient>();
    // One window at a time, in turn, without nesting a modal loop per round.
    for (;;) {
        inbox->showModal();
        // The loop ends when the inbox closes without a selection, or is still loaded after its
        // modal run.
        if (!inbox->Valid() || inbox->isLoaded())
            return;
        clearing->showModal();
        // The inbox comes back only when Save or Ignore set backToInbox and the clearing window
        // unloaded. The close box leaves backToInbox false, because Form_Load reset it.
        if (!clearing->backToInbox() || clearing->isLoaded())
            return;
    }
}
