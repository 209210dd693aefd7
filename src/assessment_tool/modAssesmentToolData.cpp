/*
 * Moves data between the single assessment-tool window and the database. Loaders fill the window's
 * boxes and options by control name from the patient-search component and from stored procedures
 * and queries. The Values functions read those boxes and the tool's variables into ordered
 * parameter lists, which the Save functions pass to stored procedures. Text and SetText treat line
 * edits, plain-text edits and combo boxes alike, and throw FormError on any other control.
 * LoadIntakeData is meant to follow the master and admission loaders, since its saved values
 * override theirs. CaseNumberBox restores the case number box if a save throws, and StatementDate
 * and StatementTime normalise box text for statements.
 */
#include "modAssesmentToolData.h"

#include "frmAssesmentTool.h"
#include "PackedAnswers.h"
#include "ctlATOtherAdult.h"

#include "intake/LoadData.h"
#include "platform/db/Workstation.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>

#include <exception>

namespace modAssesmentToolData {

namespace {

frmAssesmentTool* tool()
{
    // Every helper looks the window up through forms() on each call, so all of them act on
    // whatever instance that registry returns.
    return forms().get<frmAssesmentTool>();
}

QRadioButton* option(const char* base, int index)
{
    // Returns one member of an indexed group of radio buttons, chosen by base name and index.
    return tool()->control<QRadioButton>(QLatin1String(base), index);
}

// ---- what other pages of the tool supply --------------------------------------

// The adult panel's findings and interventions texts.
ctlATOtherAdult* adultPanel()
{
    return tool()->control<ctlATOtherAdult>(QStringLiteral("ctlATOtherInfoPartAdult2"));
}

// ---- value helpers --------------------------------------------------------------

QString interviewDateTime()
{
    frmAssesmentTool* t = tool();
    // Joins the two pickers as "MM/dd/yyyy HH:mm:ss" with a 24-hour clock, so 2:07:09 PM becomes
    // "14:07:09".
    return t->control<QDateEdit>(QStringLiteral("dtpATDateInterview"))->date().toString(QStringLiteral("MM/dd/yyyy"))
           + QLatin1Char(' ')
           + t->control<QTimeEdit>(QStringLiteral("dtpATTimeInterview"))->time().toString(QStringLiteral("HH:mm:ss"));
}

QString admissionDateTime()
{
    // Text in either box that does not parse passes through unchanged, so the result is not always
    // a well-formed date-time.
    return StatementDate(Text(QStringLiteral("txtATAdmDate"))) + QLatin1Char(' ')
           + StatementTime(Text(QStringLiteral("txtAdmTime")));
}

QString civilStatusText(const QString& code)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("1"), QStringLiteral("SINGLE")},    {QStringLiteral("2"), QStringLiteral("MARRIED")},
        {QStringLiteral("3"), QStringLiteral("WIDOW")},     {QStringLiteral("4"), QStringLiteral("SEPARATED")},
        {QStringLiteral("5"), QStringLiteral("DIVORCED")},  {QStringLiteral("6"), QStringLiteral("COMMON LAW")},
        {QStringLiteral("7"), QStringLiteral("ANNULLED")}};
    // Codes "1" to "7" map to a status. Any other value, including an empty one, yields "CHILD".
    return texts.value(code, QStringLiteral("CHILD"));
}

// A saved option value: a whole number within the group's indexes, else none.
int optionIndex(const QString& value, int last)
{
    bool ok = false;
    // Trims before parsing, so " 3 " gives 3. With last 14, "abc", "-1" and "15" all give -1.
    const int n = value.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= last ? n : -1;
}

} // namespace

// ---- boxes ------------------------------------------------------------------------

QString Text(const QString& name)
{
    QWidget* w = tool()->control<QWidget>(name);
    // The control types are tried in a fixed order. Any other widget type, such as a date picker,
    // throws FormError with the control's name.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        return multi->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    throw FormError(QStringLiteral("%1 is not a text box").arg(name).toStdString());
}

void SetText(const QString& name, const QString& text)
{
    QWidget* w = tool()->control<QWidget>(name);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        multi->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(text);
    else
        throw FormError(QStringLiteral("%1 is not a text box").arg(name).toStdString());
}

