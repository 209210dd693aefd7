// The child and adolescent pages of the assessment tool: the five pages built
// from the questionnaire, their grids with the in-cell editor, and their saves
// and loads.
#include "frmAssesmentTool.h"

#include "ChildQuestionnaire.h"

#include "platform/db/Connection.h"
#include "platform/db/Workstation.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/Twips.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ChildQuestionnaire;

namespace {

const QString kPageTable = QStringLiteral("QEL..tbQELChild_AT_CSData_Tab");
// Page I's dates follow its 27 text columns.
constexpr int kFirstDateColumn = 27;
// Characters of a question that still leave room for its answers on its line.
constexpr int kLongQuestion = 110;
// Width of a page at design, twips: its widest grid and the scroll bar.
constexpr int kPageDesignWidth = 15100;

QString gridName(int grid)
{
    return Form::indexedName(QStringLiteral("mshATChild"), grid);
}

QLabel* questionLabel(const char* text, const QString& objectName = QString())
{
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setWordWrap(false);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// Headings stand bold, hints italic.
QLabel* styled(QLabel* label, void (QFont::*style)(bool))
{
    QFont font = label->font();
    (font.*style)(true);
    label->setFont(font);
    return label;
}

// Single quotes of the typed answers go in as back quotes.
QString backQuoted(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString answerText(const QWidget* box)
{
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(box))
        return memo->toPlainText();
    return static_cast<const QLineEdit*>(box)->text();
}

void setAnswerText(QWidget* box, const QString& text)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        memo->setPlainText(text);
    else
        static_cast<QLineEdit*>(box)->setText(text);
}

// One "|" before every value: "|a|b|c".
QString packed(const QStringList& values)
{
    QString text;
    for (const QString& v : values)
        text += QLatin1Char('|') + v;
    return text;
}

// The values of a packed text, value i at index i; a text cut short gives fewer.
QStringList unpacked(const QString& text)
{
    QStringList parts = text.split(QLatin1Char('|'));
    parts.removeFirst();
    return parts;
}

// A page's content: its size hint stands for the layout's, which would lay
// every question of the page out to give it.
class FixedHintWidget : public QWidget {
public:
    explicit FixedHintWidget(QSize hint) : hint_(hint) {}
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

} // namespace

// ---- the pages ------------------------------------------------------------------

QWidget* frmAssesmentTool::buildChildTab()
{
    auto* child = named<QTabWidget>(QStringLiteral("TabATChild"));
    // Keeps the last scroll position; nothing reads it.
    auto* scrollValue = named<QLineEdit>(QStringLiteral("txtVSCValue"), child);
    scrollValue->setVisible(false);
    // The page frames stand in every mode; their questions only where the tab shows.
    for (int k = 0; k < kPages; ++k) {
        auto* pageFrame = new QFrame;
        pageFrame->setObjectName(indexedName(QStringLiteral("fraATChild"), k));
        child->addTab(pageFrame, QLatin1String(page(k).tab));
    }
    childPagesBuilt_ = false;
    if (ModeShows(TabChild))
        buildChildPages(child);
    childPageShown_ = 0;
    // The tab control tells the page now shown; the save wants the one left.
    on(child, &QTabWidget::currentChanged, [this](int now) {
        const int left = childPageShown_;
        childPageShown_ = now;
        if (left != now)
            TabATChild_Click(left);
    });
    return child;
}

void frmAssesmentTool::buildChildPages(QTabWidget* child)
{
    childPagesBuilt_ = true;
    auto* scrollValue = child->findChild<QLineEdit*>(QStringLiteral("txtVSCValue"));
    for (int k = 0; k < kPages; ++k) {
        const Page& p = page(k);
        auto* pageFrame = child->widget(k);
        // Put into its scroll area empty and with its design size as its size
        // hint, the page is laid out only when it is shown, not as it is built.
        auto* content = new FixedHintWidget(QSize(Twips::toPixels(kPageDesignWidth), Twips::toPixels(p.frameHeight)));
        content->setObjectName(QLatin1String(p.frame));
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setWidget(content);
        fillChildPage(k, content);
        auto* bar = named<QScrollBar>(QLatin1String(p.scrollBar), Qt::Vertical);
        scroll->setVerticalScrollBar(bar);
        bar->setSingleStep(Twips::toPixels(500));
        bar->setPageStep(Twips::toPixels(2000));
        on(bar, &QScrollBar::valueChanged, [scrollValue](int value) { scrollValue->setText(QString::number(value)); });
        auto* frameLayout = new QVBoxLayout(pageFrame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        frameLayout->addWidget(scroll, 1);
        auto* save = named<QPushButton>(indexedName(QStringLiteral("cmdSaveChild"), k), QStringLiteral("Save"));
        save->setFixedSize(Twips::toPixels(975), Twips::toPixels(735));
        frameLayout->addWidget(save, 0, Qt::AlignRight);
        on(save, &QPushButton::clicked, [this, k] { SaveChildPage(k, false); });
    }
}

void frmAssesmentTool::ChildPagesReached()
{
    if (childPagesBuilt_)
        return;
    buildChildPages(control<QTabWidget>(QStringLiteral("TabATChild")));
    // As the opening would have left them, unanswered.
    LayoutChildGrids();
}

void frmAssesmentTool::fillChildPage(int k, QWidget* content)
{
    const Page& p = page(k);
    auto* layout = new QVBoxLayout(content);
    QVBoxLayout* section = nullptr;
    QHBoxLayout* line = nullptr;
    int sectionCount = 0;

    auto newLine = [&] {
        line = new QHBoxLayout;
        line->setSpacing(Twips::toPixels(90));
        section->addLayout(line);
    };
    auto finishLines = [&] {
        // Every line reads from the left; the rest of the line stays empty.
        if (!section)
            return;
        for (int i = 0; i < section->count(); ++i) {
            if (auto* l = qobject_cast<QHBoxLayout*>(section->itemAt(i)->layout()))
                l->addStretch(1);
        }
    };
    auto textBox = [&](int index, bool multiLine) -> QWidget* {
        const QString name = indexedName(textName(p), index);
        if (multiLine) {
            auto* memo = named<QPlainTextEdit>(name);
            memo->setTabChangesFocus(true);
            memo->setFixedHeight(Twips::toPixels(735));
            memo->setMinimumWidth(Twips::toPixels(7000));
            return memo;
        }
        auto* box = named<QLineEdit>(name);
        box->setMinimumWidth(Twips::toPixels(2000));
        return box;
    };

    for (const Item& item : p.items) {
        switch (item.kind) {
        case Kind::Section: {
            finishLines();
            if (sectionCount++ > 0) {
                auto* rule = new QFrame;
                rule->setFrameShape(QFrame::HLine);
                rule->setFrameShadow(QFrame::Sunken);
                layout->addWidget(rule);
            }
            auto* frame = new QFrame;
            frame->setObjectName(QStringLiteral("fraATChildSection%1_%2").arg(p.tabNumber).arg(sectionCount));
            section = new QVBoxLayout(frame);
            section->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(frame);
            newLine();
            if (*item.text)
                line->addWidget(styled(questionLabel(item.text), &QFont::setBold));
            break;
        }
        case Kind::Line:
            newLine();
            break;
        case Kind::Label: {
            newLine();
            auto* label = questionLabel(item.text);
            line->addWidget(label);
            // A long question takes the width of the page; its answers go below.
            if (qstrlen(item.text) > kLongQuestion) {
                label->setWordWrap(true);
                line->setStretchFactor(label, 20);
                newLine();
            }
            break;
        }
        case Kind::InlineLabel:
            line->addWidget(questionLabel(item.text));
            break;
        case Kind::Hint:
            line->addWidget(styled(questionLabel(item.text), &QFont::setItalic));
            break;
        case Kind::Combo:
        case Kind::HiddenCombo: {
            auto* box = named<LookupBox>(indexedName(comboName(p), item.index));
            box->addItems(splitList(item.list));
            box->setCurrentIndex(-1);
            // The bar separates the stored values: it cannot be part of one.
            box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), box));
            box->setMinimumWidth(Twips::toPixels(1500));
            box->setWidthFollowsEntries();
            if (*item.tip)
                box->setToolTip(QString::fromUtf8(item.tip));
            line->addWidget(box);
            if (item.kind == Kind::HiddenCombo)
                box->setVisible(false);
            break;
        }
        case Kind::Check:
            line->addWidget(named<QCheckBox>(indexedName(checkName(p), item.index), QString::fromUtf8(item.text)));
            break;
        case Kind::Text:
            line->addWidget(textBox(item.index, false));
            break;
        case Kind::Memo:
            line->addWidget(textBox(item.index, true), 1);
            break;
        case Kind::Date: {
            auto* picker = named<DatePicker>(indexedName(QStringLiteral("dtATChild"), item.index));
            picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            picker->setCalendarPopup(true);
            // A new assessment may leave a date out; a stored page ticks it.
            picker->setShowCheckBox(true);
            line->addWidget(picker);
            break;
        }
        case Kind::GapLabel: {
            // The two boxes stand in the blanks of the caption.
            auto* label = questionLabel(item.text);
            const QString text = label->text();
            const QFontMetrics metrics(label->font());
            label->setMinimumWidth(metrics.horizontalAdvance(text) + 4);
            const int firstGap = static_cast<int>(text.indexOf(QStringLiteral("  ")));
            const int secondGap = static_cast<int>(text.indexOf(QStringLiteral("  "), text.indexOf(QStringLiteral("age to"))));
            for (const auto& [index, gap] : {std::pair{item.index, firstGap}, std::pair{item.second, secondGap}}) {
                int end = gap;
                while (end < text.size() && text.at(end) == QLatin1Char(' '))
                    ++end;
                auto* box = named<QLineEdit>(indexedName(textName(p), index), label);
                const int left = metrics.horizontalAdvance(text.left(gap + 1));
                const int width = metrics.horizontalAdvance(text.mid(gap + 1, end - gap - 2));
                box->setGeometry(left, 0, qMax(width, Twips::toPixels(400)), metrics.height() + 4);
            }
            label->setMinimumHeight(metrics.height() + 6);
            line->addWidget(label);
            break;
        }
        case Kind::Grid: {
            QWidget* frame = buildChildGridFrame(item.index);
            const auto* grid = frame->findChild<FlexGrid*>(gridName(item.index));
            auto* captions = new QHBoxLayout;
            captions->setSpacing(0);
            captions->setContentsMargins(grid->x() + grid->frameWidth(), 0, 0, 0);
            const QList<int> widths = gridWidths(item.index);
            const QStringList titles = splitList(item.list);
            if (item.index == 4) {
                // Above the row labels "Self" and "Others".
                auto* family = questionLabel("Family History", QStringLiteral("lblATChildFamilyHistory"));
                family->setFixedWidth(grid->x());
                family->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
                captions->setContentsMargins(0, 0, 0, 0);
                captions->addWidget(family);
            }
            for (int c = 0; c < titles.size(); ++c) {
                auto* title = questionLabel(titles[c].toUtf8().constData());
                title->setWordWrap(true);
                title->setFixedWidth(ColumnWidths::fromTwips(grid, widths[c]));
                title->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
                captions->addWidget(title);
            }
            captions->addStretch(1);
            section->addLayout(captions);
            newLine();
            line->addWidget(frame);
            break;
        }
        }
    }
    finishLines();
    layout->addStretch(1);
}

