#pragma once

#include "platform/ui/Form.h"

#include <QHash>
#include <QIcon>
#include <QString>

class QMouseEvent;
class QTreeWidget;
class QTreeWidgetItem;

// The bills view: the price file's revenue centres as a tree beside the area
// of a patient's charges, with a splitter between them. The patient header,
// the list of stays and the bill lines are laid out and stay empty. Modal:
//
//   forms().get<frmShowBills>()->showModal();
class frmShowBills : public Form {
public:
    // Lays out tree, splitter and bill grid with the splitter at x (twips),
    // held 1500 twips inside the window's edges.
    void SizeControls(float& x);

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    QWidget* buildPatientFrame();
    QTreeWidget* tvTreeView();
    QWidget* imgSplitter();
    QWidget* picSplitter();
    int windowWidth();

    // One child of the parent per row of the query, keyed by the parent's key
    // and the row's trimmed code. A failure ends the fill with its message.
    void FillRevenueTree(QTreeWidget* tree, const QString& query, const QString& parentKey);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image,
                             const QString& selectedImage);

    void imgSplitter_MouseDown(QMouseEvent* event);
    void imgSplitter_MouseMove(QMouseEvent* event);
    void imgSplitter_MouseUp(QMouseEvent* event);
    void tvTreeView_NodeClick(QTreeWidgetItem* node);

    QHash<QString, QTreeWidgetItem*> nodes_;
    QHash<QString, QIcon> imlTVIcons_;
    bool mbMoving = false;
};
