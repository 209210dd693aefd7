/*
 * Builds the elderly assessment tab, a menu of page captions beside a tab widget of lettered
 * pages, and moves each page's answers to and from one stored string. contents() lists every
 * question, note and choice group with its page number; buildPage lays out one page's entries into
 * a tab page, and valuesOf(n) lists, in stored order, the controls that page keeps. pack and show
 * walk that list and reach the controls by their indexed names, so the two tables must agree on
 * names and counts. build can leave the pages empty as RoomPage placeholders sized from
 * pageRooms(); buildQuestions then fills those same tab pages. The statement page keeps its plain
 * text as it is, unpacked.
 */
#include "ElderlyPages.h"

#include "PackedAnswers.h"

#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace ElderlyPages {

namespace {

// A bar would split an answer in two when the page is loaded again, so the
// packed pages' boxes refuse it as it is typed or pasted.
class BarlessTextEdit : public QPlainTextEdit {
protected:
    // A key whose text holds a bar is dropped whole; keys with no text, such as arrows or
    // Backspace, still reach the base class.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->text().contains(QLatin1Char('|')))
            return;
        QPlainTextEdit::keyPressEvent(event);
    }
    // Pastes and drops bring in only the source's plain text, with every bar removed; a source
    // without text inserts nothing, so rich text or images never enter the box.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source->hasText())
            return;
        insertPlainText(source->text().remove(QLatin1Char('|')));
    }
};

// Text, Checks and Options make controls that are stored; Note and Heading are captions only. Run
// reuses the same values to say what a stored run is.
enum class Kind { Text, Note, Heading, Checks, Options };

// One entry of the page table. For a Text item, base and index name its box; for Checks and
// Options, base names the choice controls base(0), base(1), ... and index is not used.
struct Item {
    Kind kind = Kind::Text;
    QString caption;
    QString base = {};
    int index = 0;
    bool multiline = false;
    // Only takes effect when a row of Text blocks is still open; see addItem.
    bool beside = false;  // stands beside the item before it
    QStringList choices = {};
    int perRow = 0;       // choices to a row (0: all in one row)
    // Example: 15 choices with perRow 5 and byColumn give 5 rows of 3 columns, choice 7 at row 2,
    // column 1; without byColumn choice 7 sits at row 1, column 2.
    bool byColumn = false;  // choices fill columns of perRow, one column after the other
};

Item text(const char* caption, const char* base, int index, bool multiline = false)
{
    // Aggregate initialisation fills kind, caption, base, index and multiline in that order; the
    // remaining fields keep their defaults.
    return {Kind::Text, QString::fromUtf8(caption), QLatin1String(base), index, multiline};
}
Item besideText(const char* caption, const char* base, int index)
{
    // Builds an ordinary Text item first, so a beside item has the same label-over-box block.
    Item item = text(caption, base, index);
    item.beside = true;
    return item;
}
Item note(const char* caption)
{
    // Notes and headings have no base, so nothing on the page stores them.
    return {Kind::Note, QString::fromUtf8(caption)};
}
Item heading(const char* caption)
{
    return {Kind::Heading, QString::fromUtf8(caption)};
}
Item choices(Kind kind, const char* caption, const char* base, QStringList captions, int perRow = 0,
             bool byColumn = false)
{
    // The captions become one control each, caption i naming the control base(i).
    Item item{kind, QString::fromUtf8(caption), QLatin1String(base)};
    item.choices = std::move(captions);
    item.perRow = perRow;
    item.byColumn = byColumn;
    return item;
}

