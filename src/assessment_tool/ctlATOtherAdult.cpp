/*
 * Builds and drives the adult findings panel: a menu column of five clickable legends and a Save
 * button beside a tab widget that holds four table-driven rating pages (A to D) and a findings
 * page (E). The page table gives each row its caption, check boxes, "others" box, note and first
 * rating combo, and buildPage turns one table entry into a scrollable grid. Every control is named
 * by a base name plus an index, so the accessors can find it again with findChild. The combo,
 * check and "others" accessors first call ratingsReached, which builds the rating pages into their
 * placeholder tabs on first use. Loading reads the admission's "others" texts and its packed check
 * and combo strings. Saving writes those columns and the two free texts inside one transaction.
 */
#include "ctlATOtherAdult.h"

#include "AdmissionRow.h"
#include "AdultTextColumns.h"
#include "PackedAnswers.h"
#include "frmAssesmentTool.h"

#include "platform/db/Connection.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Twips.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Selects the item list that a rating column shows; itemsOf maps each value to its fixed entries.
enum class List { Severity, Duration, Coping, Interaction };

// Each entry starts with its 1-based number, but the value stored is its 0-based list position:
// "3. Moderate" is saved as 2.
QStringList itemsOf(List list)
{
    switch (list) {
    case List::Severity:
        return {"1. No Problem", "2. Low", "3. Moderate", "4. High", "5. Very High", "6. Catastrophic"};
    case List::Duration:
        return {"1. less than two weeks", "2. two weeks - one month", "3. one month - six months",
                "4. six months - one year", "5. one year - five years", "6. Five years and more"};
    case List::Coping:
        return {"1. Outstanding", "2. Above Average", "3. Adequate", "4. Somewhat Inadequate", "5. Inadequate",
                "6. No Coping Skills"};
    case List::Interaction:
        return {"1. Power", "2. Ambivalence", "3. Reponsibility", "4. Dependency", "5. Isolation",
                "6. Victimization", "7. Loss", "8. Mixed"};
    }
    // Reached only by a value outside the four enumerators, which then gets an empty list.
    return {};
}

// The severity boxes of page A whose fifth item has always read this way.
bool lowerCaseVeryHigh(int combo)
{
    // Matches the severity boxes of page A's rows two to seven, whose first combos are 3, 6, 9,
    // 12, 15 and 18. Combo 9 passes all three tests. Combo 0 fails the lower bound, and page B's
    // first combo, 21, is past 18.
    return combo >= 3 && combo <= 18 && combo % 3 == 0;
}

// One check box of a line: index is the N of its "chkATA" name, and row and col place it within
// the line's own check grid, not within the page grid.
struct Check {
    int index;
    const char* caption;
    int row;
    int col;
};

// One row of a page: a caption or heading, its check boxes, its "others"
// box, a note, and its rating boxes (one per column of the page, from
// firstCombo on).
struct Line {
    const char* caption = nullptr;
    std::vector<Check> checks = {};
    const char* specCaption = nullptr;
    // N of the "txtATOtherAdultSpec" box; 0 means the line has no "others" box, so the boxes are
    // numbered from 1 to SpecCount.
    int spec = 0;
    const char* note = nullptr;
    // -1 means the line has no rating boxes; otherwise it gets combos firstCombo to firstCombo +
    // columns - 1, one per page column.
    int firstCombo = -1;
    bool heading = false;  // a section heading of its own
};

// One tab: its title, its menu legend, the index in its frame's "fraATOtherPart1" name, its rating
// columns, and its rows in order of display.
struct Page {
    const char* tab;
    const char* menu;
    int frame;
    const char* frameCaption;
    std::vector<List> columns;
    // Must hold one heading per entry of columns, since buildPage reads headings[c] for every
    // column.
    std::vector<const char*> headings;
    std::vector<Line> lines;
};