// Keeps the box text and the number of exceptions already in flight, so the destructor can tell
// whether its own scope is being left by a throw.
CaseNumberBox::CaseNumberBox() : before_(Text(QStringLiteral("txtMSWDNum"))), exceptions_(std::uncaught_exceptions())
{
}

CaseNumberBox::~CaseNumberBox()
{
    // Restores the box only when more exceptions are in flight than at construction, that is, when
    // the scope is being unwound. A normal exit keeps the new number.
    if (std::uncaught_exceptions() > exceptions_) {
        try {
            // SetText can throw FormError. That is swallowed here, because a second exception
            // escaping a destructor during unwinding would terminate the program.
            SetText(QStringLiteral("txtMSWDNum"), before_);
        } catch (...) {
        }
    }
}

QString StatementDate(const QString& text)
{
    // Blank or whitespace-only text comes back exactly as given, untrimmed.
    if (text.trimmed().isEmpty())
        return text;
    // Parsing follows the workstation's own date reading. Text it cannot read comes back unchanged
    // rather than as an empty date.
    const QDateTime value = Workstation::current().parseDateTime(text.trimmed());
    return value.isValid() ? value.date().toString(QStringLiteral("MM/dd/yyyy")) : text;
}

QString StatementTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The first format that parses wins: 24-hour forms first, then 12-hour forms with and without
    // a space before AM/PM. "2:05 PM" fails "H:mm" but matches "h:mm AP", giving "14:05:00";
    // "14:05" matches "H:mm", also giving "14:05:00".
    for (const char* form : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ssAP", "h:mmAP"}) {
        const QTime value = QTime::fromString(trimmed, QLatin1String(form));
        if (value.isValid())
            return value.toString(QStringLiteral("HH:mm:ss"));
    }
    // When no format matches, the original untrimmed text is returned.
    return text;
}

// ---- loaders ----------------------------------------------------------------------

void LoadPatientMaster(const QString& hospNum)
{
    PatientSearch::PatientMasterObject* master = gPatientSearch->PatientMaster();
    QString number = hospNum;
    // A patient who is not found leaves every box untouched, including the interview date and
    // time.
    if (!master->LoadPatient(number))
        return;

    // A sex code other than "M" or "F" leaves the combo box as it was.
    if (master->Sex == QLatin1String("M"))
        SetText(QStringLiteral("cmbATSex"), QStringLiteral("MALE"));
    else if (master->Sex == QLatin1String("F"))
        SetText(QStringLiteral("cmbATSex"), QStringLiteral("FEMALE"));
    SetText(QStringLiteral("cmbATCS"), civilStatusText(master->CivilStatus));

    const QDateTime now = QDateTime::currentDateTime();
    tool()->control<QDateEdit>(QStringLiteral("dtpATDateInterview"))->setDate(now.date());
    // The time is rebuilt from hours, minutes and seconds to drop milliseconds, matching the whole
    // seconds that interviewDateTime writes.
    tool()->control<QTimeEdit>(QStringLiteral("dtpATTimeInterview"))->setTime(QTime(now.time().hour(),
                                                                                    now.time().minute(),
                                                                                    now.time().second()));

    SetText(QStringLiteral("txtHospNum"), master->HospitalNumber);
    SetText(QStringLiteral("txtATLastName"), master->LastName);
    SetText(QStringLiteral("txtATFirstName"), master->FirstName);
    SetText(QStringLiteral("txtATMiddleName"), master->MiddleName);
    SetText(QStringLiteral("txtATAge"), master->Age);
    SetText(QStringLiteral("txtATReligion"), master->Religion.Description);
    SetText(QStringLiteral("txtATOccupation"), master->Occupation);
    SetText(QStringLiteral("txtATDOB"),
            master->BirthDate.isValid() ? Workstation::usDate(master->BirthDate) : QString());
    SetText(QStringLiteral("txtATBirthPlace"), master->BirthPlace);
    const PatientSearch::AddressRecord& a = master->Address;
    // Joined as "street barangay, town, province". Empty parts still leave their separators, so an
    // empty town gives "street barangay, , province".
    SetText(QStringLiteral("txtATPermanentAddress"),
            a.HouseStreet + QLatin1Char(' ') + a.Barangay + QStringLiteral(", ") + a.Town + QStringLiteral(", ")
                + a.Province);
}

