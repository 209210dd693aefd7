/*
 * Fills the single intake-sheet window from saved rows, and provides the case-number steps that a
 * save runs. LoadIntakeSheet reads one row and puts columns into boxes, pickers and ticks; saved
 * patient data overrides the master's only where it is non-empty. LoadIntakeRecommendations binds
 * the recommendations grid. For case numbers, RefuseLongCaseNumber runs before a save,
 * CaseNumberToSave runs inside the save's transaction, and CheckCaseNumberKept runs after storing.
 * The last two throw DbError so that the save rolls back.
 */
#include "LoadData.h"

#include "frmIntakeSurveySheet.h"

#include "platform/db/Currency.h"
#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MessageBox.h"
#include "shell/CaseNumber.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A flag stored as a bit, a number or the words "true"/"false".
bool isTrue(const QVariant& value)
{
    // Null is false, and "TRUE" in any case is true. Other text is true only when it parses as a
    // non-zero number, so "1", "-1" and "0.5" are true while "0", "" and "yes" are false.
    if (value.isNull())
        return false;
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool numeric = false;
    const double number = text.toDouble(&numeric);
    return numeric && number != 0;
}

// Ticks only; a box ticked before stays ticked.
void tick(frmIntakeSurveySheet* sheet, const char* name, bool on)
{
    // Because this never unticks, a false flag keeps whatever state earlier steps left.
    if (on)
        sheet->control<QCheckBox>(QLatin1String(name))->setChecked(true);
}

// The save keeps "Male" or "Female"; any other text leaves the options as
// the patient master set them.
void putSavedSex(frmIntakeSurveySheet* sheet, const QString& sex)
{
    // Case and surrounding spaces are ignored, so " male " picks optSexMale.
    for (const auto& [words, option] : {std::pair{"Male", "optSexMale"}, std::pair{"Female", "optSexFemale"}}) {
        if (sex.trimmed().compare(QLatin1String(words), Qt::CaseInsensitive) == 0)
            sheet->control<QRadioButton>(QLatin1String(option))->setChecked(true);
    }
}

// The save keeps the address as street, ", ", barangay, ", " and the town and
// province box; the three boxes get their parts back. The town and province
// are the last two parts when they are no longer the master's. A text of
// another form leaves the boxes as they are.
void putSavedAddress(frmIntakeSurveySheet* sheet, const QString& address)
{
    const QString separator = QStringLiteral(", ");
    QString province = sheet->boxText(QStringLiteral("txtProvince"));
    // Example: with the box "Town, Prov" and the address "12 Main, Brgy 5, Town, Prov", the
    // province is kept. With a different box, at least four parts are needed, and the last two
    // become the province.
    if (!address.endsWith(separator + province)) {
        const QStringList parts = address.split(separator);
        if (parts.size() < 4)
            return;
        province = parts.mid(parts.size() - 2).join(separator);
    }
    // This strips ", " and the province from the end. The last ", " left then divides street from
    // barangay, so any earlier commas stay in the street.
    const QString streetAndBarangay = address.left(address.size() - province.size() - separator.size());
    const qsizetype cut = streetAndBarangay.lastIndexOf(separator);
    // With no separator, all three boxes, the province included, stay untouched.
    if (cut < 0)
        return;
    sheet->setBoxText(QStringLiteral("txtHouseStreet"), streetAndBarangay.left(cut));
    sheet->setBoxText(QStringLiteral("txtBarangay"), streetAndBarangay.mid(cut + separator.size()));
    sheet->setBoxText(QStringLiteral("txtProvince"), province);
}

} // namespace

