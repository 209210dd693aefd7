/*
 * Shows the revenue centres of the price file as a tree beside the bills area, with a draggable
 * splitter between them, and places every control at a fixed spot given in twips. setupUi must run
 * before Form_Load, because it fills the icon table that addNode reads. Form_Load builds the tree
 * from an "A" root and one child per revenue code, with nodes_ mapping each key to its item so
 * that a reused key throws DuplicateKey. Pressing the splitter handle shows a grey bar and sets
 * mbMoving; moving drags the bar, held 500 twips inside the window; releasing lays the tree,
 * handle and bills out again through SizeControls, which holds the split 1500 twips inside the
 * edges.
 */
#include "frmShowBills.h"

#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Globals.h"
#include "shell/TextHelpers.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

namespace {

constexpr int kWindowWidth = 12000;  // twips
constexpr int kWindowHeight = 9400;
constexpr int kChargesTop = 4300;
constexpr int kChargesHeight = 3500;
constexpr int kFirstSplit = 3000;
// The bar may be dragged closer to an edge than the split it drops to: with a 12000-twip window, a
// bar dropped at 800 lays out at 1500.
constexpr int kDragMargin = 500;      // the bar while dragging
constexpr int kLayoutMargin = 1500;   // the tree and the bills once dropped

// Item data role that holds each node's key, for example "A" for the root.
constexpr int kKeyRole = Qt::UserRole;

class DuplicateKey : public std::runtime_error {
public:
    // Raised by addNode on a reused key and caught by FillRevenueTree as a std::exception, which
    // ends the fill with this text.
    DuplicateKey() : std::runtime_error("Key is not unique in collection") {}
};

// The window keeps its controls where they are put, in twips.
QWidget* place(QWidget* window, QWidget* control, int left, int top, int width, int height)
{
    control->setParent(window);
    control->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return control;
}

int inTwips(int pixels)
{
    // The twips value is cut to a whole number, so a width converted twips → pixels → twips can
    // come back a few twips off.
    return static_cast<int>(Twips::fromPixels(pixels));
}

} // namespace

// ---- Controls ----------------------------------------------------------------------


void frmShowBills::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Show Patient Hospital Bills"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(twips(kWindowWidth), twips(kWindowHeight));

    auto* band = named<QLabel>(QStringLiteral("lblTitle"), QStringLiteral("Assessment and Referal "));
    QFont bandFont = band->font();
    bandFont.setBold(true);
    // A title 1.4 times the default size, for example 8 pt → 11.2 pt.
    bandFont.setPointSizeF(bandFont.pointSizeF() * 1.4);
    band->setFont(bandFont);
    band->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("background: #1f3f73; color: white; padding-left: 8px;"));
    place(window, band, 0, 0, kWindowWidth, 520);

    place(window, buildPatientFrame(), 120, 600, kWindowWidth - 240, 1800);

    place(window, new QLabel(QStringLiteral("List of Hospitalization/ Consultation :")), 120, 2480, 5000, 260);
    auto* stays = named<FlexGrid>(QStringLiteral("MSHFlexGrid1"));
    // The stays list and the bill grid are shown disabled, so they take no input.
    stays->setEnabled(false);
    place(window, stays, 120, 2760, kWindowWidth - 240, 1100);

    place(window, new QLabel(QStringLiteral("Patient Charges")), 120, kChargesTop - 320, 3000, 260);
    auto* tree = named<QTreeWidget>(QStringLiteral("tvTreeView"));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // Long centre names scroll rather than being cut.
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    place(window, tree, 0, kChargesTop, kFirstSplit, kChargesHeight);

    auto* image = named<QFrame>(QStringLiteral("imgSplitter"));
    image->setCursor(Qt::SizeHorCursor);
    // An 80-twip handle that sits exactly at the split; the bill grid starts right after it.
    place(window, image, kFirstSplit, kChargesTop, 80, kChargesHeight);

    auto* bar = named<QFrame>(QStringLiteral("picSplitter"));
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("background: #808080;"));
    // The drag bar is hidden until a press on the handle and is narrower than the handle.
    place(window, bar, kFirstSplit, kChargesTop, 40, kChargesHeight - 20);
    bar->hide();

    auto* bills = named<FlexGrid>(QStringLiteral("GridBills"));
    bills->setEnabled(false);
    place(window, bills, kFirstSplit + 80, kChargesTop, kWindowWidth - (kFirstSplit + 240), kChargesHeight);

    const int totalsTop = kChargesTop + kChargesHeight + 120;
    place(window, new QLabel(QStringLiteral("Total Amount :")), 4800, totalsTop, 2500, 300);
    place(window, named<QLineEdit>(QStringLiteral("Text2")), 7400, totalsTop, 1800, 300)->setEnabled(false);
    place(window, new QLabel(QStringLiteral("Total Amount(Revenue):")), 4800, totalsTop + 360, 2500, 300);
    place(window, named<QLineEdit>(QStringLiteral("Text1")), 7400, totalsTop + 360, 1800, 300)->setEnabled(false);

    auto* flat = named<QPushButton>(QStringLiteral("FlatBttn1"));
    flat->setFlat(true);
    flat->setAutoDefault(false);
    place(window, flat, kWindowWidth - 1500, kWindowHeight - 600, 1200, 400);

    QStyle* style = QApplication::style();
    // The keys used by addNode and the expand handlers; a key not in this table gives a null icon.
    imlTVIcons_ = {{QStringLiteral("Revenue"), style->standardIcon(QStyle::SP_FileIcon)},
                   {QStringLiteral("Close"), style->standardIcon(QStyle::SP_DirClosedIcon)},
                   {QStringLiteral("Open"), style->standardIcon(QStyle::SP_DirOpenIcon)}};

    onEvent<QMouseEvent>(image, QEvent::MouseButtonPress, this, &frmShowBills::imgSplitter_MouseDown);
    onEvent<QMouseEvent>(image, QEvent::MouseMove, this, &frmShowBills::imgSplitter_MouseMove);
    onEvent<QMouseEvent>(image, QEvent::MouseButtonRelease, this, &frmShowBills::imgSplitter_MouseUp);
    on(tree, &QTreeWidget::itemClicked, this, &frmShowBills::tvTreeView_NodeClick);
    // The root shows the open folder while it is expanded.
    on(tree, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* node) {
        // Only the root swaps its folder icon; centre nodes keep the icons they were given.
        if (node->data(0, kKeyRole).toString() == QLatin1String("A"))
            node->setIcon(0, imlTVIcons_.value(QStringLiteral("Open")));
    });
    on(tree, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* node) {
        if (node->data(0, kKeyRole).toString() == QLatin1String("A"))
            node->setIcon(0, imlTVIcons_.value(QStringLiteral("Close")));
    });
}