QWidget* frmAssesmentTool::buildChildGridFrame(int g)
{
    auto* frame = new QWidget;
    frame->setObjectName(indexedName(QStringLiteral("fraATChildGrid"), g));
    const int left = g == 4 ? 1350 : 0;
    const int width = g == 4 ? 13500 : 14850;
    auto* grid = named<FlexGrid>(gridName(g), frame);
    // The rows fill the frame at rest.
    const int rowHeight = (Twips::toPixels(gridRestingHeight(g)) - 2 * grid->frameWidth()) / gridRows(g);
    grid->setColumnCount(kGridColumns);
    grid->horizontalHeader()->setVisible(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setAlternatingRowColors(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->setRows(gridRows(g) + 1);
    // Long answers keep the column's width.
    for (int c = 0; c < kGridColumns; ++c)
        grid->setColFreeText(c);
    // The grid is as wide as its columns at the font in use.
    const int gridWidth = ColumnWidths::fromTwips(grid, width) + 2 * grid->frameWidth();
    const int leftPx = left ? ColumnWidths::fromTwips(grid, left) : 0;
    grid->setGeometry(leftPx, 0, gridWidth, rowHeight * gridRows(g) + 2 * grid->frameWidth());

    if (g == 4) {
        const char* const rows[] = {"Self", "Others"};
        for (int r = 0; r < 2; ++r) {
            auto* fixed = named<QLineEdit>(indexedName(QStringLiteral("txtATChildMSHFlexFixed"), r), frame);
            fixed->setText(QLatin1String(rows[r]));
            fixed->setEnabled(false);
            fixed->setGeometry(0, grid->frameWidth() + r * rowHeight, leftPx, rowHeight);
        }
    }

    auto* editor = named<QPlainTextEdit>(indexedName(QStringLiteral("txtATChildMSHFlex"), g), frame);
    QPalette tip = editor->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    editor->setPalette(tip);
    // The save sends each cell as a varchar(8000); limited before the editor
    // writes into the cell, so a refused paste never reaches it.
    limitText(editor, 8000);
    auto* editors = new FlexGridEditors(grid, grid);
    editors->setObjectName(QStringLiteral("childGridEditors"));
    editors->addTextBox(editor, FlexGridEditors::Options().tall(5).commitOnLeave());
    on(grid, &QTableWidget::cellClicked, [this, g] { mshATChild_Click(g); });
    on(editors, &FlexGridEditors::focusLost, [this, g] { txtATChildMSHFlex_LostFocus(g); });
    on(editors, &FlexGridEditors::keyPressed, [this, g](QWidget*, int key, bool&) {
        // Escape closes the editor as leaving it does; Enter stays a line break.
        if (key == Qt::Key_Escape)
            txtATChildMSHFlex_LostFocus(g);
    });

    frame->setFixedSize(leftPx + gridWidth, Twips::toPixels(gridDesignHeight(g)));
    return frame;
}

void frmAssesmentTool::LayoutChildGrids()
{
    if (!childPagesBuilt_)
        return;
    for (int g = 0; g < kGrids; ++g) {
        FlexGrid* grid = control<FlexGrid>(gridName(g));
        grid->clearContents();
        grid->setColWidths(gridWidths(g));
    }
}

// ---- grid cell editor -----------------------------------------------------------

void frmAssesmentTool::mshATChild_Click(int g)
{
    auto* grid = control<FlexGrid>(gridName(g));
    auto* editors = grid->findChild<FlexGridEditors*>(QStringLiteral("childGridEditors"));
    QWidget* editor = editors->place();
    if (!editor)
        return;
    // The frame grows to show the whole editor.
    auto* frame = control<QWidget>(QStringLiteral("fraATChildGrid"), g);
    frame->setFixedHeight(editor->y() + editor->height() + Twips::toPixels(10));
}

void frmAssesmentTool::txtATChildMSHFlex_LostFocus(int g)
{
    auto* grid = control<FlexGrid>(gridName(g));
    grid->findChild<FlexGridEditors*>(QStringLiteral("childGridEditors"))->hideEditors();
    control<QWidget>(QStringLiteral("fraATChildGrid"), g)->setFixedHeight(Twips::toPixels(gridRestingHeight(g)));
}

// ---- saves ----------------------------------------------------------------------

void frmAssesmentTool::SaveChildPage(int index, bool suppress)
{
    if (index < 0 || index >= kPages)
        return;
    ChildPagesReached();
    // The save of the page left on turning the page stays silent; Save says why.
    if (!StayToSaveUnder(suppress))
        return;
    {
        // The page and its grids stand or fall together.
        Transaction transaction(db());
        SaveChildTab(index);
        SaveChildGrids();
        transaction.commit();
    }
    if (!suppress)
        MsgBox(QStringLiteral("Data successfully saved!"), Msg::Information);
}

QString frmAssesmentTool::ChildPageCombos(int index)
{
    const Page& p = page(index);
    QStringList values;
    for (int i = 0; i < p.combos; ++i)
        values << control<QComboBox>(comboName(p), i)->currentText();
    return packed(values);
}

QString frmAssesmentTool::ChildPageChecks(int index)
{
    const Page& p = page(index);
    QStringList values;
    for (int i = 0; i < p.checks; ++i)
    {
        const Qt::CheckState state = control<QCheckBox>(checkName(p), i)->checkState();
        values << QString::number(state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0);
    }
    return packed(values);
}

QString frmAssesmentTool::ChildDateText(int picker)
{
    auto* date = control<DatePicker>(QStringLiteral("dtATChild"), picker);
    // Without its check box the picker's date is not an answer.
    if (!date->showCheckBox() || date->value().isNull())
        return QString();
    return Workstation::current().shortDate(date->value());
}

void frmAssesmentTool::SaveChildTab(int index)
{
    const Page& p = page(index);
    const bool packs = p.combos > 0 || p.checks > 0;
    QStringList columns = {QStringLiteral("Hospnum"), QStringLiteral("IdNum"), QStringLiteral("TabNumber")};
    QVariantList values = {varHospnum, varIDNum, p.tabNumber};
    if (packs) {
        columns << QStringLiteral("cmbATChildTab") << QStringLiteral("chkATChildTab");
        values << ChildPageCombos(index) << ChildPageChecks(index);
    }
    for (int n = 0; n < p.texts; ++n) {
        columns << QStringLiteral("txtATChildAns%1").arg(n);
        values << backQuoted(answerText(control<QWidget>(textName(p), n)));
    }
    if (index == 0) {
        for (int d = 0; d < kDates; ++d) {
            columns << QStringLiteral("txtATChildAns%1").arg(kFirstDateColumn + d);
            values << ChildDateText(d);
        }
    }
    QStringList markers;
    for (qsizetype i = 0; i < values.size(); ++i)
        markers << QStringLiteral("?");

    Connection& connection = db();
    connection.execute(sql(QStringLiteral("Delete from %1 Where HospNum = ? and IdNum = ? and TabNumber = ?").arg(kPageTable),
                           {varHospnum, varIDNum, p.tabNumber}));
    connection.execute(sql(QStringLiteral("Insert into %1 (%2) values (%3)")
                               .arg(kPageTable, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
                           values));
}

void frmAssesmentTool::SaveChildGrids()
{
    Connection& connection = db();
    for (int g = 0; g < kGrids; ++g) {
        FlexGrid* grid = control<FlexGrid>(gridName(g));
        for (int r = 0; r < gridRows(g); ++r) {
            QVariantList values = {varHospnum, varIDNum, QString::number(g), gridRowTag(g, r)};
            for (int c = 0; c < kGridColumns; ++c)
                values << grid->textMatrix(r + 1, c);
            connection.execute(call(QStringLiteral("QEL..sp_QEL_Saveto_Child_AT_CSData_Grid"), values));
        }
    }
}

// ---- loads ----------------------------------------------------------------------

void frmAssesmentTool::LoadChildData(const QString& hospNum, const QString& idNum)
{
    ChildPagesReached();
    LoadChildGrids(hospNum, idNum);
    LoadChildTabs();
}

void frmAssesmentTool::LoadChildGrids(const QString& hospNum, const QString& idNum)
{
    for (int g = 0; g < kGrids; ++g) {
        Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_Child_Get_CSTableData"), {hospNum, idNum, g, QString()}));
        if (rs.recordCount() == 0)
            continue;
        // The grid takes what is stored and keeps its own number of rows.
        FlexGrid* grid = control<FlexGrid>(gridName(g));
        grid->clearContents();
        const int rows = qMin(rs.recordCount(), gridRows(g));
        const int fields = qMin(rs.fieldCount(), kGridColumns);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < fields; ++c)
                grid->setTextMatrix(r + 1, c, rs.textAt(r, c));
        }
    }
}

void frmAssesmentTool::LoadChildTabs()
{
    for (int k = 0; k < kPages; ++k)
        LoadChildTab(k, varHospnum, varIDNum);
}

void frmAssesmentTool::LoadChildTab(int index, const QString& hospNum, const QString& idNum)
{
    const Page& p = page(index);
    // One read of the page's row serves every box of the page.
    Recordset rs = db().open(sql(QStringLiteral("Select * from %1 where HospNum = ? and IdNum = ? and TabNumber = ?").arg(kPageTable),
                                 {hospNum, idNum, QString::number(p.tabNumber)}));
    if (rs.eof())
        return;
    if (p.combos > 0 || p.checks > 0) {
        // A text cut short fills what it holds; the other boxes keep theirs.
        const QStringList combos = unpacked(rs.text(QStringLiteral("cmbATChildTab")));
        for (int i = 0; i < p.combos && i < combos.size(); ++i)
            control<QComboBox>(comboName(p), i)->setEditText(combos[i]);
        const QStringList checks = unpacked(rs.text(QStringLiteral("chkATChildTab")));
        for (int i = 0; i < p.checks && i < checks.size(); ++i) {
            const int v = checks[i].toInt();
            control<QCheckBox>(checkName(p), i)->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        }
    }
    for (int n = 0; n < p.texts; ++n)
        setAnswerText(control<QWidget>(textName(p), n), rs.text(QStringLiteral("txtATChildAns%1").arg(n)));
    if (index == 0) {
        for (int d = 0; d < kDates; ++d) {
            auto* picker = control<DatePicker>(QStringLiteral("dtATChild"), d);
            picker->setShowCheckBox(true);
            const QString stored = rs.text(QStringLiteral("txtATChildAns%1").arg(kFirstDateColumn + d));
            // A stored row with an empty date brings today's date back, ticked.
            QDate date = stored.isEmpty() ? QDate() : Workstation::current().parseDateTime(stored).date();
            if (!date.isValid())
                date = QDate::currentDate();
            picker->setValue(date);
        }
    }
}

// ---- page switch ----------------------------------------------------------------

void frmAssesmentTool::TabATChild_Click(int pageLeft)
{
    // The page left is written without a word; the grids come back as stored.
    SaveChildPage(pageLeft, true);
    LoadChildGrids(varHospnum, varIDNum);
}