// Shared by pages A and C: each of their captioned rows takes three consecutive combo indices,
// which is why their firstCombo values step by 3.
const std::vector<List> kRatings = {List::Severity, List::Duration, List::Coping};
const std::vector<const char*> kRatingHeadings = {"Severity Index", "Duration Index", "Coping Index"};

// Built once, on first call. Combo indices run without gaps across the pages: A uses 0 to 20 (7
// rows of 3), B 21 to 40 (5 rows of 4), C 41 to 61 and D 62 to 77 (8 rows of 2), which gives
// ComboCount's 78. Checks run 0 to 36 (CheckCount 37), and "others" boxes run 1 to 12 (SpecCount).
const std::vector<Page>& pages()
{
    static const std::vector<Page> table = {
        {"A", "A. Health and Mental Health", 0, "Health and Mental Health", kRatings, kRatingHeadings,
         {
             {.caption = "Absence of adequate health services", .firstCombo = 0},
             {.caption = "Inaccessibility of health services", .firstCombo = 3},
             {.caption = "Absence of support services needed to use health services", .firstCombo = 6},
             {.caption = "Absence of adequate mental health services", .firstCombo = 9},
             {.caption = "Inaccessibility of mental health services", .firstCombo = 12},
             {.caption = "Absence of support services needed to use mental health services", .firstCombo = 15},
             {.specCaption = "Others specify:", .spec = 1, .firstCombo = 18},
         }},
        {"B", "B. Assesment of Social Functioning", 1, "Assesment of Social Functioning",
         {List::Interaction, List::Severity, List::Duration, List::Coping},
         {"Social Interaction Problems", "Severity Index", "Duration Index", "Coping Index"},
         {
             {.caption = "1. Familial Role",
              .checks = {{0, "Parent", 0, 0}, {3, "Spouse", 0, 1}, {2, "Child", 0, 2}, {1, "Sibling", 0, 3},
                         {4, "Significant Others", 0, 4}},
              .specCaption = "Other", .spec = 2, .firstCombo = 21},
             {.caption = "2. Other Interpersonal Role",
              .checks = {{5, "Lover", 0, 0}, {7, "Friend", 0, 1}, {8, "Neighbor", 0, 2}, {6, "Member", 0, 3},
                         {9, "Classmate", 0, 4}},
              .specCaption = "Other", .spec = 3, .firstCombo = 25},
             {.caption = "3. Occupational Role",
              .checks = {{10, "Worker Paid Economy", 0, 0}, {11, "Worker Home", 0, 1}, {12, "Worker Volunteer", 0, 2},
                         {13, "Student", 0, 3}},
              .specCaption = "Other", .spec = 4, .firstCombo = 29},
             {.caption = "4. Special Life Situation Role",
              .checks = {{14, "Consumer", 0, 0}, {15, "Inpatient/Client", 1, 0}, {16, "Outpatient/Client", 2, 0},
                         {17, "ER Patient/Client", 3, 0}, {18, "Prisoner", 0, 1}, {19, "Immigrant-Legal", 1, 1},
                         {20, "Immigrant- Undocumented", 2, 1}, {21, "Immigrant-Refugee", 0, 2}, {22, "", 1, 2},
                         {23, "", 2, 2}},
              .specCaption = "Other", .spec = 5, .firstCombo = 33},
             {.caption = "5. Discrimination", .specCaption = "Others Specify:", .spec = 6,
              .note = "Age, Ethnicity, Religion, Sex, Sexual Orientation, Lifestyle, Non-Citizen, Veteran Status, "
                      "Dependency Status, Disability Status, Marital Status.",
              .firstCombo = 37},
             {.checks = {{24, "No Social Interaction Problem", 0, 0}}},
         }},
        {"C", "C. Safety", 4, "Safety", kRatings, kRatingHeadings,
         {
             {.caption = "Violence or crime in the community", .firstCombo = 41},
             {.caption = "Unsafe working condition", .firstCombo = 44},
             {.caption = "Unsafe conditions in home", .firstCombo = 47},
             {.caption = "Absence of adequate safety services", .firstCombo = 50},
             {.caption = "Natural Disaster", .firstCombo = 53},
             {.caption = "Human created disaster", .firstCombo = 56},
             {.specCaption = "Others specify:", .spec = 7, .firstCombo = 59},
         }},
        {"D", "D. Problems in the Environment Part 1", 5, "Problems in the Environment (A. Econimic Basic Needs)",
         {List::Severity, List::Duration},
         {"Severity Index", "Duration Index"},
         {
             {.caption = "A. Economic Basic Needs System", .heading = true},
             {.caption = "1. Food and Nutrition",
              .checks = {{25, "Lack of regular food supply", 0, 0}, {26, "Documented Nutrition", 0, 1},
                         {27, "Nutritionally adequate food supply", 0, 2}},
              .specCaption = "Others", .spec = 8, .firstCombo = 62},
             {.caption = "2. Shelter",
              .checks = {{28, "Absence of Shelter", 0, 0}, {29, "Substandard/Inadequate Shelter", 0, 1}},
              .specCaption = "Others", .spec = 9, .firstCombo = 64},
             {.caption = "3. Employment",
              .checks = {{30, "Unemployment, employment is not available in the community", 0, 0},
                         {31, "Under employment, adequate employment not available in the community", 1, 0},
                         {32, "Inappropriate employment, lack of socially/legally acceptable employment in the "
                              "community",
                          2, 0}},
              .specCaption = "Others", .spec = 10, .firstCombo = 66},
             {.caption = "4. Economic Resources",
              .checks = {{33, "Insufficient community resources of basic sustenance", 0, 0},
                         {34, "Insufficient resources in the communty to provide for needed services beyond", 1, 0}},
              .specCaption = "Others", .spec = 11, .firstCombo = 68},
             {.caption = "5. Transportation",
              .checks = {{35, "No personal or public transportation to job/needed service", 0, 0}},
              .specCaption = "Others", .spec = 12, .firstCombo = 70},
             {.checks = {{36, "6. No Problem in Economic/Basic/Needs System", 0, 0}}},
             {.caption = "B. Affectional Support System", .heading = true},
             {.caption = "1. Absence of affectional support system", .firstCombo = 72},
             {.caption = "2. Support system inadequate to meet affectional needs", .firstCombo = 74},
             {.caption = "3. Excessively involved support system", .firstCombo = 76},
         }},
    };
    return table;
}

