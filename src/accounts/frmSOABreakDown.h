#pragma once

#include "platform/ui/Form.h"

#include <QString>

class ctlGrid;

// The HMO and company shares of an admission's statement of account: the
// hospital charges grouped by medicare type, each group with its cyan total
// row, and the doctors' fees. The user types the "HMO/Comp" part of lines and
// sees what remains ("Excess"); Save stores the shares again. Modal:
//
//   auto* soa = forms().get<frmSOABreakDown>();
//   soa->AdmissionNumber = list->IDNUM();
//   soa->HospNumber = list->HospNum();
//   soa->showModal();
class frmSOABreakDown : public Form {
public:
    // Every call of the window works on this admission.
    QString AdmissionNumber;
    // Kept for the callers that set it; the window does not use it.
    QString HospNumber;

    // Lays out both grids and loads them, on what the grids already hold.
    void Refresh_Data();
    // False: nothing is printed from here.
    bool PrintSOA() const { return printSOA_; }
    // Whether the charges load with the estimated PHIC.
    bool Estimated() const { return estimated_; }
    // The gross of the admission's charges so far; 0 when the server has none.
    double LoadIncrementalGross();

    // The name of a medicare group on the statement.
    static QString GroupName(const QString& medicareType);

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    ctlGrid* grdHospCharges();
    ctlGrid* grdProfFee();

    void SetupGrids();
    void LoadHospitalCharges();
    void LoadProfessionalFees();
    void MarkGroupRows();
    void ComputeGroupTotals(const QString& medicareType);
    void ComputeFeeExcess(int row);
    bool SaveHospitalChargeShares();
    bool SaveProfessionalFeeShares();

    void grdHospCharges_EnterCell(bool& Cancel);
    void grdHospCharges_AfterValidate();
    void grdProfFee_AfterValidate();
    void optOptions_Click(int Index);
    void chkMedEstimated_Click();

    bool printSOA_ = false;
    bool estimated_ = false;
};