void LoadIntakeSheet(const QString& idNum)
{
    frmIntakeSurveySheet* sheet = forms().get<frmIntakeSurveySheet>();
    // The row is found by the window's txtHospitalNo text, so that box must be filled before this
    // call.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_LoadExistIntakeSheet"),
                                  {sheet->boxText(QStringLiteral("txtHospitalNo")), idNum}));
    if (rs.eof())
        return;

    auto text = [&rs](const char* column) { return rs.text(QLatin1String(column)); };
    auto put = [&](const char* box, const char* column) { sheet->setBoxText(QLatin1String(box), text(column)); };
    // An empty date leaves the picker's date as the earlier steps set it.
    auto date = [&](const char* picker, const char* column) {
        const QDateTime value = rs.dateTime(QLatin1String(column));
        if (value.isValid())
            sheet->setPickerDate(QLatin1String(picker), value.date());
    };

    // The box is ticked only when the column is not null and its number is exactly 1.
    if (!rs.isNull(QStringLiteral("SeniorCitizen")) && rs.number(QStringLiteral("SeniorCitizen")) == 1)
        tick(sheet, "chkSeniorCitizen", true);
    put("txtQELW", "QELW");
    put("txtCaseNo", "QELNumber");
    date("txtExpiry", "ExpiryDate");
    date("DTDateInterviewed", "InterviewDate");
    put("txtEducation", "Education");
    put("cmbCategory", "Category");
    put("cboClassCode", "Code");
    put("txtClassification", "Classification");
    put("txtStatus", "WorkStatus");
    put("txtSalary", "Salary");
    put("txtSourceInfo", "InfoSource");
    put("cboReferringParty", "ReferringParty");
    put("txtReferredBy", "ReferredBy");
    date("DTDateReferred", "DateReferred");
    put("txtRefferAd", "ReferralAddress");
    put("txtDocDSWD", "DSWDSCSR");
    put("txtDocAOCert", "AOCert");
    put("txtDocCertEmploy", "CertOfEmployment");
    put("txtDocMayorOff", "TreasurerMayorOffice");
    put("txtDocBrgyClear", "BrgyClearance");
    put("txtDocOthers", "Others");
    put("txtChiefComp", "ChiefComplaint");
    put("txtDiagnosis", "Diagnosis");
    put("txtTreatment", "Treatment");
    put("txtMDOtherInfo", "OtherMDInfo");
    put("txtOtherResources", "Resources");
    put("txtExpenses", "Expenses");
    put("txtOtherProb", "OtherProblem");
    put("txtDiagnostic", "DiagnosticImpress");
    put("txtGoalPlan", "HelpingGoals");
    put("txtActionTaken", "ActionTaken");
    put("txtEmployer", "Employer");
    put("txtEmploymentAd", "EmployerAddress");
    put("txtSSSMember", "SSSGSISNum");
    put("txtPhilhealth", "Philhealth");
    // Birth place is taken from the save only when the box is still empty.
    if (sheet->boxText(QStringLiteral("txtBirthPlace")).isEmpty())
        put("txtBirthPlace", "BirthPlace");
    // The patient's data as the sheet saved it; the master's stays where the
    // sheet saved none. The master itself is registration's to change.
    for (const auto& [box, column] : {std::pair{"txtLastname", "LastName"}, std::pair{"txtFirstname", "FirstName"},
                                      std::pair{"txtMiddle", "MiddleName"}, std::pair{"txtTelNo", "TelNo"},
                                      std::pair{"txtOccupation", "Occupation"}, std::pair{"txtReligion", "Religion"},
                                      std::pair{"cmbCS", "CivilStatus"}, std::pair{"txtBirthdate", "BirthDate"},
                                      std::pair{"txtAge", "Age"}}) {
        // An empty saved column leaves the master's value already in the box.
        if (!text(column).isEmpty())
            put(box, column);
    }
    putSavedSex(sheet, text("Sex"));
    putSavedAddress(sheet, text("Address"));

    // Sheets of older saves hold the problem's own words instead of 1; the
    // words compared are those the older saves wrote.
    auto flag = [&](const char* column, const char* words) {
        const QString value = text(column);
        // The comparison is exact: case-sensitive and untrimmed.
        return value == QLatin1String(words) || value == QLatin1String("1");
    };
    tick(sheet, "chkFinancialProb", flag("FinancialProb", "Financial Problem"));
    tick(sheet, "chkDifficultyProb", flag("Difficulty", "Difficulty in coping with stress"));
    tick(sheet, "chkAggressiveProb", flag("Aggressiveness", "Aggressiveness/Stubborness/Demanding Traits"));
    tick(sheet, "chkRefusalProb", flag("Refusal", "Refusal to Accept Treatment"));
    // Either the older saves' wording or any true value, per isTrue, selects the irregular option.
    if (text("IrregularCheckUp") == QLatin1String("Irregular Check-up") || isTrue(rs.value(QStringLiteral("IrregularCheckUp"))))
        sheet->control<QRadioButton>(QStringLiteral("optIrregular"))->setChecked(true);
    // These columns carry the same names as their check boxes.
    for (const char* problem : {"chkHealthCondition", "chkFoodNutrition", "chkEmployment", "chkEconomicRes",
                                "chkHousing", "chkOthersProblem"})
        tick(sheet, problem, isTrue(rs.value(QLatin1String(problem))));
    put("txtTextSpecified", "txtTextSpecified");
    put("txtSWAssesment", "txtSWAssesment");
    put("txtUISOtherSourceIncomeDetails", "OtherSourceofIncomeDetails");
    // A null amount leaves the box's text as it was.
    if (!rs.isNull(QStringLiteral("OtherIncomeSourceAmount"))) {
        // As a user types an amount: two decimals, more only where the amount has them.
        const Currency amount = rs.currency(QStringLiteral("OtherIncomeSourceAmount"));
        // An amount with at most two places shows two, so 1234.5 shows as "1234.50". Otherwise it
        // is formatted to four places and trailing zeros are chopped, so 12.345 keeps three.
        const bool cents = amount.rounded(2) == amount;
        QString shown =
            Workstation::current().formatNumber(amount, cents ? QStringLiteral("0.00") : QStringLiteral("0.0000"));
        if (!cents)
            while (shown.endsWith(QLatin1Char('0')))
                shown.chop(1);
        sheet->setBoxText(QStringLiteral("txtIUSOtherSourceIncomeAmount"), shown);
    }
}