// Page number and item, top to bottom.
const std::vector<std::pair<int, Item>>& contents()
{
    // Built once, on the first call. The indexes each text base uses here must match the counts in
    // valuesOf: txtATElderA runs 0 to 8 here and valuesOf gives it 9, so pack and show find
    // exactly these boxes. A count larger than the boxes built makes find throw; a smaller one
    // leaves the last boxes unsaved.
    static const std::vector<std::pair<int, Item>> table = {
        {1, text("1. What kind of support do they have? ", "txtATElderA", 0)},
        {1, text("What are the strengths and challenges of their support system? ", "txtATElderA", 1)},
        {1, text("2. Are they married/widowed? ", "txtATElderA", 2)},
        {1, text("If they`re married, what is their spouse`s health like/limitations? ", "txtATElderA", 3)},
        {1, text("3. How many children, if any, do they have? ", "txtATElderA", 4)},
        {1, text("Where do they live? ", "txtATElderA", 5)},
        {1, text("What is their relationship like? ", "txtATElderA", 6)},
        {1, text("4. What are their relationships like with their family? ", "txtATElderA", 7)},
        {1, note("It may be helpful to do a genogram to understand family history and dynamics.")},
        {1, text("5. What are their emergency contact information?", "txtATElderA", 8)},
        {2, text("1. What kind of friend network do they have? ", "txtATElderB", 0)},
        {2, text("2. Are there any community or religious supports?", "txtATElderB", 1)},
        {2, text("3. Have there been any recent losses? People, pets, jobs, abilities/functioning, etc. ", "txtATElderB", 2)},
        {3, text("1. Primary Caregiver. ", "txtATElderC", 0)},
        {3, besideText("2. Age of Caregiver", "txtATElderC", 1)},
        {3, text("3. Relationship to Patient", "txtATElderC", 2)},
        {3, besideText("4. Physical Health of Caregiver", "txtATElderC", 3)},
        {3, text("5. Number of days/hours a week providing care. ", "txtATElderC", 4)},
        {3, besideText("6. What type of care is provided? ", "txtATElderC", 5)},
        {3, text("7. Other responsibilities of Caregiver (employment, children, others). ", "txtATElderC", 6)},
        {3, text("- How does caregiver view responsibilities - overwhelming, stressful, etc. ", "txtATElderC", 7)},
        {3, text("- Has Patient displayed disruptive behaviors? ", "txtATElderC", 8)},
        {3, text("- Can Caregiver physically and emotionally manage patient's needs? ", "txtATElderC", 9)},
        {3, text("- Are there any tasks that the Caregiver is uncomfortable doing or physically cannot manage? ", "txtATElderC", 10)},
        {3, text("- What is the caregiver's appearance/attitude? ", "txtATElderC", 11, true)},
        {4, choices(Kind::Options, "1. Type of Living Arrangement: ", "optATElderD1",
                    {"Owned", "Shared", "Rent", "Homeless", "Institutionalized"})},
        {4, text("2. Who do they live with? ", "txtATElderD", 0)},
        {4, text("3. What is their home set Up? ", "txtATElderD", 1)},
        {4, text("Do they have stairs they have to navigate? ", "txtATElderD", 2)},
        {4, text("4. Are they able to get around their home independently?", "txtATElderD", 3)},
        {4, text("5. Do they use medical equipment to navigate their home? ", "txtATElderD", 4)},
        {4, text("6. Are they independent in their Activities of Daily Living? ", "txtATElderD", 5)},
        {4, text("7. If they live alone, do they have someone to check on them regularly? ", "txtATElderD", 6)},
        {4, text("8. Are they safe in their home? ", "txtATElderD", 7)},
        {5, note("(Ask the primary caregiver if the patient could not describe, validate through home visitation, "
                 "coordinate with Barangay Officials)")},
        {5, heading("1. Home Evaluation")},
        {5, text("a. Residence description (types of home, number of floors, steps, rooms) ", "txtATElderE", 0)},
        {5, text("b. Outside entrance (number of entrances, location, stairs, rails, ramps) ", "txtATElderE", 1)},
        {5, text("c. Kitchen (doorways, light switches, electricalswitches (grounded?), cords, counter heights, location of furniture, appliances) ", "txtATElderE", 2)},
        {5, text("d. Inside stairs (usage by patient, number of stairs,lighting, locations, railing) ", "txtATElderE", 3)},
        {5, text("e. Bedroom (accessibility, widht of door, adequate size, lighting, switches, outlets, cords, phone, height of bed, night lights, furniture, etc.) ", "txtATElderE", 4)},
        {5, text("f.Bathrooms (number of bathrooms, location, width of doors, adequate room, location of sink, height of sink/toilet, tub with shower, height of tub, shower only, TP holder, rugs, non-slip mats, bench/chair, grab bars) ", "txtATElderE", 5)},
        {5, text("g. Laundry (Location, style of W/D) ", "txtATElderE", 6)},
        {5, text("h. Living Room (accessibility to client, floor surfaces, rugs, lighting, switches/outlets, electric cords, TV/radio, phone, furniture, where does client sir most often) ", "txtATElderE", 7)},
        {5, text("i. Other rooms.  ", "txtATElderE", 8)},
        {5, text("j. Barriers.", "txtATElderE", 9)},
        {5, text("k. Is there room for live-in assistance? ", "txtATElderE", 10)},
        {5, text("2. Is patient able to call for emergency help? What is the number? ", "txtATElderE", 11)},
        {5, text("3. Is the patient able to safely navigate their home? i.e. stairs. ", "txtATElderE", 12)},
        {6, text("1. What activity do they have? ", "txtATElderF", 0)},
        {6, text("2. Are they still able to participate in their hobbies/interests? ", "txtATElderF", 1)},
        {6, text("3. What physical limitations do they have? ", "txtATElderF", 2)},
        {6, text("4. If they do have physical limitations, what are some ways they can still engage in the activity in some way?  ", "txtATElderF", 3)},
        {7, text("a. Have you made any changes in the way you eat because of medical illness or medical condition? ", "txtATElderG", 0)},
        {7, text("b. Do you eat fewer than two meals a day? ", "txtATElderG", 1)},
        {7, text("c. What do you normally eat? ", "txtATElderG", 2)},
        {7, text("d. Do you have teeth or mouth problems which make it difficult for you to eat? ", "txtATElderG", 3)},
        {7, text("e. Do you have three or more alcoholic drinks per day? ", "txtATElderG", 4)},
        {7, text("f. Do you eat  alone most of the time? ", "txtATElderG", 5)},
        {7, text("g. Do you have enough money for food? ", "txtATElderG", 6)},
        {7, text("h. Do medications affect your appetite? ", "txtATElderG", 7)},
        {7, text("i. Have you lost or gained more than 10 lbs. in the last month? ", "txtATElderG", 8)},
        {7, text("j. Are you usually able to shop, cook and feed yourself? ", "txtATElderG", 9)},
        {7, choices(Kind::Checks, "k. Do you have difficulty with:", "chkATElderGK",
                    {"Swallowing", "Indigestion", "Heartburn", "Diarrhea", "Vommiting", "Constipation"})},
        {7, text("l. Do you take laxative regularly? ", "txtATElderG", 10)},
        {7, text("m. Do you take diuretic regularly? ", "txtATElderG", 11)},
        {7, text("n.Do you follow a special diet? if so, what type?", "txtATElderG", 12)},
        {7, text("o. Are you able to prepare cereal, sandwiches or reheat meal? ", "txtATElderG", 13)},
        {7, text("p. What did you eat for breakfast/lunch/dinner today? ", "txtATElderG", 14, true)},
        {8, text("a. Does the patient identify with a specific religion? ", "txtATElderH", 0)},
        {8, text("- What role does that religion play in their life? ", "txtATElderH", 1, true)},
        {8, text("- Is their religious community a support to them? ", "txtATElderH", 2)},
        {8, text("- What role does their religion play in their view on aging and end of life? ", "txtATElderH", 3, true)},
        {8, text("b. Is the patient spiritual? ", "txtATElderH", 4)},
        {8, text("- How do you percieved is the reason why you are going through this present experience/situation? ", "txtATElderH", 5, true)},
        {8, text("c. How are their religious and spiriual needs met? ", "txtATElderH", 6, true)},
        {9, text("a. What is their work history? ", "txtATElderI", 0)},
        {9, text("b. Did they enjoy their work? ", "txtATElderI", 1)},
        {9, text("c. When did ther retire? ", "txtATElderI", 2)},
        {9, text("- Have they enjoyed retirement? ", "txtATElderI", 3)},
        {9, text("- Have physical limitations put restraints on what they wanted to do in retirement? ", "txtATElderI", 4)},
        {9, text("- Are they bored not working/what do they do with their time now? ", "txtATElderI", 5)},
        {10, text(" What is their financial situation? ", "txtATElderJ", 0)},
        {10, text("Retirement ", "txtATElderJ", 1)},
        {10, text("Pension ", "txtATElderJ", 2)},
        {10, text("Do they have Life insurance?", "txtATElderJ", 3)},
        {10, text("Do you have Social Pension from DSWD?", "txtATElderJ", 4)},
        {11, text("a. Does the patient have an Advance Directive/Medical Power of Attorney/Living will/Portable medical Orders (POST) or Personal Health Record and is it up to date?", "txtATElderK", 0)},
        {11, text("- Who will make treatment decision for you when you will not be able to do it anymore?", "txtATElderK", 1)},
        {11, text("- Did you sign a do not resuscitate/do not intubate (DNR/DNI) form?", "txtATElderK", 2)},
        {11, text("b. If they do not have one, are they comfortable with there Next of kin making decisions for them if they're unable to?", "txtATElderK", 3)},
        {11, text("c. If they do not have one, have they at least had the conversaton and communicated with their wishes are to their loved ones?", "txtATElderK", 4)},
        {12, text("a. What ADL's are they able to do themselves?", "txtATElderL", 0)},
        {12, text("b. Who helps them with their ADL's if they need help?", "txtATElderL", 1)},
        {12, text("c. What are their worries about not being independent or staying independent if they still are? ", "txtATElderL", 2)},
        {12, text("d. Are they still able to enjoy the activities they used to?", "txtATElderL", 3)},
        {12, choices(Kind::Checks, "e. What ADL's are they able to participate in?", "chkATElderLE",
                     {"Eating/Meal Preparation", "Bathing", "Dressing", "Grooming", "Transferring/Mobility", "Continence",
                      "Money Management", "Telephoning", "Laundry/Housework", "Transportation",
                      "Medication Management"},
                     6)},
        {12, choices(Kind::Checks, "f. Do they have any of these services to participate in?", "chkATElderLF",
                     {"Physical Therapy", "Occupational Therapy", "Respiratory Theraphy", "Home Delivery Meals",
                      "Chore Services", "Transportaion", "Private Pay Assistance", "Hospice", "Other"},
                     4)},
        {13, text("a. Do you have any mental health history?", "txtATElderM", 0)},
        {13, text("- What kind?", "txtATElderM", 1)},
        {13, text("- What treatment have you had?", "txtATElderM", 2, true)},
        {13, text("- Is it well controlled?", "txtATElderM", 3)},
        {13, text("- What impact does it have on your daily life?", "txtATElderM", 4, true)},
        {13, text("b. Have you had any current/past suicidal ideations?", "txtATElderM", 5)},
        {13, text("c. Have you noticed a change in your mood since retirement/loss of independence/other life event? ", "txtATElderM", 6)},
        {14, choices(Kind::Checks, "1. Abuse", "chkATElderN1",
                     {"Unexplained bruises or welts", "Multiple bruises in various stages of healing",
                      "Unexplained fractures, abrasions and lacerations", "Reports of suspicious sexual abuse",
                      "Multiple injuries", "Low self-esteem or loss of self-determination",
                      "Withdrawn, passive, fearful"},
                     2)},
        {14, choices(Kind::Checks, "2. Neglect", "chkATElderN2",
                     {"Dehydration", "Malnourishment", "Over or under medicated", "Deserted or abandoned",
                      "Inappropriate or soiled clothes", "Lack of glasses, dentures or other aides if usually worn",
                      "Unattended"},
                     2)},
        {14, choices(Kind::Checks, "3. Self - Neglect", "chkATElderN3",
                     {"Malnourishment or Dehydration", "Lack of glasses, dentures or hearing aids, if needed",
                      "Failure to keep medical appointments", "Over or under medicated", "Social Isolation",
                      "Unkept appearance"},
                     2)},
        {14, choices(Kind::Checks, "4. Exploitation", "chkATElderN4",
                     {"Disappearance of possessions", "Overcharge of home repairs\t", "Inadequate living environment",
                      "No money for food or clothes", "Unable to Afford social activities",
                      "Forced to sell house or change one's will", "Forced to sign over control of finances"},
                     2)},
        {15, choices(Kind::Checks, "", "chkATElderO",
                     {"Inability to be alone", "Repetitive actions\t", "Rummaging", "Hoarding", "Sun Downing",
                      "Hiding/losing items", "Suspiciousness", "Tendency to wander", "Incontinence",
                      "Agitation/Restlessness", "Sleep Disturbance", "Inappropriate sexual behaviour",
                      "Does the patient drive?", "Are there safety issues?", "Family Concerns?"},
                     5, true)},
    };
    // The reference stays valid for the program's life, since the table is a function-local
    // static.
    return table;
}