void LoadAdmission(const QString& idNum)
{
    QString number = idNum;
    // An admission that does not validate leaves the boxes as the master loader left them.
    if (!gPatientSearch->ValidateAdmission(number))
        return;
    const PatientSearch::AdmissionObject* admission = gPatientSearch->Admission();
    SetText(QStringLiteral("txtATAdmDate"), Workstation::usDate(admission->AdmissionDate.date()));
    // Written in 24-hour form, which StatementTime reads back when admissionDateTime builds the
    // statement value.
    SetText(QStringLiteral("txtAdmTime"), admission->AdmissionDate.time().toString(QStringLiteral("HH:mm:ss")));
    SetText(QStringLiteral("txtATWard"), admission->Room.RoomID);
    SetText(QStringLiteral("txtATMedDataAdmDiag"), admission->History.AdmittingDiagnosis);
}

void LoadOutpatientVisit(const QString& visitNum)
{
    PatientSearch::OutPatientObject& visit = gPatientSearch->PatientClass()->clsoutpatient;
    QString number = visitNum;
    // The date, time and ward are set only if the visit opens. The history lookup below runs
    // either way.
    if (visit.OpenOutPatient(number)) {
        SetText(QStringLiteral("txtATAdmDate"), Workstation::usDate(visit.AdmissionDate.date()));
        SetText(QStringLiteral("txtAdmTime"), visit.AdmissionDate.time().toString(QStringLiteral("HH:mm:ss")));
        SetText(QStringLiteral("txtATWard"), QStringLiteral("ER/OPD"));
    }
    Recordset rs = OpenOutpatientHistory(visitNum);
    // The history fills the diagnosis only into an empty box, so a diagnosis already present is
    // kept.
    if (!rs.eof() && Text(QStringLiteral("txtATMedDataAdmDiag")).isEmpty())
        SetText(QStringLiteral("txtATMedDataAdmDiag"), rs.text(QStringLiteral("AdmDiagnosis")));
}