// A new label with its font made bold; it has no parent until a layout takes it.
QLabel* boldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Used both when a control is created and when it is looked up, so the two always produce the same
// name for the same base and index.
QString indexed(const char* base, int index)
{
    return Form::indexedName(QLatin1String(base), index);
}

// Shown only when the panel saves on its own; inside the tool's save-all, blnSaveMsg is set and
// the message is skipped.
const QString kSaved = QStringLiteral("Data successfully saved!");

} // namespace

ctlATOtherAdult::ctlATOtherAdult(Ratings ratings, QWidget* parent) : QWidget(parent)
{
    buildUi(ratings);
    // The limits on the findings boxes apply in either mode. limitAdultOthersBoxes runs only once
    // the rating pages exist, so in the lazy mode buildRatings calls it after building them.
    limitAdultFindingsBoxes(this);
    if (ratingsBuilt_)
        limitAdultOthersBoxes(this);
}

void ctlATOtherAdult::buildUi(Ratings ratings)
{
    auto* menu = new QGroupBox(QStringLiteral("MENU"));
    menu->setObjectName(QStringLiteral("fraATAdultMenu"));
    // The menu keeps a fixed width, given in twips and converted to pixels; the tabs take the rest
    // of the row.
    menu->setFixedWidth(Twips::toPixels(3615));
    auto* menuLayout = new QVBoxLayout(menu);
    auto* tabs = named<QTabWidget>(QStringLiteral("tabATAdult"));
    // Five legends: four from the page table, and a fifth for page E, which has no table entry.
    for (int i = 0; i < 5; ++i) {
        const char* caption = i < int(pages().size()) ? pages()[i].menu
                                                       : "E. Assesment Findings/ Recommended Interventions";
        auto* label = named<QLabel>(indexed("lblATAdultLegends", i), QLatin1String(caption));
        label->setWordWrap(true);
        label->setCursor(Qt::PointingHandCursor);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        menuLayout->addWidget(label);
        // Releasing the mouse on legend i selects tab i; the indices match because the pages are
        // added in table order and E is added last.
        onEvent<QMouseEvent>(label, QEvent::MouseButtonRelease, [this, i] { lblATAdultLegends_Click(i); });
    }
    menuLayout->addStretch(1);
    auto* save = named<QPushButton>(QStringLiteral("cmdSave"), QStringLiteral("Save"));
    menuLayout->addWidget(save);
    on(save, &QPushButton::clicked, this, &ctlATOtherAdult::cmdSave_Click);

    // Must be set before the constructor tests it. In the lazy mode, each rating tab gets an empty
    // QWidget that buildRatings later fills with a layout.
    ratingsBuilt_ = ratings == WithRatings;
    for (int p = 0; p < int(pages().size()); ++p)
        tabs->addTab(ratingsBuilt_ ? buildPage(p) : new QWidget, QLatin1String(pages()[p].tab));

    auto* findings = new QWidget;
    auto* findingsFrame = new QGroupBox(QStringLiteral("Assesment Findings / Recommended Interventions"));
    // The findings frame takes index 7 of the same base name that the rating frames use with 0, 1,
    // 4 and 5.
    findingsFrame->setObjectName(indexed("fraATOtherPart1", 7));
    auto* findingsLayout = new QVBoxLayout(findingsFrame);
    // Two boxes, findings first, each added with stretch 1 so they split the frame's height
    // evenly.
    for (const auto& [caption, name] : {std::pair{"ASSESSMENT FINDINGS:", "txtATAdultAssesment"},
                                        std::pair{"RECOMMENDED INTERVENTIONS:", "txtATADultRec"}}) {
        auto* box = new QGroupBox(QLatin1String(caption));
        auto* boxLayout = new QVBoxLayout(box);
        auto* text = named<QPlainTextEdit>(QLatin1String(name));
        text->setMinimumSize(Twips::toPixels(9000), Twips::toPixels(2295));
        boxLayout->addWidget(text);
        findingsLayout->addWidget(box, 1);
    }
    (new QVBoxLayout(findings))->addWidget(findingsFrame);
    tabs->addTab(findings, QStringLiteral("E"));
    tabs->setCurrentIndex(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menu);
    layout->addWidget(tabs, 1);
}

