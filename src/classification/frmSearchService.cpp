/*
 * Implements a catalogue picker: a tree of catalogue entries, read lazily through the entry
 * procedure, beside a list of chosen entries. Each tree node stores its key ("A" plus the code)
 * and whether its children have been read; each list item stores its code under CodeRole.
 * Form_Load builds the top level from the entries under "0", reads the children of a fixed set of
 * nodes, and fills the list from the caller's ResultCode. A double-click adds a node to the list,
 * removal works by code, and OK writes the list back as a bar-terminated code string.
 */
#include "frmSearchService.h"

#include "shell/Globals.h"
#include "shell/TextHelpers.h"

#include "platform/ui/ColumnWidths.h"
#include "platform/ui/FlexGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

constexpr int KeyRole = Qt::UserRole;         // "A" followed by the entry's code
// Stays false until AddChildNodes has read the node's children, so a double-click queries each
// node at most once.
constexpr int LoadedRole = Qt::UserRole + 1;  // the node's children have been read
// Tree items and list items are separate item types, so this role can share Qt::UserRole with
// KeyRole without clashing.
constexpr int CodeRole = Qt::UserRole;        // a chosen item's code

// The nodes whose children are read at opening, in this order; each is in the
// tree by its turn when the catalogue has it.
const char* const kOpenedAtStart[] = {
    "A1.1", "A1.2", "A1.2.3", "A1.3", "A1.3.2", "A1.3.5", "A1.4",
    "A1.5", "A1.6", "A1.7", "A1.8", "A1.8.1", "A1.8.2", "A1.8.3",
};

// For example, code 1.2 gives key A1.2, and codeOfKey turns A1.2 back into 1.2.
QString nodeKey(const QString& code)
{
    return QLatin1Char('A') + code;
}

// The code behind a node's key: the key without its leading "A".
QString codeOfKey(const QString& key)
{
    return key.mid(1).trimmed();
}

} // namespace

CataloguePicker::CataloguePicker(Catalogue catalogue) : catalogue_(std::move(catalogue)) {}

QTreeWidget* CataloguePicker::tvServices()
{
    return control<QTreeWidget>(QStringLiteral("tvServices"));
}

QListWidget* CataloguePicker::selectedList()
{
    return control<QListWidget>(catalogue_.listName);
}

QString CataloguePicker::itemCode(const QListWidgetItem* item)
{
    return item ? item->data(CodeRole).toString() : QString();
}

void CataloguePicker::setupUi(QWidget* window)
{
    setCaption(catalogue_.caption);
    window->resize(twips(9600), twips(6600));

    auto* tree = named<QTreeWidget>(QStringLiteral("tvServices"));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    ColumnWidths::tipCutCells(tree);
    // A double-click reads a node's children first; the handler opens it.
    tree->setExpandsOnDoubleClick(false);

    auto* list = named<QListWidget>(catalogue_.listName);
    // The code rides after a run of blanks, out of sight.
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* frame = new QGroupBox(QStringLiteral("Selected Services"));
    auto* hint = new QLabel(QStringLiteral("Double-click item to remove selected item."));
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(list, 1);
    inFrame->addWidget(hint);

    auto* cmdOK = named<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    auto* cmdCancel = named<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    // Neither button is auto-default, so neither becomes the dialog's default button when it has
    // focus.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* body = new QHBoxLayout;
    body->addWidget(tree, 3);
    body->addWidget(frame, 2);

    auto* layout = new QVBoxLayout(window);
    // Only the service picker builds the title band and the search box; their named controls exist
    // only in that case.
    if (catalogue_.searchFrame) {
        auto* band = new QFrame;
        band->setAutoFillBackground(true);
        QPalette palette = band->palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 128));
        palette.setColor(QPalette::WindowText, Qt::white);
        band->setPalette(palette);
        auto* title = new QLabel(QStringLiteral("Quelcares"));
        QFont font = title->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.5);
        title->setFont(font);
        (new QHBoxLayout(band))->addWidget(title);

        // Kept as the window always showed it; it searches nothing.
        auto* search = new QGroupBox(QStringLiteral("Search Service"));
        auto* txtService = named<QLineEdit>(QStringLiteral("txtService"));
        auto* Command3 = named<QPushButton>(QStringLiteral("Command3"), QStringLiteral("..."));
        Command3->setAutoDefault(false);
        auto* inSearch = new QHBoxLayout(search);
        inSearch->addWidget(txtService, 1);
        inSearch->addWidget(Command3);

        layout->addWidget(band);
        layout->addWidget(search);
    }
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    on(tree, &QTreeWidget::itemDoubleClicked, this, &CataloguePicker::tvServices_DblClick);
    // The activity picker removes an item on any selection change, arrow keys included; the
    // service picker removes one only on a double-click.
    if (catalogue_.removeOnClick)
        on(list, &QListWidget::itemSelectionChanged, this, &CataloguePicker::list_Remove);
    else
        on(list, &QListWidget::itemDoubleClicked, this, &CataloguePicker::list_Remove);
    on(cmdOK, &QPushButton::clicked, this, &CataloguePicker::cmdOK_Click);
    on(cmdCancel, &QPushButton::clicked, this, &CataloguePicker::cmdCancel_Click);
}

