#pragma once

#include "platform/ui/Form.h"

class FlexGrid;
class QKeyEvent;
class QLineEdit;
class QPushButton;

// The unit's fund sources: a modal picker of the active ones that also adds
// and edits them. The intake sheet's recommendations open it from their
// fund-source cell and read the answer after it has closed:
//
//   forms().get<frmFundSourcesList>()->showModal();
//   if (forms().get<frmIntakeSurveySheet>()->blnSelected)
//       use(gSelectedFundSource);
//
// Two panels share the window: the picker (fraFundSources) and the editor of
// every fund source (fraFundSourceListAll). The text boxes and buttons are the
// control arrays txtFundSourceName(0..2) (code, name, the editor's search box)
// and cmdButton(0..6).
class frmFundSourcesList : public Form {
    Q_OBJECT
protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    QLineEdit* txtFundSourceName(int index);
    QPushButton* cmdButton(int index);

    void cmdButton_Click(int index);
    void MSHFlexFundSourceList_DblClick();
    void MSHFlexFundSourceListAll_DblClick();
    bool txtFundSourceName_KeyPress(QKeyEvent* event);
    bool txtSearchBox_KeyDown(QKeyEvent* event);

    void SearchActiveFundSources(const QString& searchText);
    void SearchAllFundSources(const QString& searchText);
    // Fills a list from its query: enabled with its first row current when it
    // holds a fund source, else one blank row and disabled.
    void fillList(FlexGrid* list, const QString& format, const QList<int>& widths, const QString& statement,
                  const QString& searchText);
    void SaveFundSource();
    void ShowFundSourcePanel(bool closeOrClear);
    void clearEditBoxes();
};