QWidget* frmShowBills::buildPatientFrame()
{
    auto* frame = named<QGroupBox>(QStringLiteral("fraPatientInfo"), QStringLiteral("Patient's Information"));
    auto* grid = new QGridLayout(frame);
    const char* const boxes[][2] = {{"txtPatientName", "Patient Name :"}, {"txtHospNum", "Hospital No. :"},
                                    {"txtPhysician", "Attending Physician :"}, {"txtQELnum", "QEL No. :"},
                                    {"txtRoomID", "Room No. :"}, {"txtClassification", "Classification :"}};
    // Row i % 3 and column pair (i / 3) * 2: box 4, "Room No.", goes to row 1 with its label in
    // column 2 and its box in column 3.
    for (int i = 0; i < 6; ++i) {
        auto* box = named<QLineEdit>(QString::fromLatin1(boxes[i][0]));
        box->setEnabled(false);
        grid->addWidget(new QLabel(QString::fromLatin1(boxes[i][1])), i % 3, (i / 3) * 2);
        grid->addWidget(box, i % 3, (i / 3) * 2 + 1);
    }
    // Only the box columns stretch, the left one more, so the labels keep their natural width.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    return frame;
}

void frmShowBills::Form_Load()
{
    // Cleared first because addNode checks every new key against nodes_.
    nodes_.clear();
    mbMoving = false;
    QTreeWidget* tree = tvTreeView();
    // The root has no selected image, so it shows the same icon whether it is selected or not.
    QTreeWidgetItem* root = addNode(nullptr, QStringLiteral("A"), QStringLiteral("All Cost Centers"),
                                    QStringLiteral("Close"), QString());
    root->setExpanded(true);
    root->setIcon(0, imlTVIcons_.value(QStringLiteral("Open")));
    FillRevenueTree(tree,
                    QStringLiteral("Select RevenueID AS Code, ItemName AS particular FROM Build_File..tbCoRevenueCode"),
                    QStringLiteral("A"));
    // The split opens where every centre's name shows whole.
    tree->resizeColumnToContents(0);
    // The width in pixels needed to show the widest name: the column plus both frame edges plus a
    // vertical scrollbar. It is turned into twips, and at least kFirstSplit is used.
    const int names = tree->columnWidth(0) + 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width();
    float split = std::max(static_cast<float>(kFirstSplit), static_cast<float>(inTwips(names)));
    // SizeControls may pull the split back to 1500 twips inside the right edge.
    SizeControls(split);
}

QTreeWidget* frmShowBills::tvTreeView()
{
    return control<QTreeWidget>(QStringLiteral("tvTreeView"));
}

QWidget* frmShowBills::imgSplitter()
{
    return control<QWidget>(QStringLiteral("imgSplitter"));
}

QWidget* frmShowBills::picSplitter()
{
    return control<QWidget>(QStringLiteral("picSplitter"));
}

int frmShowBills::windowWidth()
{
    // Uses the frame geometry, which includes the window frame, so it is slightly wider than the
    // client area the controls sit in.
    return inTwips(window()->frameGeometry().width());
}

