// A class given in the class editor is the admission's class in every window
// that shows it or computes with it; the patient's earlier admission keeps its
// own, and every record keeps the class its worker saved.
#include "ARRTestSupport.h"

#include "classification/frmAssessment.h"
#include "discounts/frmComputeDiscount.h"
#include "platform/report/PageTexts.h"
#include "platform/report/Report.h"
#include "shell/AppPath.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"

#include <QAction>
#include <QRegularExpression>

#include <functional>

#include <tuple>

namespace {

const QString kHosp = QStringLiteral("09000001");
const QString kEarlier = QStringLiteral("249990");
const QString kCurrent = QStringLiteral("250001");

// What the windows show of one admission's class.
struct Shown {
    QString discountCode;  // the discount computation's header
    QString roomLine;      // its ROOM AND BOARD line after Recompute: code|department|actual|Medicare|discount
    QString discountTotal;
    QString ncClass;       // the negotiated counterpart's header, room fraction and counterpart
    QString ncRoomRate;
    QString ncRoomNC;
    QString fundClass;     // the fund view's header
    QString recordClass;   // the assessment-and-referral record's class
    QString recordCode;
    QString formCode;      // the single-panel form's class
    QString formClass;
    QString printedCode;   // the record as the reprint command prints it
    QString printedClass;

    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os)
{
    const QStringList parts{s.discountCode, s.roomLine, s.discountTotal, s.ncClass, s.ncRoomRate, s.ncRoomNC,
                            s.fundClass, s.recordClass, s.recordCode, s.formCode, s.formClass, s.printedCode,
                            s.printedClass};
    *os << parts.join(QStringLiteral(" / ")).toStdString();
}

// A room charge of 12,150.00 at the rates of SUBSIDIZED 2 (75 %) and SUBSIDIZED 3 (90 %).
const Shown kSubsidized2{"C2", "RA|ROOM AND BOARD|12150|0|9112.5", "9,112.50", "SUBSIDIZED 2", "0.75", "9112.5",
                         "C2- SUBSIDIZED 2", "C2 -SUBSIDIZED 2", "C2", "C2", "SUBSIDIZED 2", "C2", "SUBSIDIZED 2"};
const Shown kSubsidized3{"C3", "RA|ROOM AND BOARD|12150|0|10935", "10,935.00", "SUBSIDIZED 3", "0.9", "10935",
                         "C3- SUBSIDIZED 3", "C3 -SUBSIDIZED 3", "C3", "C3", "SUBSIDIZED 3", "C3", "SUBSIDIZED 3"};

class ClassEverywhereTest : public ARRTest {
protected:
    void SetUp() override
    {
        ARRTest::SetUp();
        Patient p;
        p.qelNum = QStringLiteral("2024-900001");
        p.classCode = QStringLiteral("C2");
        p.validity = today().addDays(-10);
        p.expiry = today().addDays(355);
        addPatient(p);
        // An earlier stay, discharged, and the stay now; both service, both assessed C2.
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, RoomID, DoctorID, "
                            "PatientClass) VALUES (?, ?, ?, ?, 'W201', 'D0001', 'S')"),
             {kEarlier, kHosp, QDateTime(today().addDays(-200), QTime(9, 0)),
              QDateTime(today().addDays(-195), QTime(10, 0))});
        addAdmission(kCurrent, kHosp, QStringLiteral("S"));
        for (const auto& [idNum, days] : {std::pair{kEarlier, -199}, std::pair{kCurrent, -1}}) {
            exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, "
                                "IntakeDate, ExpiryDate, WorkerCode, AssessDate) "
                                "VALUES (?, ?, '2024-900001', 'C2', ?, ?, 'E0101', ?)"),
                 {kHosp, idNum, today().addDays(days), today().addDays(days + 365),
                  QDateTime(today().addDays(days), QTime(11, 0))});
            exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, "
                                "Description, Amount, DrCr) VALUES (?, ?, ?, 'RA', 'ROOM', 12150, 'D')"),
                 {idNum, kHosp, today().addDays(days)});
        }
        exec(QStringLiteral("UPDATE QEL..tbQELClassification SET Room = 0.75, Procedures = 0.75, Supplies = 0.5, "
                            "Medicines = 0.5 WHERE Type = 'C2'"));
        exec(QStringLiteral("UPDATE QEL..tbQELClassification SET Room = 0.9, Procedures = 0.9, Supplies = 0.75, "
                            "Medicines = 0.75 WHERE Type = 'C3'"));
        forms().get<mdiQEL>()->show();
    }
    void TearDown() override
    {
        messages.clear();
        ARRTest::TearDown();
    }

    // The admission picked in the main window's list of in-patients (a visit:
    // of out-patients).
    void pick(const QString& idNum, const QString& hospNum = kHosp)
    {
        frmListPatient* list = forms().get<frmListPatient>();
        WindowDriver l(list->window());
        l.type("txtHospNum", hospNum);
        const int type = Workstation::current().isNumeric(idNum) ? 0 : 1;
        l.click(Form::indexedName(QStringLiteral("optPatientType"), type));
        l.clickItem("lvwSearchPatient", idNum);
        ASSERT_EQ(list->IDNUM(), idNum);
    }
    // Back in the event loop after a window closed: the list it hands back is shown afresh.
    static void settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    static void command(const char* name)
    {
        forms().get<mdiQEL>()->menuItem(QLatin1String(name))->trigger();
    }
    // A modal window opened by the command, read and closed.
    void readModal(const char* name, const std::function<void(ModalWindow&)>& read)
    {
        driver.onNextModal([read](ModalWindow& w) {
            read(w);
            if (w.window()->isVisible())
                w.close();
        });
        command(name);
    }

    // File > Edit Patient Classification: Service, the class named, SAVE.
    void giveClass(const QString& idNum, const QString& className, const QString& hospNum = kHosp)
    {
        pick(idNum, hospNum);
        driver.onNextModal([className](ModalWindow& w) {
            w.check("optClass(1)");
            w.select("cmbClassification", className);
            w.click("cmdSave");
        });
        command("mnuEditPatClass");
        EXPECT_EQ(messages.last().prompt, QStringLiteral("Record Updated"));
    }

    // Every window opened on the admission, as the user opens them, and read.
    Shown windowsOn(const QString& idNum)
    {
        Shown s;
        pick(idNum);
        command("mnuComputeDiscount");
        {
            WindowDriver w(forms().get<frmComputeDiscount>()->window());
            s.discountCode = w.text("txtCode");
            messages.reply(Msg::Yes);
            w.click("cmdRecompute");
            for (int r = 0; r < w.rowCount("mshDiscount"); ++r) {
                if (w.cell("mshDiscount", r, 1) != QLatin1String("RA"))
                    continue;
                QStringList cells;
                for (int c = 1; c <= 5; ++c)
                    cells.append(w.cell("mshDiscount", r, c));
                s.roomLine = cells.join(QLatin1Char('|'));
            }
            s.discountTotal = w.text("lblTotalCovered");
            w.click("cmdExit");
            settle();
        }

        pick(idNum);
        readModal("mnuComputeNC", [&s](ModalWindow& w) {
            s.ncClass = w.text("txtClassification");
            s.ncRoomRate = w.text("txtRmDiscount");
            s.ncRoomNC = w.text("txtRmNC");
        });
        pick(idNum);
        readModal("mnuCDF", [&s](ModalWindow& w) { s.fundClass = w.text("txtClassification"); });
        pick(idNum);
        readModal("mnuARR", [&s](ModalWindow& w) {
            s.recordClass = w.text("cboClassification");
            s.recordCode = w.text("lblCode");
        });
        pick(idNum);
        readModal("mnuRePrintARR", [&s](ModalWindow&) {
            if (!gReport)
                return;
            const Recordset& record = gReport->data(QStringLiteral("record"));
            s.printedCode = record.text(QStringLiteral("ClassCode"));
            s.printedClass = record.text(QStringLiteral("Classification"));
        });

        // The single-panel form has no command: it opens on the list's patient.
        pick(idNum);
        forms().get<frmAssessment>()->show();
        {
            WindowDriver w(forms().get<frmAssessment>()->window());
            s.formCode = w.text("cboClassCode");
            s.formClass = w.text("txtClassification");
            w.close();
        }
        settle();
        return s;
    }

    // "View Computation of Discount": what it shows, then Cancel.
    QStringList discountWindowOn(const QString& idNum, const QString& hospNum = kHosp)
    {
        pick(idNum, hospNum);
        command("mnuComputeDiscount");
        WindowDriver w(forms().get<frmComputeDiscount>()->window());
        const QStringList shown{w.text("txtCode"), w.text("lblTotalCovered")};
        w.click("cmdExit");
        settle();
        return shown;
    }
    static QString billOf(const QString& idNum)
    {
        return Workstation::current().isNumeric(idNum) ? QStringLiteral("BILLING..tbBillDailyBill")
                                                       : QStringLiteral("BILLING..tbBillOPDailyOut");
    }
    // The unit's discount lines the admission's bill holds: "item|amount|case number".
    QStringList billLines(const QString& idNum)
    {
        Recordset rs = server_.db().open(
            sql(QStringLiteral("SELECT ISNULL(ItemID, '') || '|' || Amount || '|' || ISNULL(RefNum, '') "
                               "FROM %1 WHERE IdNum = ? AND RevenueID = 'QF' ORDER BY 1").arg(billOf(idNum)),
                {idNum}));
        QStringList lines;
        for (; !rs.eof(); rs.moveNext())
            lines.append(rs.text(0));
        return lines;
    }
    // "Detailed SOA" of the admission: the lines the viewer shows.
    QStringList statementOf(const QString& idNum, const QString& hospNum = kHosp)
    {
        setAppPath(QStringLiteral(QUELCARE_SOURCE_DIR));
        pick(idNum, hospNum);
        QStringList lines;
        driver.onNextModal([&lines](ModalWindow& viewer) {
            if (gReport)
                lines = printedLines(*gReport);
            viewer.close();
        });
        command("mnuViewPatientBill");
        setAppPath({});
        return lines;
    }
    void newCaseNumber(const QString& number)
    {
        pick(kCurrent);
        driver.onNextModal([number](ModalWindow& w) {
            w.type("txtNewQELNo", number);
            w.click("cmdUpdate");
            w.close();
        });
        command("mnuEditQELNo");
        EXPECT_EQ(messages.last().prompt, QStringLiteral("Records Successfully Updated"));
    }
    // The record window: the class for a year, saved; special with the counterpart when one is given.
    void recordClass(const QString& name, const QString& idNum = kCurrent, const QString& counterpart = {})
    {
        saveRecord(idNum, [name, counterpart](ModalWindow& w) {
            w.select("cboClassification", name);
            w.type("mskRange1", us(today().addYears(1)));
            if (!counterpart.isEmpty()) {
                w.check("chkSpecial");
                w.type("txtNC", counterpart);
            }
        });
    }
    // The record window opened on the stay, filled in, saved and its summary answered.
    void saveRecord(const QString& idNum, const std::function<void(ModalWindow&)>& fill)
    {
        pick(idNum);
        driver.onNextModal([this, fill](ModalWindow& w) {
            fill(w);
            messages.reply(Msg::Yes);
            w.click("cmdSave");
            if (w.window()->isVisible())
                w.click("cmdClose");
        });
        command("mnuARR");
        EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for ")))
            << messages.last().prompt.toStdString();
    }

    QString recordClassOf(const QString& idNum)
    {
        return scalar(QStringLiteral("SELECT ClassCode FROM QEL..tbQELAssessmentReferral WHERE IDNum = ? "
                                     "ORDER BY AssessDate DESC, ARRNum DESC"),
                      {idNum})
            .toString();
    }

    ScriptedMessages messages;
    ModalDriver driver;
};

} // namespace