// What each page stores, in order: runs of text boxes, check boxes, or the
// one value of an option group.
struct Run {
    Kind kind;
    const char* base;
    // For an Options run this is the number of buttons, though the run stores one value.
    int count;
};

// n is 1-based; table.at throws std::out_of_range for any n outside the table's 15 rows, the
// statement page included. The order of runs and their counts is the stored format: page D stores
// 8 text parts, then one option value, 9 parts in all.
const std::vector<Run>& valuesOf(int n)
{
    static const std::vector<std::vector<Run>> table = {
        {{Kind::Text, "txtATElderA", 9}},
        {{Kind::Text, "txtATElderB", 3}},
        {{Kind::Text, "txtATElderC", 12}},
        {{Kind::Text, "txtATElderD", 8}, {Kind::Options, "optATElderD1", 5}},
        {{Kind::Text, "txtATElderE", 13}},
        {{Kind::Text, "txtATElderF", 4}},
        {{Kind::Text, "txtATElderG", 15}, {Kind::Checks, "chkATElderGK", 6}},
        {{Kind::Text, "txtATElderH", 7}},
        {{Kind::Text, "txtATElderI", 6}},
        {{Kind::Text, "txtATElderJ", 5}},
        {{Kind::Text, "txtATElderK", 5}},
        {{Kind::Text, "txtATElderL", 4}, {Kind::Checks, "chkATElderLE", 11}, {Kind::Checks, "chkATElderLF", 9}},
        {{Kind::Text, "txtATElderM", 7}},
        {{Kind::Checks, "chkATElderN1", 7}, {Kind::Checks, "chkATElderN2", 7}, {Kind::Checks, "chkATElderN3", 6},
         {Kind::Checks, "chkATElderN4", 7}},
        {{Kind::Checks, "chkATElderO", 15}},
    };
    return table.at(n - 1);
}