void LoadIntakeRecommendations(const QString& idNum, const QString& hospNum)
{
    // Parameters bind in order: hospNum for Hospnum, then idNum for IdNum.
    Recordset rs = db().open(sql(QStringLiteral(
        " Select TypeofAssistance,  CAST(AmountofAssistance as Numeric(10,2)) AmountofAssistance, ModeofAssistance, "
        "FundSource From QEL..tbQELRecommendations  where Hospnum = ? and IdNum = ?"),
        {hospNum, idNum}));
    // None saved: the grid keeps its two blank rows.
    if (rs.eof())
        return;
    frmIntakeSurveySheet* sheet = forms().get<frmIntakeSurveySheet>();
    auto* grid = sheet->control<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    // Column 0 is fixed and row 0 is the header, so the loop below starts at row 1 and the amount
    // sits in column 2.
    grid->setFixedCols(1);
    grid->bind(rs);
    // Amounts with two places, whatever the server's numeric text.
    for (int row = 1; row < grid->rows(); ++row) {
        // An amount text that does not parse is left as the server gave it.
        if (const auto amount = Currency::parse(grid->textMatrix(row, 2)))
            grid->setTextMatrix(row, 2, Workstation::current().formatNumber(*amount, QStringLiteral("0.00")));
    }
    // One blank row is added after the loaded rows, and cmdAdd is disabled.
    grid->setRows(grid->rows() + 1);
    grid->setVisible(true);
    sheet->control<QPushButton>(QStringLiteral("cmdAdd"))->setEnabled(false);
    // A width of 0 hides the fixed column 0.
    grid->setColWidths({0, 2750, 2750, 2750, 2750});
    const char* const headers[] = {"Type of Assistance", "Amount of Assistance", "Mode of Assistance", "Fund Source"};
    for (int col = 1; col <= 4; ++col)
        grid->setTextMatrix(0, col, QLatin1String(headers[col - 1]));
}

QString GetNewCaseNumber()
{
    // The output parameter @QELNum is a string of size 10; an empty output list gives an empty
    // text.
    const QVariantList out = db().executeOutputs(call(QStringLiteral("QEL..QEL_GetNewQELNumber")),
                                                 {OutputParameter{QStringLiteral("@QELNum"), QMetaType::fromType<QString>(), 10}});
    return out.value(0).toString();
}