TEST_F(ClassEverywhereTest, TheEditorsClassIsTheAdmissionsInEveryWindowAndTheEarlierStayKeepsItsOwn)
{
    ASSERT_EQ(windowsOn(kCurrent), kSubsidized2);

    giveClass(kCurrent, QStringLiteral("SUBSIDIZED 3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {kHosp}),
              QStringLiteral("C3"));
    // The records keep the class their worker saved.
    EXPECT_EQ(recordClassOf(kCurrent), QStringLiteral("C2"));
    EXPECT_EQ(recordClassOf(kEarlier), QStringLiteral("C2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Class || ClassCode FROM QEL..tbQELPatClassHistory WHERE IDNum = ?"),
                     {kCurrent}),
              QStringLiteral("SC3"));
    // The earlier assessments of the admission stay as they were made.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM QEL..tbQELAssessmentReferral WHERE IDNum = ?"), {kCurrent}), 1);

    // The reprint prints the record as it was saved.
    Shown edited = kSubsidized3;
    edited.printedCode = kSubsidized2.printedCode;
    edited.printedClass = kSubsidized2.printedClass;
    EXPECT_EQ(windowsOn(kCurrent), edited);
    EXPECT_EQ(windowsOn(kEarlier), kSubsidized2);
}

TEST_F(ClassEverywhereTest, ASaveWithoutAClassKeepsTheAdmissionsClass)
{
    pick(kCurrent);
    driver.onNextModal([](ModalWindow& w) {
        w.check("optClass(1)");
        w.type("cmbClassification", QString());
        w.click("cmdSave");
    });
    command("mnuEditPatClass");
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Record Updated"));
    EXPECT_EQ(recordClassOf(kCurrent), QStringLiteral("C2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {kHosp}),
              QStringLiteral("C2"));
}

// A patient with a case number and no record yet: the class the editor gives
// is the one the record window opens with, and a class without an expiry is
// not called expired. A "has expired last" line names its date.
TEST_F(ClassEverywhereTest, TheRecordWindowShowsTheClassGivenBeforeAnyRecordAndNamesAnExpiry)
{
    const QString hosp = QStringLiteral("09000002");
    const QString adm = QStringLiteral("250002");
    Patient p;
    p.hospNum = hosp;
    p.last = QStringLiteral("DIMAGIBA");
    p.qelNum = QStringLiteral("2024-900002");
    addPatient(p);
    addAdmission(adm, hosp, QStringLiteral("P"));
    auto record = [&] {
        QStringList shown;
        pick(adm, hosp);
        readModal("mnuARR", [&shown](ModalWindow& w) {
            shown << w.text("cboClassification") << w.text("lblCode") << w.text("lblStatus");
        });
        return shown;
    };
    EXPECT_EQ(record(), (QStringList{"", "", "Status"})) << "no class is no expired class";

    giveClass(adm, QStringLiteral("SUBSIDIZED 2"), hosp);
    ASSERT_EQ(scalar(QStringLiteral("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hosp}),
              QStringLiteral("C2"));
    EXPECT_EQ(record(), (QStringList{"C2 -SUBSIDIZED 2", "C2", "Status"}));

    // Past its expiry the class has expired, on the day named.
    const QDate expired = today().addDays(-3);
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELDiscountExpiry = ? WHERE HospNum = ?"),
         {QDateTime(expired, QTime()), hosp});
    const QStringList shown = record();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "");
    const QString stored = db().open(sql(QStringLiteral("SELECT QELDiscountExpiry FROM PATIENT_DATA..tbMaster "
                                                        "WHERE HospNum = ?"), {hosp})).text(0);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(shown[2], QStringLiteral("Classification has expired last ") + stored);
}

// A change of class, by whichever road it comes, takes the discount the old
// class earned off the admission's bill: the discount window then gives the
// new class's, and the statement prints it.
namespace {

struct ClassChange {
    const char* road;    // the test's name
    QString caseNumber;  // given with "Edit QEL Number" first; empty: the patient keeps 2024-900001
    bool byRecord;       // the record window's save, else class editing
};

void PrintTo(const ClassChange& c, std::ostream* os) { *os << c.road; }

class ClassChangeRoad : public ClassEverywhereTest, public ::testing::WithParamInterface<ClassChange> {};

} // namespace

TEST_P(ClassChangeRoad, TheBillKeepsNoDiscountOfTheOldClass)
{
    const ClassChange change = GetParam();
    const QString caseNumber = change.caseNumber.isEmpty() ? QStringLiteral("2024-900001") : change.caseNumber;
    // The C2 discount computed and on the bill.
    ASSERT_EQ(discountWindowOn(kCurrent), (QStringList{"C2", "9,112.50"}));
    ASSERT_EQ(billLines(kCurrent), QStringList{"RA|-9112.5|2024-900001"});

    if (!change.caseNumber.isEmpty())
        newCaseNumber(change.caseNumber);
    if (change.byRecord)
        recordClass(QStringLiteral("C3 -SUBSIDIZED 3"));
    else
        giveClass(kCurrent, QStringLiteral("SUBSIDIZED 3"));

    EXPECT_EQ(billLines(kCurrent), QStringList()) << "the old class's lines went with it";
    const QStringList before = statementOf(kCurrent);
    EXPECT_FALSE(before.join('\n').contains(QStringLiteral("9,112.50"))) << before.join('\n').toStdString();

    EXPECT_EQ(discountWindowOn(kCurrent), (QStringList{"C3", "10,935.00"}));
    EXPECT_EQ(billLines(kCurrent), QStringList{"RA|-10935|" + caseNumber});
    const QStringList after = statementOf(kCurrent);
    EXPECT_TRUE(after.contains(QStringLiteral("LESS: CLASS DISCOUNT -10,935.00"))) << after.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ClassChangeRoad,
    ::testing::Values(ClassChange{"ClassEditing", {}, false},
                      ClassChange{"NewCaseNumberThenTheRecordsSave", QStringLiteral("2024900099"), true},
                      ClassChange{"NewCaseNumberThenClassEditing", QStringLiteral("2024900099"), false}),
    [](const ::testing::TestParamInfo<ClassChange>& info) { return std::string(info.param.road); });

// A change of class or arrangement, road by road, as the user drives it: what
// the bill, the statement, the unpaid bills, the class history, the list of
// assessments, the patient's class and the discount window then hold.
namespace {

const QString kVisit = QStringLiteral("V250010");
const QString kUnrecordedHosp = QStringLiteral("09000002");
const QString kUnrecorded = QStringLiteral("250002");

struct Held {
    QString lines;     // the stay's 'QF' lines added up; empty when it has none
    QString due;       // the Detailed SOA's balance due
    QString unpaid;    // the stay's balance on the unpaid-bills report; empty when not listed
    QString history;   // the classes of the stay's class-history entries
    QString assessed;  // the classes of the stay's records on the List of Assessments
    QString master;    // the patient's class
    QString header;    // the discount window's class and case number
    QString repriced;  // the stay's 'QF' lines once the discount window has been opened

    bool operator==(const Held&) const = default;
};

void PrintTo(const Held& h, std::ostream* os)
{
    *os << QStringList{h.lines, h.due, h.unpaid, h.history, h.assessed, h.master, h.header, h.repriced}
               .join(QStringLiteral(" / "))
               .toStdString();
}

class ArrangementRoad;

struct Road {
    const char* name;
    QString idNum;
    QString hospNum;
    std::function<void(ArrangementRoad&)> before;
    std::function<void(ArrangementRoad&)> change;
    Held held;
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class ArrangementRoad : public ClassEverywhereTest, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override
    {
        ClassEverywhereTest::SetUp();
        // The earlier stay went home settled: its C2 discount and a receipt for the rest.
        exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, ItemID, "
                            "Description, Amount, DrCr, RefNum) VALUES (?, ?, ?, 'QF', 'RA', 'CLASS DISCOUNT', "
                            "-9112.5, 'C', '2024-900001')"),
             {kEarlier, kHosp, today().addDays(-196)});
        exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, Description, "
                            "Amount, DrCr) VALUES (?, ?, ?, 'PP', 'PAYMENT', 3037.5, 'C')"),
             {kEarlier, kHosp, today().addDays(-195)});
        // An out-patient visit today: 1,700.00 of charges, 500.00 of it paid by a sponsor's fund.
        addAdmission(kVisit, kHosp, QStringLiteral("S"));
        for (const auto& [revenue, amount, drCr] :
             {std::tuple{"LB", "1000", "D"}, {"PH", "500", "D"}, {"CS", "200", "D"}, {"CP", "500", "C"}})
            exec(QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, "
                                "Description, Amount, DrCr) VALUES (?, ?, ?, ?, 'ITEM', ?, ?)"),
                 {kVisit, kHosp, QDateTime(today(), QTime(8, 30)), QLatin1String(revenue), QLatin1String(amount),
                  QLatin1String(drCr)});
        exec(QStringLiteral("UPDATE QEL..tbQELClassification SET Procedures2 = 0.25, Supplies2 = 0.25, "
                            "Medicines2 = 0.25 WHERE Type = 'C1'"));
        // A patient with a case number and no record, admitted with a room charge.
        Patient p;
        p.hospNum = kUnrecordedHosp;
        p.last = QStringLiteral("DIMAGIBA");
        p.qelNum = QStringLiteral("2024-900002");
        addPatient(p);
        addAdmission(kUnrecorded, kUnrecordedHosp, QStringLiteral("P"));
        exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, "
                            "Description, Amount, DrCr) VALUES (?, ?, ?, 'RA', 'ROOM', 12150, 'D')"),
             {kUnrecorded, kUnrecordedHosp, today().addDays(-1)});
    }