// Captions for pages 1 onwards at index n - 1; menuCaption reads them and build shows them in the
// menu.
const char* const kMenuCaptions[PageCount] = {
    "A. Family Situation", "B. Other Support System", "C. Caregiver Assessment", "D. Living Situation",
    "E. Home Safety", "F. Hobbies/Interests", "G. Nutrition Screen", "H. Spiritual/Religious Preferences",
    "I. Work History", "J. Insurance/Fianancial", "K. Advance Directives", "L. Independence Level",
    "M. Mental Health", "N. ElderAbuse", "O. Asses for Dementia Indicators", "P. Assessment Statement"};

// The pages whose content frame is taller than the page and scrolls.
struct Scrolling {
    // page is the tab number, frame the index in the content frame's name fraCont(frame),
    // heightTwips the frame's design height and bar the name of its scroll bar.
    int page;
    int frame;
    int heightTwips;
    const char* bar;
};
// Page D is absent, so buildPage gives its unscrolled content frame the index 2 that these four
// leave free.
const Scrolling kScrolling[] = {
    {1, 0, 8475, "vscrATElderA"}, {3, 1, 7755, "vscrATElderC"}, {5, 3, 8655, "vscrATElderE"}, {7, 4, 6615, "vscrATElderG"}};

QString indexed(const QString& base, int index)
{
    return Form::indexedName(base, index);
}