QString PatientCaseNumber(const QString& hospNum)
{
    Recordset rs = db().open(sql(QStringLiteral("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                                 {hospNum.trimmed()}));
    // No master row gives an empty text.
    return rs.eof() ? QString() : rs.text(QStringLiteral("QELNum")).trimmed();
}

namespace {

QString LongCaseNumberRefusal(const QString& number)
{
    // The message is the CaseNumberTooLong text followed by the limit kCaseNumberLength.
    return CaseNumberTooLong(number)
           + QStringLiteral(" Nothing was saved: give the patient a number of at most %1 characters in Edit QEL "
                            "Number, then save again.")
                 .arg(kCaseNumberLength);
}

} // namespace

bool RefuseLongCaseNumber(const QString& owned)
{
    // A number exactly kCaseNumberLength long is accepted.
    if (owned.size() <= kCaseNumberLength)
        return false;
    MsgBox(LongCaseNumberRefusal(owned), Msg::Exclamation, QStringLiteral("Message"));
    return true;
}

QString CaseNumberToSave(const QString& hospNum, const QString& inBox, bool create)
{
    // The owned number wins over the box, because another workstation may have assigned it after
    // the window opened.
    if (const QString owned = PatientCaseNumber(hospNum); !owned.isEmpty()) {
        // Refused before the save began as a rule; this stops a number given meanwhile.
        if (owned.size() > kCaseNumberLength)
            throw DbError(-1, QStringLiteral("Quelcare"), LongCaseNumberRefusal(owned));
        return owned;
    }
    // When create is false, the box's text is returned even if it is empty.
    if (!inBox.isEmpty() || !create)
        return inBox;
    const QString number = GetNewCaseNumber();
    // A whitespace-only number from the server counts as none and aborts the save.
    if (number.trimmed().isEmpty())
        throw DbError(-1, QStringLiteral("QEL_GetNewQELNumber"),
                      QStringLiteral("The server gave no case number. Nothing was saved."));
    return number;
}

void CheckCaseNumberKept(const QString& hospNum, const QString& stored)
{
    const QString owned = PatientCaseNumber(hospNum);
    // This returns quietly when the stored number is blank, when the patient owns none, or when
    // the two match, ignoring case and the stored number's surrounding spaces.
    if (stored.trimmed().isEmpty() || owned.isEmpty() || owned.compare(stored.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    throw DbError(-1, QStringLiteral("Quelcare"),
                  QStringLiteral("Another workstation gave this patient the case number %1 while this save ran. "
                                 "Nothing was saved: save again to keep that number.")
                      .arg(owned));
}

// Each non-blank piece is prefixed with ", ". NULLIF turns a blank piece into NULL, and ISNULL
// then drops it. SUBSTRING from position 3 removes the first ", ". Example: "Fever", none, "Cough"
// and a blank text give "Fever, Cough".
Recordset OpenOutpatientHistory(const QString& visitNumber)
{
    // The coded complaints and the free text joined by ", ", an empty or
    // missing one left out (a missing free text would empty the whole join).
    return db().open(sql(QStringLiteral(
        "SELECT AdmDiagnosis, SUBSTRING("
        "ISNULL(', ' + NULLIF(LTRIM(RTRIM(Build_File.dbo.fn_GetChiefComplaint(isnull(ChiefComplaintID1, 0)))), ''), '') + "
        "ISNULL(', ' + NULLIF(LTRIM(RTRIM(Build_File.dbo.fn_GetChiefComplaint(isnull(ChiefComplaintID2, 0)))), ''), '') + "
        "ISNULL(', ' + NULLIF(LTRIM(RTRIM(Build_File.dbo.fn_GetChiefComplaint(isnull(ChiefComplaintID3, 0)))), ''), '') + "
        "ISNULL(', ' + NULLIF(LTRIM(RTRIM(Convert(varchar, ChiefComplaints))), ''), ''), 3, 1000) ChiefComplaints, "
        "AdmImpression "
        "FROM patient_data..tboutpatienthistory "
        "WHERE IDNum = ?"),
        {visitNumber}));
}