void CataloguePicker::Form_Load()
{
    QTreeWidget* tree = tvServices();
    tree->clear();
    // The top-level entries are the ones the entry procedure returns for code 0.
    Recordset top = entriesUnder(QStringLiteral("0"));
    addNodes(nullptr, top);
    if (catalogue_.expandLastTopNode && tree->topLevelItemCount() > 0)
        tree->topLevelItem(tree->topLevelItemCount() - 1)->setExpanded(true);

    // A catalogue without one of these entries just has nothing to show there.
    for (const char* key : kOpenedAtStart) {
        // Order matters: A1.2.3 can only be found after A1.2's children have been read, which the
        // list does just before it.
        if (findNode(QLatin1String(key)))
            AddChildNodes(QLatin1String(key));
    }
    // This runs last and reads the ResultCode the caller set before showing the form.
    LoadSelectedList();
}

Recordset CataloguePicker::entriesUnder(const QString& code)
{
    return db().open(call(catalogue_.entryProcedure, {code}));
}

QTreeWidgetItem* CataloguePicker::findNode(const QString& key)
{
    // Walks the whole tree in pre-order, so a key is found at any depth and the first match wins.
    for (QTreeWidgetItemIterator it(tvServices()); *it; ++it) {
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    }
    return nullptr;
}

void CataloguePicker::addNodes(QTreeWidgetItem* parent, Recordset& rs)
{
    QTreeWidget* tree = tvServices();
    // moveFirst rewinds first, so a recordset that has already been read can be passed in again.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString key = nodeKey(rs.text(QStringLiteral("Code")));
        // A code the tree shows already keeps its first place.
        if (findNode(key))
            continue;
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        node->setText(0, rs.text(QStringLiteral("Description")));
        node->setData(0, KeyRole, key);
        node->setData(0, LoadedRole, false);
    }
}

void CataloguePicker::AddChildNodes(const QString& key)
{
    // A key that is not in the tree reads nothing and marks nothing.
    QTreeWidgetItem* node = findNode(key);
    if (!node)
        return;
    Recordset children = entriesUnder(codeOfKey(key));
    addNodes(node, children);
    // The node is marked read even when the query returned no children, so a double-click does not
    // query it again.
    node->setData(0, LoadedRole, true);
}