public:
    using ClassEverywhereTest::discountWindowOn;
    using ClassEverywhereTest::giveClass;
    using ClassEverywhereTest::recordClass;

    QString linesOf(const QString& idNum)
    {
        Recordset rs = server_.db().open(sql(
            QStringLiteral("SELECT SUM(Amount) FROM %1 WHERE IdNum = ? AND RevenueID = 'QF'").arg(billOf(idNum)),
            {idNum}));
        return rs.eof() ? QString() : rs.text(0);
    }
    // A report command over the last 400 days; the rows of its main data.
    Recordset reported(const char* item)
    {
        setAppPath(QStringLiteral(QUELCARE_SOURCE_DIR));
        driver.onNextModal([](ModalWindow& w) {
            w.setDate("dtStart", today().addDays(-400));
            w.setDate("dtEnd", today());
            w.click("cmdEnter");
        });
        Recordset rows;
        driver.onNextModal([&rows](ModalWindow& viewer) {
            if (gReport)
                rows = gReport->data(QStringLiteral("main"));
            viewer.close();
        });
        command(item);
        setAppPath({});
        return rows;
    }
    static QStringList column(Recordset rows, const char* key, const QString& idNum, const char* value)
    {
        QStringList out;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            if (rows.text(QLatin1String(key)) == idNum)
                out.append(rows.text(QLatin1String(value)));
        }
        return out;
    }
    // The record window opened on the visit again and saved as it loads.
    void saveAgain(const QString& idNum)
    {
        saveRecord(idNum, [](ModalWindow&) {});
    }
    // The C1 record and the C1 discount on the visit, then a special C3 record with a counterpart of 1,000.00.
    void specialAfterClassLines()
    {
        recordClass(QStringLiteral("C1 -SUBSIDIZED 1"), kVisit);
        discountWindowOn(kVisit);
        ASSERT_FALSE(linesOf(kVisit).isEmpty()) << "the C1 discount is on the bill";
        recordClass(QStringLiteral("C3 -SUBSIDIZED 3"), kVisit, QStringLiteral("1000"));
    }

    Held held(const QString& idNum, const QString& hospNum)
    {
        Held h;
        h.lines = linesOf(idNum);
        const QStringList due = statementOf(idNum, hospNum).filter(QRegularExpression(QStringLiteral("^BALANCE DUE ")));
        h.due = due.join(QLatin1Char('|'));
        const char* unpaid = Workstation::current().isNumeric(idNum) ? "mnuPatientUnpaid_IPD" : "mnuPatientUnpaid_OPD";
        h.unpaid = column(reported(unpaid), "IdNum", idNum, "Balance").join(QLatin1Char('|'));
        Recordset history = server_.db().open(
            sql(QStringLiteral("SELECT ClassCode FROM QEL..tbQELPatClassHistory WHERE IDNum = ? ORDER BY TransDate"),
                {idNum}));
        QStringList classes;
        for (; !history.eof(); history.moveNext())
            classes.append(history.text(0));
        h.history = classes.join(QLatin1Char(','));
        h.assessed = column(reported("mnuAssessment"), "IDNum", idNum, "ClassCode").join(QLatin1Char(','));
        h.master = scalar(QStringLiteral("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                          {hospNum})
                       .toString();
        pick(idNum, hospNum);
        command("mnuComputeDiscount");
        {
            WindowDriver w(forms().get<frmComputeDiscount>()->window());
            h.header = w.text("txtCode") + QLatin1Char(' ') + w.text("txtQELnum");
            w.click("cmdExit");
            settle();
        }
        h.repriced = linesOf(idNum);
        return h;
    }
};

} // namespace