// Word wrap lets long captions break onto further lines instead of widening the page.
QLabel* boldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setWordWrap(true);
    return label;
}

// A multiline item gets a 900-twip-high bar-refusing edit; any other gets a one-line box. pack and
// show tell the two kinds apart by type alone.
QWidget* answerBox(const Item& item)
{
    const QString name = indexed(item.base, item.index);
    if (item.multiline) {
        auto* box = new BarlessTextEdit;
        box->setObjectName(name);
        box->setFixedHeight(Twips::toPixels(900));
        return box;
    }
    auto* box = named<QLineEdit>(name);
    // The validator must match the whole text, so a bar anywhere fails it and the keystroke or
    // paste is refused, as the multiline box refuses it. Parenting it to the box deletes it with
    // the box.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), box));
    return box;
}

// lastRow carries the open row of Text blocks from one call to the next; each item that is not a
// Text resets it, so a beside item that follows one starts a row of its own.
void addItem(QVBoxLayout* page, QHBoxLayout*& lastRow, const Item& item)
{
    switch (item.kind) {
    case Kind::Note: {
        auto* label = new QLabel(item.caption);
        label->setWordWrap(true);
        QFont f = label->font();
        f.setItalic(true);
        label->setFont(f);
        page->addWidget(label);
        lastRow = nullptr;
        return;
    }
    case Kind::Heading:
        page->addWidget(boldLabel(item.caption));
        lastRow = nullptr;
        return;
    case Kind::Text: {
        auto* block = new QVBoxLayout;
        auto* label = new QLabel(item.caption);
        label->setWordWrap(true);
        block->addWidget(label);
        block->addWidget(answerBox(item));
        // On page C the pairs 1 and 2, 3 and 4, 5 and 6 share a row. A beside item with no open
        // row, as the first of a page or after a note, falls through and starts a new row.
        if (item.beside && lastRow) {
            lastRow->addLayout(block, 1);
            return;
        }
        lastRow = new QHBoxLayout;
        // Stretch 1 for each block shares the row's width evenly between its text items.
        lastRow->addLayout(block, 1);
        page->addLayout(lastRow);
        return;
    }
    case Kind::Checks:
    case Kind::Options: {
        // An empty caption, as on page O, adds no heading and the grid starts straight after the
        // previous item.
        if (!item.caption.isEmpty())
            page->addWidget(boldLabel(item.caption));
        auto* grid = new QGridLayout;
        const int count = int(item.choices.size());
        // With perRow 0, perRow becomes the choice count, so i / perRow is always 0 and every
        // choice falls in row 0.
        const int perRow = item.perRow ? item.perRow : count;
        for (int i = 0; i < count; ++i) {
            QWidget* box = item.kind == Kind::Checks
                ? static_cast<QWidget*>(named<QCheckBox>(indexed(item.base, i), item.choices[i]))
                : named<QRadioButton>(indexed(item.base, i), item.choices[i]);
            if (item.byColumn)
                grid->addWidget(box, i % perRow, i / perRow);
            else
                grid->addWidget(box, i / perRow, i % perRow);
        }
        page->addLayout(grid);
        // A grid closes any open text row, so a text after it cannot be placed beside it.
        lastRow = nullptr;
        return;
    }
    }
}

