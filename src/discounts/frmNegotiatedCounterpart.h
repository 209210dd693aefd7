#pragma once

#include "platform/ui/Form.h"

// The sponsor funds (CDF allocations) of the patient whose assessment-and-
// referral record is open: the record window shows it modally and stays open
// underneath, and this window reads the patient from the record's boxes.
class frmNegotiatedCounterpart : public Form {
    Q_OBJECT
public:
    // Nothing sets it; it reads empty.
    QString AccountNum() const { return QString(); }

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;
};