void LoadIntakeData(const QString& hospNum, const QString& idNum)
{
    frmAssesmentTool* t = tool();
    // The PhilHealth code belongs to this patient only.
    t->strATPHICMembership.clear();

    // Both stay empty when no row is found, and are still handed to EmptyStub at the end.
    QString code, category;
    // Only the first row of the result is read.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_LoadExistIntakeSheet_for_AT"), {hospNum, idNum}));
    if (!rs.eof()) {
        auto text = [&rs](const char* column) { return rs.text(QLatin1String(column)); };
        // put copies one column into one box. Through SetText it throws if the named control is
        // not a text box.
        auto put = [&](const char* box, const char* column) { SetText(QLatin1String(box), text(column)); };

        put("txtMSWDNum", "QELNumber");
        put("txtATEducAtt", "Education");
        // An interview never dated keeps the date and time the patient loader
        // set. The tool's own saved interview comes back whole, so a later save
        // keeps its time; the intake sheet keeps a date only, so its interview
        // gives the date and the time stays the loader's.
        const QDateTime interview = rs.dateTime(QStringLiteral("InterviewDate"));
        // An invalid stored value leaves the date set by LoadPatientMaster.
        if (interview.isValid())
            t->control<QDateEdit>(QStringLiteral("dtpATDateInterview"))->setDate(interview.date());
        const QDateTime ownInterview = rs.dateTime(QStringLiteral("ToolInterviewDate"));
        if (ownInterview.isValid()) {
            const QTime at = ownInterview.time();
            t->control<QTimeEdit>(QStringLiteral("dtpATTimeInterview"))
                ->setTime(QTime(at.hour(), at.minute(), at.second()));
        }
        code = text("Code");
        category = text("Category");
        put("txtATMonthlyIncome", "Salary");
        put("cmbATGender", "Gender");
        put("txtATOccupation", "Occupation");
        put("txtATOccupationType", "OccupationType");
        put("txtATHouseIncome", "HouseIncome");
        put("txtATPerCapitaIncome", "IncomePerCapita");
        // The household page shows the same totals.
        for (const char* pair : {"txtATFCTotalIncome|txtATHouseIncome", "txtATFCPerCapita|txtATPerCapitaIncome"}) {
            const QStringList names = QString::fromLatin1(pair).split(QLatin1Char('|'));
            // The household boxes are filled only when a child widget with that object name
            // exists, so a window without that page is skipped.
            if (t->window()->findChild<QWidget*>(names[0]))
                SetText(names[0], Text(names[1]));
        }
        put("txtATOtherSourceOfIncome", "OtherIncomeSource");
        put("txtATPIN", "PHICPIN");
        put("cmbATTypeofLiving", "LivingType");
        put("txtATMemClassOthers", "SecMemClassOthers");
        put("txtATBeneficial", "Beneficial");
        put("txtATAdverse", "Adverse");
        put("txtaATOtherSourceIncomeDetails", "OtherSourceofIncomeDetails");
        put("txtATNationality", "Nationality");

        const QString wardType = text("WardType");
        // Only "0" or "1" ticks a ward-type option. Any other value ticks neither, and
        // PatientDemographyValues then sends an empty ward type.
        if (wardType == QLatin1String("0") || wardType == QLatin1String("1"))
            option("optATWardType", wardType.toInt())->setChecked(true);

        const QString classCode = text("ClassCode");
        // "01" to "03" tick the sub-class option of that index, and "04" to "09" the main-class
        // one. "05" ticks optATMainClass(5), while "5" or "10" ticks nothing.
        for (int i = 1; i <= 3; ++i)
            if (classCode == QStringLiteral("0%1").arg(i))
                option("optATSubClass", i)->setChecked(true);
        for (int i = 4; i <= 9; ++i)
            if (classCode == QStringLiteral("0%1").arg(i))
                option("optATMainClass", i)->setChecked(true);

        // Only whole numbers 0 to 14 tick a membership option. Anything else leaves the group as
        // it was.
        const int membership = optionIndex(text("OtherSectorialMembership"), 14);
        if (membership >= 0) {
            // Ticking runs the option's own handler, which keeps the Others text only for 14.
            option("optATMembership", membership)->setChecked(true);
            if (membership == 14)
                t->control<QLineEdit>(QStringLiteral("txtATMemClassOthers"))->setReadOnly(false);
        }
        const int phic = optionIndex(text("PHICMembership"), 1);
        // Only 0 or 1 ticks a PhilHealth option.
        if (phic >= 0)
            option("optATPHICMem", phic)->setChecked(true);

        // What was saved wins over the patient master and the admission; the
        // master itself is registration's to change.
        for (const char* pair : {"txtATBirthPlace|BirthPlace", "txtATPermanentAddress|PermanentAddress",
                                 "txtATTemporaryAddress|TemporaryAddress", "txtATLastName|LastName",
                                 "txtATFirstName|FirstName", "txtATMiddleName|MiddleName", "txtATAge|Age",
                                 "txtATDOB|BirthDate", "txtATReligion|Religion", "txtATWard|Ward",
                                 "cmbATSex|Sex", "cmbATCS|CivilStatus"}) {
            const QStringList names = QString::fromLatin1(pair).split(QLatin1Char('|'));
            const QString value = rs.text(names[1]);
            // An empty saved column does not overwrite what the master or admission loaders put in
            // the box.
            if (!value.isEmpty())
                SetText(names[0], value);
        }

        put("txtATMedDataPresentTreatment", "PresentTreatmentPlan");
        put("txtATMedDataPrevTreatment", "ATMedDataPrevTreatment");
        put("txtATMedDataProblemsSymptoms", "ProbSympDuration");
        put("txtATMedDataAccess", "HealthAccessibility");
        put("txtATMedDataRefReason", "ATMedDataRefReason");
        put("txtATMedDataPrognosis", "ATMedDataPrognosis");
        put("txtATMedDataMedications", "ATMedDataMedications");
        put("txtATMedDataPhysician", "ATMedDataPhysician");
        put("txtATMedDataLastVisit", "ATMedDataLastVisit");
        put("txtATmedDataBarriers", "ATmedDataBarriers");
        put("txtATMedDataFallen", "ATMedDataFallen");
        put("txtATMedDataERCare", "ATMedDataERCare");
        put("txtATBeenHosp", "ATBeenHosp");
        put("txtATPlacedinFacility", "ATPlacedinFacility");
        put("txtATSoughtMentalCare", "ATSoughtMentalCare");
        // Saved by the medical save; without it the next save would empty it.
        put("txtATMedDataFinalDiag", "ATMedDataFinalDiag");
    }
    // The recordset is closed before the case-number lookup and the calls below.
    rs.close();
    // A patient who owns a number shows it when no saved sheet or record holds one.
    if (Text(QStringLiteral("txtMSWDNum")).isEmpty())
        SetText(QStringLiteral("txtMSWDNum"), PatientCaseNumber(hospNum));
    // Runs after the PhilHealth option was ticked above, and after strATPHICMembership was cleared
    // at the top.
    t->AT_For_PHICMembership();

    // Only mode "B" loads the adult panel, matching AssessmentDataValues, which reads that panel
    // only in mode "B".
    if (t->varMode == QLatin1String("B"))
        adultPanel()->AT_Let_strAssesment(hospNum);
    EmptyStub(code, category);
}

