#pragma once

#include "platform/ui/Form.h"

// The frame window: status bar with the logged-on user and the clock, the
// menus and the toolbar; the patient list is its only child.
class mdiQEL : public Form {
    Q_OBJECT
protected:
    QWidget* createWindow() override;
    void setupUi(QWidget* window) override;
    void Form_Load() override;
};