// Row 0 of the grid holds the column headings in columns 1 to n, and column 0 holds the captions.
// Each line then takes one or two grid rows. The returned scroll area owns the frame.
QWidget* ctlATOtherAdult::buildPage(int p)
{
    const Page& page = pages()[p];
    auto* frame = new QGroupBox(QLatin1String(page.frameCaption));
    frame->setObjectName(indexed("fraATOtherPart1", page.frame));
    auto* grid = new QGridLayout(frame);
    const int columns = int(page.columns.size());
    for (int c = 0; c < columns; ++c) {
        auto* heading = boldLabel(QLatin1String(page.headings[c]));
        heading->setWordWrap(true);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(heading, 0, c + 1);
    }
    // Starts at 1 because row 0 holds the headings.
    int row = 1;
    for (const Line& line : page.lines) {
        // A captioned row keeps its caption beside the ratings and puts its
        // check boxes, note and "others" box on a row of their own below, across
        // the rating columns, so the ratings keep their width.
        auto* details = new QWidget;
        // Made for every line, even one with nothing in it; it is placed below, or deleted when
        // unused.
        auto* detailsLayout = new QVBoxLayout(details);
        detailsLayout->setContentsMargins(0, 0, 0, 0);
        if (!line.checks.empty()) {
            auto* checks = new QGridLayout;
            for (const Check& c : line.checks)
                checks->addWidget(named<QCheckBox>(indexed("chkATA", c.index), QLatin1String(c.caption)), c.row, c.col);
            // Stretch goes on the column past the last one used, so the check boxes pack to the
            // left.
            checks->setColumnStretch(checks->columnCount(), 1);
            detailsLayout->addLayout(checks);
        }
        if (line.note) {
            auto* note = new QLabel(QLatin1String(line.note));
            note->setWordWrap(true);
            detailsLayout->addWidget(note);
        }
        if (line.spec) {
            auto* specRow = new QHBoxLayout;
            specRow->addWidget(new QLabel(QLatin1String(line.specCaption)));
            specRow->addWidget(named<QLineEdit>(indexed("txtATOtherAdultSpec", line.spec)), 1);
            detailsLayout->addLayout(specRow);
        }
        // Placement example: "5. Discrimination" has a caption, a note and an "others" box. Its
        // bold caption sits in column 0 with combos 37 to 40 beside it, and its details span the
        // next row. Page A's "Others specify" row has no caption but does have combos, so its
        // details take column 0. A checks-only line such as "No Social Interaction Problem" has
        // neither, so it spans the whole row.
        const bool hasDetails = !line.checks.empty() || line.note || line.spec;
        if (line.caption) {
            // Bold for section headings and for captions with details below them; a plain label
            // for a caption that stands alone.
            auto* caption = line.heading || hasDetails ? boldLabel(QLatin1String(line.caption))
                                                       : new QLabel(QLatin1String(line.caption));
            caption->setWordWrap(true);
            grid->addWidget(caption, row, 0);
        } else if (line.firstCombo < 0) {
            grid->addWidget(details, row, 0, 1, columns + 1);
        } else {
            grid->addWidget(details, row, 0);
        }
        if (line.firstCombo >= 0) {
            for (int c = 0; c < columns; ++c) {
                // For example, page B's first row yields combo 21 for the interaction list, 22 for
                // severity, 23 for duration and 24 for coping.
                const int index = line.firstCombo + c;
                auto* combo = named<LookupBox>(indexed("cmbATA", index));
                QStringList items = itemsOf(page.columns[c]);
                // Replaces entry 4, "5. Very High", of the severity list. The test only ever holds
                // on page A, because the other pages' severity combos lie outside 3 to 18.
                if (page.columns[c] == List::Severity && lowerCaseVeryHigh(index))
                    items[4] = QStringLiteral("5. very High");
                combo->addItems(items);
                // Starts with no choice, which packedCombos stores as " " until the user picks an
                // entry.
                combo->setCurrentIndex(-1);
                int longest = 0;
                for (const QString& item : items)
                    longest = std::max(longest, int(item.size()));
                // Sized to the longest entry in characters, so any choice shows whole in the grid
                // cell.
                combo->setMinimumContentsLength(longest);
                combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                grid->addWidget(combo, row, c + 1, Qt::AlignTop);
            }
        }
        ++row;
        // Details go on the row after a captioned line. A captioned line without details deletes
        // its unused widget, which has no parent. An uncaptioned line has already placed its
        // details above.
        if (line.caption && hasDetails)
            grid->addWidget(details, row++, 0, 1, columns + 1);
        else if (line.caption)
            delete details;
    }
    // The extra row below the last line takes the spare height, so the lines stay at the top;
    // column 0 takes the spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(0, 1);

    auto* scroll = new QScrollArea;
    // Lets the frame follow the scroll area's width, so only vertical scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setWidget(frame);
    return scroll;
}

