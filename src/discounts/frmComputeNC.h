#pragma once

#include "clsQEL.h"
#include "platform/db/Currency.h"
#include "platform/ui/Form.h"

#include <QString>
#include <optional>

class FlexGrid;
class QLineEdit;
class Recordset;

// The negotiated counterpart of the patient list's current patient: what the
// class discount covers in each charge group, the counterpart and the amount
// to pay, with each group's covered items on a tab. Everything is computed as
// it loads; it writes nothing.
//
//   forms().get<frmComputeNC>()->showModal();
class frmComputeNC : public Form {
    Q_OBJECT
public:
    void setHospNum(const QString&) {}

    // The notice printed for the counterpart; nothing offers it today.
    void PrintCounterpartNotice();

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    enum class Kind { In, Out };
    struct Group {
        const char* name;
        int grid;
        int inCode;
        int outCode;  // 0: none
        const char* amountBox;
    };
    void LoadGroupAmount(const Group& group, Kind kind);
    void LoadCTScanAmount(Kind kind);
    void LoadBloodAmount(Kind kind);
    void LoadClassFractions();
    void ComputeCounterpart();
    void CheckEnteredCounterpart();
    void closeWindow() { unload(); }
    void showAmounts(const Group& group, const Recordset& rs);

    Currency figure(const char* box);
    QLineEdit* txt(const char* name);
    FlexGrid* flgShowItems(int index);

    bool patientFound_ = false;
    QString classCode_;
    std::optional<clsQEL> qel_;
};