// A content frame taller than its page, moved up and down by the tool's
// handler of its scroll bar; here it only follows the page's width.
QWidget* scrollingPage(QWidget* content, const Scrolling& s)
{
    // The clip has no layout, so the content keeps the size the resize handler gives it and can
    // stand taller than the visible page; the bar sits at its right.
    auto* page = new QWidget;
    auto* clip = new QWidget;
    content->setParent(clip);
    auto* bar = named<QScrollBar>(QLatin1String(s.bar), Qt::Vertical);
    bar->setFixedWidth(Twips::toPixels(255));
    bar->setMinimum(0);
    // These values are set before any resize; the handler may raise the maximum but keeps it at
    // least 4000.
    bar->setMaximum(4000);
    bar->setSingleStep(3000);
    bar->setPageStep(3000);
    // s is captured by value, so the handler keeps its own copy of the page's sizes and bar name.
    onEvent<QResizeEvent>(clip, QEvent::Resize, [clip, content, bar, s] {
        // The frame keeps at least its design height and grows when its questions need more, as
        // with a larger font.
        const int height = std::max(Twips::toPixels(s.heightTwips), content->sizeHint().height());
        content->resize(clip->width(), height);
        // Room enough to reach the bottom of a frame that grew past its design height.
        const int needed = int(Twips::fromPixels(height - clip->height()));
        bar->setMaximum(std::max(4000, needed));
    });
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(clip, 1);
    layout->addWidget(bar);
    return page;
}

// n is 1-based. Each page gets its own Save button named cmSaveText(n), fixed to its design size
// at the bottom right.
void buildPage(QWidget* tabPage, int n)
{
    auto* tabLayout = new QVBoxLayout(tabPage);
    auto* save = named<QPushButton>(indexed(QStringLiteral("cmSaveText"), n), QStringLiteral("Save"));
    save->setFixedSize(Twips::toPixels(1935), Twips::toPixels(375));

    // The statement page has no frame or question table: one editor that takes the spare height,
    // then its Save button.
    if (n == StatementPage) {
        tabLayout->addWidget(boldLabel(QStringLiteral("Assessment Statement")));
        auto* statement = named<QPlainTextEdit>(QStringLiteral("rtfElderlyForm"));
        statement->setMinimumHeight(Twips::toPixels(4455));
        tabLayout->addWidget(statement, 1);
        tabLayout->addWidget(save, 0, Qt::AlignRight);
        return;
    }

    auto* frame = new QGroupBox;
    // Frames are numbered from 0, so page n's frame is fraATElder(n - 1).
    frame->setObjectName(indexed(QStringLiteral("fraATElder"), n - 1));
    auto* frameLayout = new QVBoxLayout(frame);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    QHBoxLayout* lastRow = nullptr;
    // Items are added in table order, so the table's order is the order on screen.
    for (const auto& [page, item] : contents())
        if (page == n)
            addItem(contentLayout, lastRow, item);
    // The stretch keeps the questions at the top when the page is taller than they need.
    contentLayout->addStretch(1);

    const Scrolling* scrolls = nullptr;
    // kScrolling has at most one entry per page, so at most one match is found.
    for (const Scrolling& s : kScrolling)
        if (s.page == n)
            scrolls = &s;
    if (scrolls) {
        content->setObjectName(indexed(QStringLiteral("fraCont"), scrolls->frame));
        // Only pages with a scroll bar get their content inside a clip; the others show it
        // directly in the frame.
        frameLayout->addWidget(scrollingPage(content, *scrolls), 1);
    } else if (n == 4) {
        // Page D keeps its content frame, though it fits the page.
        content->setObjectName(indexed(QStringLiteral("fraCont"), 2));
        frameLayout->addWidget(content, 1);
    } else {
        frameLayout->addWidget(content, 1);
    }
    tabLayout->addWidget(frame, 1);
    tabLayout->addWidget(save, 0, Qt::AlignRight);
}