void EmptyStub(const QString& code, const QString& category)
{
    Q_UNUSED(code);
    Q_UNUSED(category);
}

void LoadInformant(const QString& idNum)
{
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_qel_LoadInformant"), {idNum}));
    // No informant row leaves the boxes as they were.
    if (rs.eof())
        return;
    SetText(QStringLiteral("txtATReferralInformantName"), rs.text(QStringLiteral("InformantName")));
    SetText(QStringLiteral("txtATReferralInformantAddress"), rs.text(QStringLiteral("InformantAddress")));
    SetText(QStringLiteral("txtATReferralRelationship"), rs.text(QStringLiteral("InformantRelation")));
    SetText(QStringLiteral("txtATRefInfoCelNum"), rs.text(QStringLiteral("InformantTelNum")));
    SetText(QStringLiteral("txtRefInfoAge"), rs.text(QStringLiteral("InformantAge")));
}

void LoadReferral(const QString& idNum)
{
    // The ID is bound as a parameter. Only the first matching row is read.
    Recordset rs = db().open(sql(QStringLiteral("Select * from tBQELPatientReferral Where IDNum = ?"), {idNum}));
    if (rs.eof())
        return;
    SetText(QStringLiteral("txtReferralName"), rs.text(QStringLiteral("ReferralName")));
    SetText(QStringLiteral("txtReferralType"), rs.text(QStringLiteral("ReferralType")));
    SetText(QStringLiteral("txtReferralAddress"), rs.text(QStringLiteral("ReferralAddress")));
    SetText(QStringLiteral("txtReferralTelNum"), rs.text(QStringLiteral("ReferralContactNum")));
}

// ---- saves ------------------------------------------------------------------------

QVariantList AssessmentDataValues()
{
    frmAssesmentTool* t = tool();
    const QString& main = t->strATMainClass;
    const QString& sub = t->strATSubClass;
    QString assessment, recommendation;
    // Modes other than "B" and "C" send an empty assessment and recommendation.
    if (t->varMode == QLatin1String("B")) {
        assessment = adultPanel()->AT_Set_strAssesment();
        recommendation = adultPanel()->AT_Set_strRec();
    } else if (t->varMode == QLatin1String("C")) {
        assessment = t->strElderAssesmentText;
        // The adult panel is not loaded in this mode: its interventions stay empty.
    }
    // When one class is empty, both positions get the other: an empty main with sub "02" sends
    // "02" twice. When both are empty, both are sent empty.
    return {t->varHospnum,
            t->varIDNum,
            Text(QStringLiteral("txtMSWDNum")),
            main.isEmpty() ? sub : main,
            sub.isEmpty() ? main : sub,
            interviewDateTime(),
            gEmployeeCode,
            PackedAnswers::backQuoted(assessment),
            Text(QStringLiteral("txtATBeneficial")),
            Text(QStringLiteral("txtATAdverse")),
            PackedAnswers::backQuoted(recommendation)};
}