TEST_P(ArrangementRoad, TheBillFollowsTheStaysClassAndArrangement)
{
    const Road road = GetParam();
    if (road.before)
        road.before(*this);
    road.change(*this);
    EXPECT_EQ(held(road.idNum, road.hospNum), road.held);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ArrangementRoad,
    ::testing::Values(
        // The C1 lines go with the special save; the window then splits the counterpart.
        Road{"ASpecialSaveAfterClassLines", kVisit, kHosp, nullptr,
             [](ArrangementRoad& t) { t.specialAfterClassLines(); },
             {"", "BALANCE DUE 1,200.00", "1200", "", "C1,C3", "C3", "C3 2024-900001", "-700"}},
        // A save that changes nothing keeps the arrangement's split.
        Road{"ASpecialReSaveThatChangesNothing", kVisit, kHosp,
             [](ArrangementRoad& t) {
                 t.specialAfterClassLines();
                 t.discountWindowOn(kVisit);
             },
             [](ArrangementRoad& t) { t.saveAgain(kVisit); },
             {"-700", "BALANCE DUE 500.00", "500", "", "C1,C3,C3", "C3", "C3 2024-900001", "-700"}},
        // The settled bill stays settled; the later stay keeps the patient's class.
        Road{"ClassEditingOfTheDischargedSettledStayBesideTheCurrent", kEarlier, kHosp, nullptr,
             [](ArrangementRoad& t) { t.giveClass(kEarlier, QStringLiteral("SUBSIDIZED 3")); },
             {"-9112.5", "BALANCE DUE 0.00", "", "C3", "C2", "C2", "C3 2024-900001", "-9112.5"}},
        Road{"ClassEditingOfTheAdmittedStay", kCurrent, kHosp,
             [](ArrangementRoad& t) { t.discountWindowOn(kCurrent); },
             [](ArrangementRoad& t) { t.giveClass(kCurrent, QStringLiteral("SUBSIDIZED 3")); },
             {"", "BALANCE DUE 12,150.00", "12150", "C3", "C2", "C3", "C3 2024-900001", "-10935"}},
        // The C1 record stays C1; the stay computes with the edit.
        Road{"ClassEditingAfterARecord", kCurrent, kHosp,
             [](ArrangementRoad& t) { t.recordClass(QStringLiteral("C1 -SUBSIDIZED 1")); },
             [](ArrangementRoad& t) { t.giveClass(kCurrent, QStringLiteral("SUBSIDIZED 3")); },
             {"", "BALANCE DUE 12,150.00", "12150", "C3", "C2,C1", "C3", "C3 2024-900001", "-10935"}},
        // The window's header names the class its lines are computed under.
        Road{"AClassWithoutARecord", kUnrecorded, kUnrecordedHosp, nullptr,
             [](ArrangementRoad& t) { t.giveClass(kUnrecorded, QStringLiteral("SUBSIDIZED 3"), kUnrecordedHosp); },
             {"", "BALANCE DUE 12,150.00", "12150", "C3", "", "C3", "C3 2024-900002", "-10935"}}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });
