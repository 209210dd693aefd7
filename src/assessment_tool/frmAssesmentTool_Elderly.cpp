// The tool's elderly pages (tab "Other Info (Elderly)"): the menu, the page
// changes that save the page left, each page's save and the load of all
// sixteen. The pages themselves are built from ElderlyPages.
#include "frmAssesmentTool.h"

#include "AdmissionRow.h"
#include "ElderlyPages.h"
#include "ElderlyTextColumns.h"
#include "PackedAnswers.h"

#include "platform/db/Connection.h"
#include "platform/ui/Twips.h"
#include "shell/Globals.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>

namespace {

// Menu labels are painted white, except the chosen page's label, which gets the pale yellow.
const QColor kMenuWhite(255, 255, 255);
const QColor kMenuChosen(255, 255, 192);

// Only the Window colour changes; the rest of the label's palette is kept.
void paintLabel(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
}

} // namespace

QWidget* frmAssesmentTool::buildElderlyTab()
{
    // Without questions only the bare pages are built now; ElderlyRoot builds and connects the
    // questions the first time a save, pack or show needs them.
    const bool questions = ModeShows(TabElderly);
    QWidget* tab = ElderlyPages::build(questions ? ElderlyPages::WithQuestions : ElderlyPages::RoomOnly);
    // A fresh page P holds no statement: none of an earlier opening may reach
    // this opening's save.
    strElderAssesmentText.clear();
    // A fresh QTabWidget shows page 0, so the handler below starts from the right "page left".
    elderTabShown_ = 0;

    for (int k = 0; k < ElderlyPages::PageCount; ++k) {
        auto* label = tab->findChild<QLabel*>(indexedName(QStringLiteral("lblATElderMenu"), k));
        onEvent<QMouseEvent>(label, QEvent::MouseButtonDblClick, [this, k] { lblATElderMenu_DblClick(k); });
    }
    auto* pages = tab->findChild<QTabWidget*>(QStringLiteral("tabATElder"));
    // currentChanged gives only the new index, so the previous one is kept in elderTabShown_ and
    // saved. For example, going from page 2 to page 5 saves page 2 as section 3.
    on(pages, &QTabWidget::currentChanged, [this](int shown) {
        const int left = elderTabShown_;
        elderTabShown_ = shown;
        tabATElder_Click(left);
    });
    // Stays false for a room-only tab until ElderlyRoot has built the questions.
    elderlyPagesBuilt_ = false;
    if (questions)
        connectElderlyQuestions(tab);
    return tab;
}

void frmAssesmentTool::connectElderlyQuestions(QWidget* tab)
{
    elderlyPagesBuilt_ = true;
    ElderlyTextColumns::limitBoxes(tab);
    for (int n = 1; n <= ElderlyPages::PageCount; ++n) {
        auto* save = tab->findChild<QPushButton*>(indexedName(QStringLiteral("cmSaveText"), n));
        on(save, &QPushButton::clicked, [this, n] { cmSaveText_Click(n); });
    }
    // Only frames 0 to 4 are tried, and a frame with no scroll bar name is skipped.
    for (int frame = 0; frame <= 4; ++frame) {
        const QString bar = ElderlyPages::scrollBarOf(frame);
        if (bar.isEmpty())
            continue;
        on(tab->findChild<QScrollBar*>(bar), &QScrollBar::valueChanged,
           [this, frame](int value) { vscrATElder_Change(frame, value); });
    }
}

// Returns the whole window rather than the tab, so pack and show search every control by name.
QWidget* frmAssesmentTool::ElderlyRoot()
{
    if (!elderlyPagesBuilt_) {
        QWidget* tab = control<QTabWidget>(QStringLiteral("tabATMainTab"))->widget(TabElderly);
        ElderlyPages::buildQuestions(tab);
        connectElderlyQuestions(tab);
    }
    return window();
}