// ---- The tree ------------------------------------------------------------------------

QTreeWidgetItem* frmShowBills::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                       const QString& image, const QString& selectedImage)
{
    // A key already in nodes_ throws DuplicateKey before any item is created, so the tree and the
    // map stay in step.
    if (nodes_.contains(key))
        throw DuplicateKey();
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvTreeView());
    node->setText(0, text);
    node->setData(0, kKeyRole, key);
    QIcon icon = imlTVIcons_.value(image);
    // Builds one icon whose Normal pixmaps come from the image and whose Selected pixmaps come
    // from the selected image, so that a centre shows its revenue icon while selected.
    if (!selectedImage.isEmpty()) {
        const QIcon selected = imlTVIcons_.value(selectedImage);
        QIcon both;
        for (const QSize& size : icon.availableSizes())
            both.addPixmap(icon.pixmap(size), QIcon::Normal);
        for (const QSize& size : selected.availableSizes())
            both.addPixmap(selected.pixmap(size), QIcon::Selected);
        icon = both;
    }
    node->setIcon(0, icon);
    nodes_.insert(key, node);
    return node;
}

void frmShowBills::FillRevenueTree(QTreeWidget* tree, const QString& query, const QString& parentKey)
{
    try {
        Recordset rs = gCurrentUser->SQLCONNECTION().open(sql(query));
        // The parent must already be in nodes_; the root is added in Form_Load before the fill.
        QTreeWidgetItem* parent = nodes_.value(parentKey);
        // Each child's key is the parent key followed by the trimmed code: a code " 12 " under the
        // root becomes "A12".
        for (; !rs.eof(); rs.moveNext())
            addNode(parent, parentKey + rs.text(QStringLiteral("Code")).trimmed(),
                    rs.text(QStringLiteral("Particular")), QStringLiteral("Close"), QStringLiteral("Revenue"));
    } catch (const DbError& e) {
        // A failure shows its message and keeps the nodes already added.
        MsgBox(e.description(), Msg::OKOnly);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), Msg::OKOnly);
    }
}

void frmShowBills::tvTreeView_NodeClick(QTreeWidgetItem* node)
{
    // The centre's code (empty for the root). Its bill lines have no source,
    // so the view stays as it is.
    const QString centre = MidFrom(node->data(0, kKeyRole).toString(), QStringLiteral("2"));
    Q_UNUSED(centre);
}

// ---- The splitter ------------------------------------------------------------------------

void frmShowBills::imgSplitter_MouseDown(QMouseEvent*)
{
    const QRect image = imgSplitter()->geometry();
    QWidget* bar = picSplitter();
    // Half the handle's width in twips, so the bar is drawn narrower than the handle and 20 twips
    // shorter, over the handle's top-left corner.
    const int width = static_cast<int>(inTwips(image.width())) / 2;
    bar->setGeometry(image.left(), image.top(), twips(width), twips(inTwips(image.height()) - 20));
    bar->show();
    // Raised so the bar draws above the bill grid while it is dragged.
    bar->raise();
    mbMoving = true;
}

void frmShowBills::imgSplitter_MouseMove(QMouseEvent* event)
{
    if (!mbMoving)
        return;
    // The mouse position is relative to the handle, so adding the handle's own x gives a position
    // within the window.
    int position = inTwips(imgSplitter()->x()) + inTwips(qRound(event->position().x()));
    position = std::max(position, kDragMargin);
    position = std::min(position, windowWidth() - kDragMargin);
    QWidget* bar = picSplitter();
    bar->move(twips(position), bar->y());
}

void frmShowBills::imgSplitter_MouseUp(QMouseEvent*)
{
    // Lays out at wherever the bar was last moved, then hides the bar and ends the drag.
    float x = static_cast<float>(inTwips(picSplitter()->x()));
    SizeControls(x);
    picSplitter()->hide();
    mbMoving = false;
}

void frmShowBills::SizeControls(float& x)
{
    const float width = static_cast<float>(windowWidth());
    if (x < kLayoutMargin)
        x = kLayoutMargin;
    if (x > width - kLayoutMargin)
        x = width - kLayoutMargin;
    QTreeWidget* tree = tvTreeView();
    tree->resize(twips(x), tree->height());
    QWidget* image = imgSplitter();
    image->move(twips(x), image->y());
    auto* bills = control<QWidget>(QStringLiteral("GridBills"));
    // The tree's width is read back after the resize. Example: in a 12000-twip window with x =
    // 4000, the tree is 4000 wide and the bills start at 4080 with a width of 12000 − (4000 + 240)
    // = 7760.
    const int treeWidth = inTwips(tree->width());
    bills->setGeometry(twips(x + 80), bills->y(), twips(width - (treeWidth + 240)), bills->height());
    // Stretches the handle to the tree's top and height, so it stays level with the tree.
    image->setGeometry(image->x(), tree->y(), image->width(), tree->height());
}