// Const, so that the const accessors can call it; the const_cast lets the first such call build
// the pages.
void ctlATOtherAdult::ratingsReached() const
{
    if (!ratingsBuilt_)
        const_cast<ctlATOtherAdult*>(this)->buildRatings();
}

void ctlATOtherAdult::buildRatings()
{
    // Set first, so a second call never builds the pages again.
    ratingsBuilt_ = true;
    auto* tabs = child<QTabWidget>(QStringLiteral("tabATAdult"));
    for (int p = 0; p < int(pages().size()); ++p) {
        // Each of the first four tabs still holds the empty placeholder from buildUi; the page
        // goes into a new layout on that placeholder.
        auto* layout = new QVBoxLayout(tabs->widget(p));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(buildPage(p));
    }
    limitAdultOthersBoxes(this);
}

// Throws a FormError that names the missing control rather than returning null, so every accessor
// fails at once on a name that does not match.
template<class T>
T* ctlATOtherAdult::child(const QString& name) const
{
    // findChild searches recursively by default, so it reaches controls nested in scroll areas
    // inside the tabs.
    T* found = findChild<T*>(name);
    if (!found)
        throw FormError(QStringLiteral("ctlATOtherAdult has no control named %1").arg(name).toStdString());
    return found;
}

// Builds the rating pages first so the lookup also works in the lazy mode; valid indices are 0 to
// ComboCount - 1.
QComboBox* ctlATOtherAdult::cmbATA(int index) const
{
    ratingsReached();
    return child<QComboBox>(indexed("cmbATA", index));
}