// Every label is whitened first, so only one label ever shows as chosen.
void frmAssesmentTool::lblATElderMenu_DblClick(int index)
{
    for (int k = 0; k < ElderlyPages::PageCount; ++k)
        paintLabel(control<QLabel>(QStringLiteral("lblATElderMenu"), k), kMenuWhite);
    // The page left is saved here, before the label shows the new one.
    control<QTabWidget>(QStringLiteral("tabATElder"))->setCurrentIndex(index);
    paintLabel(control<QLabel>(QStringLiteral("lblATElderMenu"), index), kMenuChosen);
}

void frmAssesmentTool::tabATElder_Click(int tabLeft)
{
    // Set before the mode check, so the save a page change triggers shows no success message;
    // cmSaveText_Click's Reset clears the flag again.
    blnNoSaveMessage = true;
    if (varMode != QLatin1String("C"))
        return;
    // Tab indexes count from 0 and sections from 1.
    cmSaveText_Click(tabLeft + 1);
}

void frmAssesmentTool::cmSaveText_Click(int n)
{
    // Reset clears the flag on every way out of this method, including the early returns.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{blnNoSaveMessage};
    if (!StayToSaveUnder(blnNoSaveMessage))
        return;
    // Nothing is written unless every box on page n fits its column.
    if (!ElderlyTextColumns::pageFits(ElderlyRoot(), n))
        return;
    {
        // Within the save-all this joins its transaction.
        Transaction transaction(db());
        SaveElderSection(n);
        transaction.commit();
    }
    if (!blnNoSaveMessage)
        MsgBox(QStringLiteral("Data successfully saved!"), Msg::Information);
}

void frmAssesmentTool::SaveElderSection(int n)
{
    // elderText_ is the buffer shared by pack and write here, and by read and show in
    // LoadElderSections.
    elderText_ = ElderlyPages::pack(ElderlyRoot(), n);
    UpsertElderText(n);
}

void frmAssesmentTool::UpsertElderText(int n)
{
    const AdmissionRow row{QStringLiteral("QEL..tbQELElder_AT_Data"), varHospnum, varIDNum, {}, {}};
    row.write(db(), {QStringLiteral("Text%1").arg(n)}, {PackedAnswers::backQuoted(elderText_)});
    // The statement page's text is also kept for the save-all to send.
    if (n == ElderlyPages::StatementPage)
        strElderAssesmentText = control<QPlainTextEdit>(QStringLiteral("rtfElderlyForm"))->toPlainText();
}

void frmAssesmentTool::LoadElderSections(const QString& hospNum, const QString& idNum)
{
    QStringList columns;
    for (int n = 1; n <= ElderlyPages::PageCount; ++n)
        columns << QStringLiteral("IsNull(Text%1, '') Text%1").arg(n);
    Recordset rs = db().open(sql(QStringLiteral("Select %1 from QEL..tbQELElder_AT_Data where HospNum = ? and IdNum = ?")
                                     .arg(columns.join(QStringLiteral(", "))),
                                 {hospNum, idNum}));
    // The statement the save-all sends is this admission's, or none.
    strElderAssesmentText.clear();
    // With no row, every page keeps what it was built with.
    if (rs.eof())
        return;
    for (int n = 1; n <= ElderlyPages::PageCount; ++n) {
        const QString stored = rs.text(QStringLiteral("Text%1").arg(n));
        if (stored.isEmpty())
            continue;
        elderText_ = stored;
        ShowElderSection(n);
    }
    // Read from Text16 even when that column was empty.
    strElderAssesmentText = rs.text(QStringLiteral("Text16"));
}

void frmAssesmentTool::ShowElderSection(int n)
{
    ElderlyPages::show(ElderlyRoot(), n, elderText_);
}

void frmAssesmentTool::vscrATElder_Change(int frame, int value)
{
    QWidget* content = control<QWidget>(QStringLiteral("fraCont"), frame);
    // The scroll value is in twips; the content moves up by that much, turned into pixels.
    content->move(0, -Twips::toPixels(value));
}