QVariantList PatientDemographyValues()
{
    frmAssesmentTool* t = tool();
    const QString interview = interviewDateTime();
    QString wardType;
    // Neither option ticked sends an empty ward type.
    if (option("optATWardType", 0)->isChecked())
        wardType = QStringLiteral("0");
    else if (option("optATWardType", 1)->isChecked())
        wardType = QStringLiteral("1");
    auto text = [](const char* box) { return Text(QLatin1String(box)); };
    // The same interview value fills the 14th and 20th parameters. It is computed once so the two
    // cannot differ by a second.
    return {t->varHospnum,
            t->varIDNum,
            text("txtATLastName"),
            text("txtATFirstName"),
            text("txtATMiddleName"),
            text("cmbATSex"),
            StatementDate(text("txtATDOB")),
            text("cmbATCS"),
            text("txtATOccupation"),
            text("txtATAge"),
            text("txtATBirthPlace"),
            text("txtATReligion"),
            admissionDateTime(),
            interview,
            t->strATMainClass,
            t->strATSubClass,
            text("txtATEducAtt"),
            text("txtATWard"),
            text("txtATMonthlyIncome"),
            interview,
            text("txtMSWDNum"),
            text("txtATTemporaryAddress"),
            t->strATMembership,
            text("txtATPermanentAddress"),
            text("cmbATGender"),
            text("txtATOccupationType"),
            text("txtATHouseIncome"),
            text("txtATOtherSourceOfIncome"),
            text("txtATPerCapitaIncome"),
            text("txtATPIN"),
            text("cmbATTypeofLiving"),
            t->strATPHICMembership,
            text("txtATMemClassOthers"),
            text("txtaATOtherSourceIncomeDetails"),
            wardType,
            text("txtATNationality")};
}

QVariantList MedicalDataValues(const QString& hospNum, const QString& idNum)
{
    // Unlike the other Values functions, the patient and admission keys come from the caller, not
    // from the tool's variables. The list holds 2 keys, 12 back-quoted texts and 5 plain ones: 19
    // values in all.
    QVariantList values{hospNum, idNum};
    // Frames 0 to 9 keep a quote as a back quote; the counts of frame 10 go as typed.
    for (const char* box : {"txtATMedDataAdmDiag", "txtATMedDataFinalDiag", "txtATMedDataProblemsSymptoms",
                            "txtATMedDataPresentTreatment", "txtATMedDataAccess", "txtATMedDataPrevTreatment",
                            "txtATMedDataRefReason", "txtATMedDataPrognosis", "txtATMedDataMedications",
                            "txtATMedDataPhysician", "txtATMedDataLastVisit", "txtATmedDataBarriers"})
        values << PackedAnswers::backQuoted(Text(QLatin1String(box)));
    for (const char* box : {"txtATMedDataFallen", "txtATMedDataERCare", "txtATBeenHosp", "txtATPlacedinFacility",
                            "txtATSoughtMentalCare"})
        values << Text(QLatin1String(box));
    return values;
}

QVariantList InformantValues()
{
    // Keyed only by the admission ID, and six values in all. ReferralValues below likewise sends
    // five values keyed by the ID.
    return {tool()->varIDNum,
            Text(QStringLiteral("txtATReferralInformantName")),
            Text(QStringLiteral("txtATReferralInformantAddress")),
            Text(QStringLiteral("txtATReferralRelationship")),
            Text(QStringLiteral("txtATRefInfoCelNum")),
            Text(QStringLiteral("txtRefInfoAge"))};
}

QVariantList ReferralValues()
{
    return {tool()->varIDNum, Text(QStringLiteral("txtReferralName")), Text(QStringLiteral("txtReferralType")),
            Text(QStringLiteral("txtReferralAddress")), Text(QStringLiteral("txtReferralTelNum"))};
}

void TakeCaseNumber(bool create)
{
    // The box is overwritten with the number the save will store. A CaseNumberBox created before
    // this call puts the prior text back if the save then throws.
    SetText(QStringLiteral("txtMSWDNum"),
            CaseNumberToSave(tool()->varHospnum, Text(QStringLiteral("txtMSWDNum")), create));
}

void SaveAssessmentData()
{
    // The values are read from the boxes at the moment of the call, so any loader or
    // TakeCaseNumber must run first.
    db().execute(call(QStringLiteral("QEL..sp_QEL_SaveAssesmentData"), AssessmentDataValues()));
}

void SavePatientDemography()
{
    db().execute(call(QStringLiteral("QEL..sp_QEL_SavePatientDemography"), PatientDemographyValues()));
}

void SaveInformantAndReferral()
{
    // Two separate statements. If the referral call throws, the informant call has already been
    // executed.
    db().execute(call(QStringLiteral("QEL..sp_QEL_InsertUpdateInformant"), InformantValues()));
    db().execute(call(QStringLiteral("QEL..sp_QEL_InsertUpdateReferral"), ReferralValues()));
}

} // namespace modAssesmentToolData