QString textOf(QWidget* box)
{
    // Any box that is not a QLineEdit is taken to be a QPlainTextEdit, the only other kind
    // answerBox makes.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

void setTextOf(QWidget* box, const QString& text)
{
    // Same split as textOf, so a value written here reads back unchanged through textOf.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else
        static_cast<QPlainTextEdit*>(box)->setPlainText(text);
}

// What a page's questions take: the window is laid out with it.
struct Room {
    // minimum and hint are the page's minimumSizeHint and sizeHint as measured on a built page.
    QSize minimum;
    QSize hint;
};

// A page whose questions are not built yet keeps their room; once they are
// built into it, their layout answers.
class RoomPage : public QWidget {
public:
    // The room is copied, so the placeholder keeps its sizes however the measured table changes.
    explicit RoomPage(const Room& room) : room_(room) {}
    // Until buildPage gives this page a layout, the window is laid out as if the questions were
    // already there; afterwards the real layout's hint is used.
    QSize sizeHint() const override { return layout() ? QWidget::sizeHint() : room_.hint; }
    QSize minimumSizeHint() const override { return layout() ? QWidget::minimumSizeHint() : room_.minimum; }

private:
    Room room_;
};

// The pages' rooms, measured once for the application's font and style on
// pages built aside.
const std::vector<Room>& pageRooms()
{
    // Keyed by the application font and style name, so a change of either measures the pages again
    // under a new key; earlier entries are kept.
    static QHash<QString, std::vector<Room>> measured;
    const QString key = QApplication::font().key() + QLatin1Char('/') + QApplication::style()->name();
    auto found = measured.constFind(key);
    if (found != measured.constEnd())
        return *found;
    std::vector<Room> rooms;
    for (int n = 1; n <= PageCount; ++n) {
        // A page inside another, as in the tab: a window's layout has wider margins.
        QWidget holder;
        auto* page = new QWidget(&holder);
        buildPage(page, n);
        // Pushed in page order, so room n - 1 belongs to page n.
        rooms.push_back({page->minimumSizeHint(), page->sizeHint()});
    }
    return *measured.insert(key, rooms);
}

template<class T>
T* find(QWidget* root, const QString& name)
{
    // Controls are looked up by object name anywhere below root.
    T* found = root->findChild<T*>(name);
    // A name the table promises but the built page lacks ends in FormError naming the control,
    // rather than a null pointer.
    if (!found)
        throw FormError(QStringLiteral("The elderly pages have no control named %1").arg(name).toStdString());
    return found;
}

} // namespace

// The menu's labels are named lblATElderMenu(k) for k from 0, each showing the caption of page k +
// 1. With WithQuestions each page is built now; otherwise each tab holds a placeholder taking the
// measured room of its built page, to be filled later by buildQuestions.
QWidget* build(Questions questions)
{
    auto* tab = new QWidget;
    auto* menu = new QGroupBox(QStringLiteral("MENU"));
    menu->setObjectName(QStringLiteral("fraATElderMenu"));
    // At least its design width; wider where the captions need it.
    menu->setMinimumWidth(Twips::toPixels(3615));
    auto* menuLayout = new QVBoxLayout(menu);
    menuLayout->setSpacing(Twips::toPixels(10));
    for (int k = 0; k < PageCount; ++k) {
        auto* label = named<QLabel>(indexed(QStringLiteral("lblATElderMenu"), k), menuCaption(k + 1));
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setFixedHeight(Twips::toPixels(350));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        // The first label is white and the others take the menu's Base colour, matching page A
        // made current below.
        palette.setColor(QPalette::Window, k == 0 ? QColor(Qt::white) : menu->palette().color(QPalette::Base));
        label->setPalette(palette);
        menuLayout->addWidget(label);
    }
    menuLayout->addStretch(1);

    auto* tabs = named<QTabWidget>(QStringLiteral("tabATElder"));
    tabs->setUsesScrollButtons(false);
    for (int n = 1; n <= PageCount; ++n) {
        QWidget* page = nullptr;
        if (questions == WithQuestions) {
            page = new QWidget;
            buildPage(page, n);
        } else {
            page = new RoomPage(pageRooms()[n - 1]);
        }
        // Tab captions are single letters from 'A', so page n is headed by the nth letter.
        tabs->addTab(page, QString(QChar(u'A' + n - 1)));
    }
    tabs->setCurrentIndex(0);

    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(menu);
    layout->addWidget(tabs, 1);
    return tab;
}