void CataloguePicker::LoadSelectedList()
{
    selectedList()->clear();
    // Every code is followed by "|": the piece after the last bar is not a code.
    const QStringList pieces = ResultCode.split(QLatin1Char('|'));
    // For example, "1.2.1|1.3.4|" splits into 1.2.1, 1.3.4 and an empty piece, so i takes the
    // values 0 and 1. An empty ResultCode gives one empty piece and loads nothing, and "1.2"
    // without a bar loads nothing either.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QString code = pieces[i].trimmed();
        // Each code gets its own lookup, in list order. The table name comes from the catalogue
        // and the code is passed as a parameter.
        Recordset rs = db().open(
            sql(QStringLiteral("select * from %1 WHERE CODE = ?").arg(catalogue_.entryTable), {code}));
        // A code the catalogue does not hold is dropped.
        if (!rs.eof())
            addListItem(rs.text(QStringLiteral("Description")), rs.text(QStringLiteral("Code")));
    }
}

void CataloguePicker::addListItem(const QString& description, const QString& code)
{
    auto* item = new QListWidgetItem(description + Spaces(100) + code);
    // The code is read back whole from here, whatever its length.
    item->setData(CodeRole, code.trimmed());
    selectedList()->addItem(item);
}

void CataloguePicker::tvServices_DblClick()
{
    QTreeWidgetItem* node = tvServices()->currentItem();
    if (!node)
        return;
    const QString key = node->data(0, KeyRole).toString();
    // Only unread nodes with a real code (a key longer than the bare "A") are queried. The
    // expansion is flipped from its state before the read, so the first double-click opens a
    // closed node.
    if (!node->data(0, LoadedRole).toBool() && key.size() > 1) {
        const bool wasExpanded = node->isExpanded();
        AddChildNodes(key);
        node->setExpanded(!wasExpanded);
    } else if (node->childCount() > 0) {
        // A node that has already been read only toggles, and only if it has children.
        node->setExpanded(!node->isExpanded());
    }

    const QString code = codeOfKey(key);
    const QString text = node->text(0);
    // The subclass records the node even when it is already in the list and nothing gets added.
    nodeChosen(text, code);

    QListWidget* list = selectedList();
    for (int i = 0; i < list->count(); ++i) {
        // Whole stored codes are compared, so 1.2 and 1.2.1 count as different entries.
        if (itemCode(list->item(i)) == code) {
            MsgBox(QStringLiteral("Item is already added in the list."), Msg::Information);
            return;
        }
    }
    addListItem(text, code);
}

void CataloguePicker::list_Remove()
{
    // removeCode's own changes to the list fire itemSelectionChanged again; this flag makes
    // list_Remove ignore them.
    if (removing_)
        return;
    QListWidget* list = selectedList();
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    if (chosen.isEmpty())
        return;
    // Only the first selected item's code is used, but every item carrying that code is removed.
    removeCode(itemCode(chosen.first()));
}

void CataloguePicker::removeCode(const QString& code)
{
    QListWidget* list = selectedList();
    removing_ = true;
    // The destructor clears removing_ on every way out of this function.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{removing_};
    // Every copy goes: a code is either chosen or not.
    for (int i = list->count() - 1; i >= 0; --i) {
        // Walking backwards keeps the indexes of the items not yet checked valid after takeItem.
        if (itemCode(list->item(i)) == code)
            delete list->takeItem(i);
    }
    // Nothing stays selected, so the next click or arrow key picks afresh.
    list->setCurrentItem(nullptr);
}

void CataloguePicker::cmdOK_Click()
{
    QListWidget* list = selectedList();
    QString codes;
    for (int i = 0; i < list->count(); ++i)
        codes += itemCode(list->item(i)) + QLatin1Char('|');
    ResultCode = codes;
    Selected = true;
    unload();
}

// For the service catalogue, items are removed by double-click, no top node starts expanded, and
// the title band and search box are shown.
frmSearchService::frmSearchService()
    : CataloguePicker({QStringLiteral("Select Service"), QStringLiteral("lstServices"),
                       QStringLiteral("QEL..sp_QEL_GetService"), QStringLiteral("QEL..tbQELServiceCategory"),
                       /*removeOnClick*/ false, /*expandLastTopNode*/ false, /*searchFrame*/ true})
{
}