QCheckBox* ctlATOtherAdult::chkATA(int index) const
{
    ratingsReached();
    return child<QCheckBox>(indexed("chkATA", index));
}

// Valid indices are 1 to SpecCount, matching the spec numbers in the page table.
QLineEdit* ctlATOtherAdult::txtATOtherAdultSpec(int index) const
{
    ratingsReached();
    return child<QLineEdit>(indexed("txtATOtherAdultSpec", index));
}
// The findings boxes are built in either mode, so this and txtATADultRec skip ratingsReached.
QPlainTextEdit* ctlATOtherAdult::txtATAdultAssesment() const
{
    return child<QPlainTextEdit>(QStringLiteral("txtATAdultAssesment"));
}
QPlainTextEdit* ctlATOtherAdult::txtATADultRec() const { return child<QPlainTextEdit>(QStringLiteral("txtATADultRec")); }

// ---- navigation -----------------------------------------------------------------

void ctlATOtherAdult::lblATAdultLegends_Click(int index)
{
    // Indices 0 to 4 match the tab positions, with 4 being page E.
    child<QTabWidget>(QStringLiteral("tabATAdult"))->setCurrentIndex(index);
}

// ---- public members -------------------------------------------------------------

QString ctlATOtherAdult::AT_Set_strAssesment() const
{
    return txtATAdultAssesment()->toPlainText();
}

QString ctlATOtherAdult::AT_Set_strRec() const
{
    return txtATADultRec()->toPlainText();
}

void ctlATOtherAdult::AT_Let_strAssesment(const QString& strHospNum)
{
    // Only the hospital number comes from the caller; the admission number is taken from the
    // tool's varIDNum.
    Recordset rs = db().open(sql(QStringLiteral("Select txtSWAssesment Asses, txtSWRecommendations Rec "
                                                "From QEL..tbQELAssessment where HospNum = ? and IdNum = ?"),
                                 {strHospNum, forms().get<frmAssesmentTool>()->varIDNum}));
    // With no saved row, both boxes keep their current text.
    if (rs.eof())
        return;
    txtATAdultAssesment()->setPlainText(rs.text(QStringLiteral("Asses")));
    txtATADultRec()->setPlainText(rs.text(QStringLiteral("Rec")));
}

void ctlATOtherAdult::GotoSave_Click()
{
    // Takes the same path as the Save button, including the stay check and the transaction.
    cmdSave_Click();
}

void ctlATOtherAdult::AT_Set_AdultData(const QString& strHospNum, const QString& strIDNum)
{
    // Each loader runs its own query, and one that finds no row leaves its controls untouched; in
    // the lazy mode, the first loader builds the rating pages.
    LoadOtherTexts(strHospNum, strIDNum);
    LoadCheckValues(strHospNum, strIDNum);
    LoadComboValues(strHospNum, strIDNum);
}