// Expects a tab made by build without questions: each tab page n - 1 is a placeholder with no
// layout yet, and buildPage gives it its layout and controls.
void buildQuestions(QWidget* tab)
{
    auto* tabs = tab->findChild<QTabWidget*>(QStringLiteral("tabATElder"));
    for (int n = 1; n <= PageCount; ++n)
        buildPage(tabs->widget(n - 1), n);
}

// n is 1-based and not range-checked.
QString menuCaption(int n)
{
    return QLatin1String(kMenuCaptions[n - 1]);
}

// frame is the index in fraCont(frame). Frame 2, page D's, and any other index without a scroll
// bar give an empty name.
QString scrollBarOf(int frame)
{
    for (const Scrolling& s : kScrolling)
        if (s.frame == frame)
            return QLatin1String(s.bar);
    return QString();
}

QString pack(QWidget* root, int n)
{
    // The statement page stores its editor's text whole, with no packing.
    if (n == StatementPage)
        return find<QPlainTextEdit>(root, QStringLiteral("rtfElderlyForm"))->toPlainText();
    QStringList values;
    // Values are collected in valuesOf order, which is the order show reads them back in.
    for (const Run& run : valuesOf(n)) {
        const QString base = QLatin1String(run.base);
        switch (run.kind) {
        case Kind::Text:
            for (int i = 0; i < run.count; ++i)
                values << textOf(find<QWidget>(root, indexed(base, i)));
            break;
        case Kind::Checks:
            for (int i = 0; i < run.count; ++i)
                values << (find<QCheckBox>(root, indexed(base, i))->isChecked() ? QStringLiteral("1")
                                                                                  : QStringLiteral("0"));
            break;
        case Kind::Options: {
            // An option group stores the index of its checked button, or an empty part when none
            // is checked; page D with Rent chosen stores 2 after its 8 texts.
            QString chosen;
            for (int i = 0; i < run.count; ++i)
                if (find<QRadioButton>(root, indexed(base, i))->isChecked())
                    chosen = QString::number(i);
            values << chosen;
            break;
        }
        default:
            break;
        }
    }
    // The list is handed to PackedAnswers::pack, which is why every packed text box refuses bars.
    return PackedAnswers::pack(values);
}

// Reads parts in the same order pack wrote them, starting at position 1.
void show(QWidget* root, int n, const QString& text)
{
    // The statement page takes the whole text, with no unpacking.
    if (n == StatementPage) {
        find<QPlainTextEdit>(root, QStringLiteral("rtfElderlyForm"))->setPlainText(text);
        return;
    }
    const PackedAnswers::Unpacked parts(text);
    int position = 1;
    for (const Run& run : valuesOf(n)) {
        const QString base = QLatin1String(run.base);
        if (run.kind == Kind::Options) {
            // Nothing chosen, or a value no button has, leaves the buttons as they are.
            const std::optional<QString> part = parts.at(position++);
            bool ok = false;
            const int index = part ? part->toInt(&ok) : -1;
            // The index must parse and lie within the run's buttons; a non-number or out-of-range
            // value leaves the buttons as they stand.
            if (ok && index >= 0 && index < run.count)
                find<QRadioButton>(root, indexed(base, index))->setChecked(true);
            continue;
        }
        for (int i = 0; i < run.count; ++i) {
            const std::optional<QString> part = parts.at(position++);
            // A missing part ends the page: a shorter stored string fills only its leading
            // controls and leaves the rest as they were.
            if (!part)
                return;
            if (run.kind == Kind::Text) {
                setTextOf(find<QWidget>(root, indexed(base, i)), *part);
            } else if (const std::optional<bool> tick = PackedAnswers::tickOf(*part)) {
                find<QCheckBox>(root, indexed(base, i))->setChecked(*tick);
            }
        }
    }
}

} // namespace ElderlyPages
