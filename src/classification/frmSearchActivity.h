#pragma once

#include "frmSearchService.h"

// Chooses activities of the unit's catalogue for an assessment-and-referral
// record. Unlike the service picker a single click (or moving the selection
// with the keys) removes a chosen item.
class frmSearchActivity : public CataloguePicker {
    Q_OBJECT
public:
    frmSearchActivity();

    QString Activity;      // text of the node last double-clicked
    QString ActivityCode;  // its code

protected:
    void nodeChosen(const QString& text, const QString& code) override
    {
        Activity = text;
        ActivityCode = code;
    }
};