QString ctlATOtherAdult::packedCombos() const
{
    QStringList entries;
    // For example, a severity box showing "3. Moderate" gives "2", and a box with no choice gives
    // " ". LoadComboValues reads these back as pieces 1 to 78.
    for (int k = 0; k < ComboCount; ++k) {
        QComboBox* box = cmbATA(k);
        // Only a choice from the list counts; typed text is no choice.
        const int chosen = box->currentIndex();
        // On an editable box, typed text can differ from the entry at the current index; that case
        // is stored as no choice.
        const bool fromList = chosen >= 0 && box->currentText() == box->itemText(chosen);
        entries << (fromList ? QString::number(chosen) : QStringLiteral(" "));
    }
    return PackedAnswers::pack(entries);
}

QString ctlATOtherAdult::packedChecks() const
{
    QStringList entries;
    // One "1" or "0" per check box, in index order 0 to 36.
    for (int k = 0; k < CheckCount; ++k)
        entries << (chkATA(k)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return PackedAnswers::pack(entries);
}

// ---- saves ----------------------------------------------------------------------

void ctlATOtherAdult::cmdSave_Click()
{
    auto* tool = forms().get<frmAssesmentTool>();
    // Passes blnSaveMsg as the quiet flag, so inside the tool's save-all a refusal shows no second
    // message; a refusal here writes nothing.
    if (!tool->StayToSaveUnder(tool->blnSaveMsg))
        return;
    // The keys come from the tool, not from the panel, so a save always goes under the tool's
    // current patient and admission.
    const QString hospNum = tool->varHospnum;
    const QString idNum = tool->varIDNum;
    // The fifteen writes stand or fall together; inside the tool's save-all
    // they join its transaction.
    Transaction transaction(db());
    SaveOtherTexts(hospNum, idNum);
    SaveComboValues(hospNum, idNum);
    SaveCheckValues(hospNum, idNum);
    SaveAssessmentTexts(hospNum, idNum);
    // Reached only once all four steps have returned.
    transaction.commit();
    // Stays silent under the tool's save-all, which shows a single message of its own.
    if (!tool->blnSaveMsg)
        MsgBox(kSaved, Msg::Information);
}

namespace {

AdmissionRow adultRow(const QString& hospNum, const QString& idNum)
{
    // The adult data row, with no extra columns for a new row; SaveAssessmentTexts passes
    // AssessDate in that place instead.
    return {QStringLiteral("QEL..tbQELAdult_AT_Data"), hospNum, idNum, {}, {}};
}

} // namespace

void ctlATOtherAdult::SaveOtherTexts(const QString& hospNum, const QString& idNum)
{
    const AdmissionRow row = adultRow(hospNum, idNum);
    // One column at a time: the first save of an admission inserts the row
    // with OtherText1, the rest update it.
    for (int n = 1; n <= SpecCount; ++n)
        row.write(db(), {QStringLiteral("OtherText%1").arg(n)},
                  {PackedAnswers::backQuoted(txtATOtherAdultSpec(n)->text())});
}

void ctlATOtherAdult::SaveComboValues(const QString& hospNum, const QString& idNum)
{
    // Writes one column holding all 78 combo positions as a single packed text.
    adultRow(hospNum, idNum).write(db(), {QStringLiteral("CmbValues")}, {packedCombos()});
}

void ctlATOtherAdult::SaveCheckValues(const QString& hospNum, const QString& idNum)
{
    adultRow(hospNum, idNum).write(db(), {QStringLiteral("ChkValues")}, {packedChecks()});
}

void ctlATOtherAdult::SaveAssessmentTexts(const QString& hospNum, const QString& idNum)
{
    // A new interview row needs its date; an existing one keeps all but the two texts.
    const AdmissionRow row{QStringLiteral("QEL..tbQELAssessment"), hospNum, idNum, {QStringLiteral("AssessDate")},
                           {QStringLiteral("GETDATE()")}};
    // Reads the two texts through the same public getters that the tool uses.
    row.write(db(), {QStringLiteral("txtSWAssesment"), QStringLiteral("txtSWRecommendations")},
              {PackedAnswers::backQuoted(AT_Set_strAssesment()), PackedAnswers::backQuoted(AT_Set_strRec())});
}

// ---- loaders --------------------------------------------------------------------

namespace {

// A packed column of the admission's row; nothing when there is no row or the text is empty.
std::optional<PackedAnswers::Unpacked> storedPacked(const QString& column, const QString& hospNum,
                                                    const QString& idNum)
{
    Recordset rs = db().open(sql(QStringLiteral("Select %1 From QEL..tbQELAdult_AT_Data where HospNum = ? and IdNum = ?")
                                     .arg(column),
                                 {hospNum, idNum}));
    // A missing row, or an empty or null column, gives nothing, so the loader returns and leaves
    // every control as it was.
    if (rs.eof() || rs.text(column).isEmpty())
        return std::nullopt;
    return PackedAnswers::Unpacked(rs.text(column));
}

} // namespace

void ctlATOtherAdult::LoadOtherTexts(const QString& hospNum, const QString& idNum)
{
    QStringList columns;
    for (int n = 1; n <= SpecCount; ++n)
        columns << QStringLiteral("IsNull(OtherText%1, '') TextNum%1").arg(n);
    Recordset rs = db().open(sql(QStringLiteral("Select %1 From QEL..tbQELAdult_AT_Data where HospNum = ? and IdNum = ?")
                                     .arg(columns.join(QStringLiteral(", "))),
                                 {hospNum, idNum}));
    // With no row, all twelve boxes keep their text.
    if (rs.eof())
        return;
    for (int n = 1; n <= SpecCount; ++n)
        txtATOtherAdultSpec(n)->setText(rs.text(QStringLiteral("TextNum%1").arg(n)));
}

void ctlATOtherAdult::LoadCheckValues(const QString& hospNum, const QString& idNum)
{
    // Box k reads piece k + 1 of the stored text.
    const std::optional<PackedAnswers::Unpacked> parts = storedPacked(QStringLiteral("ChkValues"), hospNum, idNum);
    if (!parts)
        return;
    for (int k = 0; k < CheckCount; ++k) {
        // A piece that is missing or not a 0 or 1 leaves the box as it is.
        const std::optional<QString> part = parts->at(k + 1);
        // A missing piece ends the loop, so every later box keeps its state as well; a short
        // stored text fills only the leading boxes.
        if (!part)
            break;
        if (const std::optional<bool> tick = PackedAnswers::tickOf(*part))
            chkATA(k)->setChecked(*tick);
    }
}

void ctlATOtherAdult::LoadComboValues(const QString& hospNum, const QString& idNum)
{
    const std::optional<PackedAnswers::Unpacked> parts = storedPacked(QStringLiteral("CmbValues"), hospNum, idNum);
    if (!parts)
        return;
    for (int k = 0; k < ComboCount; ++k) {
        const std::optional<QString> part = parts->at(k + 1);
        if (!part)
            break;
        QComboBox* box = cmbATA(k);
        // An empty piece, "-1" or the " " that packedCombos writes all mean no choice: both the
        // index and any typed text are cleared.
        if (part->isEmpty() || *part == QLatin1String("-1") || *part == QLatin1String(" ")) {
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            continue;
        }
        // A position outside the box's list leaves the box as it is.
        bool ok = false;
        // Trimmed first, so " 2" parses as 2. A piece of "7" on a six-entry severity box fails the
        // range test and leaves the box unchanged.
        const int position = part->trimmed().toInt(&ok);
        if (ok && position >= 0 && position < box->count())
            box->setCurrentIndex(position);
    }
}
