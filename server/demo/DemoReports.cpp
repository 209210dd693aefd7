#include "DemoReports.h"

#include "DemoClock.h"
#include "DemoData.h"
#include "DemoFit.h"

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QStringList>

#include <iterator>

namespace DemoReports {

namespace {

QStringList column(Connection& db, const QString& statement, const QVariantList& values = {})
{
    Recordset rs = db.open(sql(statement, values));
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(0);
    return out;
}

int number(Connection& db, const QString& statement)
{
    Recordset rs = db.open(sql(statement));
    return rs.eof() ? 0 : rs.value(0).toInt();
}

constexpr int kErBeds = 20;  // ER-01 to ER-20, as the generator lays them

struct Day {
    QDate date;
    QDateTime at(int hour, int minute = 0) const { return QDateTime(date, QTime(hour, minute)); }
};

// The emergency room's arrivals of the day, on the hour and spread over it as an ordinary day's come: sent
// home in the morning, absconded and expired in the night before; and one still in, who came an hour and a
// half before the moment (an ER stay lasts hours, not days) where nobody else is in the ER then.
const struct ErArrival {
    int hour;
    const char* disposition;
    const char* complaint;
    const char* diagnosis;
} kErArrivals[] = {{0, nullptr, "VOMITING", "ACUTE GASTROENTERITIS"}, {7, "1", "FEVER", "URINARY TRACT INFECTION"},
                   {2, "4", "LACERATED WOUND", "LACERATED WOUND, HAND"},
                   {4, "5", "DIFFICULTY OF BREATHING", "COMMUNITY-ACQUIRED PNEUMONIA"}};
constexpr int kExpires = 3;  // the arrival that ends in death

QDateTime erArrivalAt(const DemoOptions& options, const QDate& day, int k)
{
    if (kErArrivals[k].disposition)
        return QDateTime(day, QTime(kErArrivals[k].hour, 0));
    const QDateTime at = DemoClock::now(options).addSecs(-90 * 60);
    return QDateTime(at.date(), QTime(at.time().hour(), at.time().minute()));
}

// The morning's admissions that come through the ER, the others directly.
constexpr int kThroughEr[] = {0, 2, 3, 4};

// The clinics see three patients in the morning when they open that day.
bool clinicsSeeTheMorning(const QDate& day) { return DemoFit::clinicCloses(day) >= 12 * 60; }
QDateTime clinicVisitAt(const QDate& day, int k) { return QDateTime(day, QTime(8 + k, 30)); }

// The ER visit an admission comes through begins some hours before it (the first's before dawn).
QDateTime throughErAt(const DemoOptions& options, int k)
{
    return admittedAt(options, k).addSecs(-(95 + 10 * k + (k == 0 ? 120 : 0)) * 60);
}

} // namespace

QDateTime admittedAt(const DemoOptions& options, int k)
{
    const QDate day = DemoClock::workday(options);
    // three still in since the morning, two going home today after four days (one after the other)
    return k < 3 ? QDateTime(day, QTime(8 + k, 15)) : QDateTime(day.addDays(-4), QTime(9, 20 * (k - 3)));
}

QList<QDateTime> visitsAt(const DemoOptions& options)
{
    const QDate day = DemoClock::workday(options);
    QList<QDateTime> out;
    for (int k = 0; k < static_cast<int>(std::size(kErArrivals)); ++k)
        out << erArrivalAt(options, day, k);
    for (int k = 0; k < 3 && clinicsSeeTheMorning(day); ++k)
        out << clinicVisitAt(day, k);
    for (int k : kThroughEr)
        out << throughErAt(options, k);
    return out;
}

void create(Connection& db, const DemoOptions& options, DemoSummary& summary)
{
    // The unit's morning (six to noon) of its last working day, all of it before the moment.
    const Day today{DemoClock::workday(options)};
    // The residents' reports cover the city where most of the unit's card holders live.
    const QString city = column(db, QStringLiteral("SELECT CityMunicipality FROM PATIENT_DATA..tbMaster "
                                                   "WHERE ISNULL(QELNum, '') <> '' GROUP BY CityMunicipality "
                                                   "ORDER BY COUNT(*) DESC, CityMunicipality LIMIT 1"))
                             .value(0, QStringLiteral("QUEZON CITY"));
    db.execute(sql(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ResidentsCity = ?"), {city}));

    // How the finished emergency-room visits ended: "admitted" where the patient's admission begins as the
    // visit ends, and that admission came through the ER; only a patient's last stay ends in death, and only
    // where the patient held no class in force and no active sponsor's fund on that day.
    db.execute(sql(QStringLiteral(
        "UPDATE PATIENT_DATA..tbOutPatient SET Disposition = CASE "
        "WHEN EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient A WHERE A.HospNum = PATIENT_DATA..tbOutPatient.HospNum "
        "             AND A.AdmDate = PATIENT_DATA..tbOutPatient.DcrDate) THEN '2' "
        "WHEN rowid % 23 = 0 THEN '4' "
        "WHEN rowid % 31 = 0 "
        " AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient L WHERE L.HospNum = PATIENT_DATA..tbOutPatient.HospNum "
        "                 AND ISNULL(L.DcrDate, '9999-12-31') > PATIENT_DATA..tbOutPatient.DcrDate) "
        " AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient L WHERE L.HospNum = PATIENT_DATA..tbOutPatient.HospNum "
        "                 AND ISNULL(L.DcrDate, '9999-12-31') > PATIENT_DATA..tbOutPatient.DcrDate) "
        " AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster M WHERE M.HospNum = PATIENT_DATA..tbOutPatient.HospNum "
        "                 AND TRIM(ISNULL(M.QELClassification, '')) <> '' "
        "                 AND substr(M.QELDiscountExpiry, 1, 10) >= substr(PATIENT_DATA..tbOutPatient.DcrDate, 1, 10)) "
        " AND NOT EXISTS (SELECT 1 FROM BILLING..tbParsCDFAllocation A "
        "                 WHERE A.HospNum = PATIENT_DATA..tbOutPatient.HospNum AND A.Status = 'A' "
        "                 AND substr(ISNULL(A.Validity, '9999-12-31'), 1, 10) "
        "                     >= substr(PATIENT_DATA..tbOutPatient.DcrDate, 1, 10)) "
        "THEN '5' "
        "WHEN rowid % 13 = 0 THEN '3' ELSE '1' END "
        "WHERE OPDType = 'E' AND DcrDate IS NOT NULL")));
    db.execute(sql(QStringLiteral(
        "UPDATE PATIENT_DATA..tbPatient SET AdmType = 'E' WHERE ISNULL(AdmType, '') <> 'E' AND EXISTS "
        "(SELECT 1 FROM PATIENT_DATA..tbOutPatient O WHERE O.HospNum = PATIENT_DATA..tbPatient.HospNum "
        " AND O.OPDType = 'E' AND O.Disposition = '2' AND O.DcrDate = PATIENT_DATA..tbPatient.AdmDate)")));

    // The day's patients: card holders of the residents' city first, then other card holders (the
    // morning's assessments are theirs), then the rest; each alive and
    // out of the hospital since some days before the morning, so that the morning is theirs alone.
    const QDateTime quiet(today.date.addDays(-5), QTime(0, 0));
    const QString free = QStringLiteral(
        "AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient V WHERE V.HospNum = M.HospNum AND ISNULL(V.DcrDate, '9999-12-31') > ?) "
        "AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient V WHERE V.HospNum = M.HospNum "
        "                AND (ISNULL(V.DcrDate, '9999-12-31') > ? OR V.Disposition = '5')) ");
    QStringList residents = column(db, QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster M "
                                                      "WHERE CityMunicipality = ? AND ISNULL(QELNum, '') <> '' ")
                                           + free + QStringLiteral("ORDER BY HospNum LIMIT 3"),
                                   {city, quiet, quiet});
    QStringList others = column(db, QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster M "
                                                   "WHERE ISNULL(CityMunicipality, '') <> ? ")
                                        + free + QStringLiteral("ORDER BY ISNULL(QELNum, '') = '', HospNum DESC LIMIT 12"),
                                {city, quiet, quiet});
    QStringList people = residents + others;
    if (people.size() < 12)
        return;  // a server without patients has nothing to report
    // Rooms nobody has been in since then, one for each of the morning's five stays; not the wards
    // kept for deliveries and children.
    const QStringList rooms = column(db, QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom R "
                                                        "WHERE RoomID NOT LIKE 'OB%' AND RoomID NOT LIKE 'PW%' "
                                                        "AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient P "
                                                        "WHERE P.RoomID = R.RoomID AND ISNULL(P.DcrDate, '9999-12-31') > ?) "
                                                        "ORDER BY RoomID LIMIT 5"),
                                     {quiet});
    // The morning's doctors by what they treat: a child sees a paediatrician, a wound a surgeon,
    // any other adult an internist.
    const auto doctorsOf = [&](const char* specialization) {
        return column(db, QStringLiteral("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor WHERE Specialization = ? "
                                         "ORDER BY DoctorID"),
                      {QString::fromLatin1(specialization)});
    };
    const QStringList internists = doctorsOf("INTERNAL MEDICINE"), paediatricians = doctorsOf("PEDIATRICS"),
                      surgeons = doctorsOf("GENERAL SURGERY");
    auto isChild = [&](const QString& hosp, const QDateTime& at) {
        return !column(db, QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ? AND BirthDate > ?"),
                       {hosp, at.addYears(-18)})
                    .isEmpty();
    };
    int doctorTurn = 0;
    auto doctorFor = [&](const QString& hosp, const QDateTime& at, bool wound) {
        const QStringList& fitting = isChild(hosp, at) ? paediatricians : wound ? surgeons : internists;
        return fitting.isEmpty() ? QVariant() : QVariant(fitting.at(doctorTurn++ % fitting.size()));
    };
    const QStringList services = column(db, QStringLiteral("SELECT Code FROM tbQELServiceCategory "
                                                           "WHERE ParentCode <> '0' ORDER BY Code LIMIT 3"));
    const QStringList activities = column(db, QStringLiteral("SELECT Code FROM tbQELActivity "
                                                             "WHERE ParentCode <> '0' ORDER BY Code LIMIT 3"));
    const QString room = rooms.value(0);

    int admission = number(db, QStringLiteral("SELECT MAX(CAST(IdNum AS INTEGER)) FROM PATIENT_DATA..tbPatient"));
    int visit = number(db, QStringLiteral("SELECT MAX(CAST(substr(IdNum, 1, 7) AS INTEGER)) FROM PATIENT_DATA..tbOutPatient"));

    auto line = [&](bool inPatient, const QString& id, const QString& hosp, const QDateTime& at, const char* revenue,
                    const QVariant& item, const char* description, double quantity, double amount,
                    const QVariant& ref = QVariant()) {
        db.execute(sql(QStringLiteral("INSERT INTO BILLING..%1 (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, "
                                      "Quantity, Amount, DrCr, RefNum, LocationID, UserID) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                           .arg(inPatient ? QStringLiteral("tbBillDailyBill") : QStringLiteral("tbBillOPDailyOut")),
                       {id, hosp, at, QString::fromLatin1(revenue), item, QString::fromLatin1(description), quantity,
                        amount, amount < 0 ? QStringLiteral("C") : QStringLiteral("D"), ref,
                        inPatient ? QStringLiteral("NS") : QStringLiteral("ER"),
                        inPatient ? QStringLiteral("BIL01") : QStringLiteral("BIL02")}));
        ++summary.billLines;
    };
    // The cashier's receipt when the patient leaves; the ledger makes it pay what is left, and the
    // receipts are numbered in their order at the end.
    int receipt = 0;
    auto pay = [&](bool inPatient, const QString& id, const QString& hosp, const QDateTime& at) {
        line(inPatient, id, hosp, at, "PP", QVariant(), "PAYMENT - OFFICIAL RECEIPT", 1, -1,
             QStringLiteral("OR9%1").arg(++receipt, 5, 10, QLatin1Char('0')));
    };
    // A stay's room for each of its days at the room's rate, and its doctor's fee.
    auto roomAndDoctor = [&](const QString& id, const QString& hosp, const QDateTime& in, int days) {
        const QString roomId = column(db, QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
                                      {id}).value(0);
        const double rate = column(db, QStringLiteral("SELECT RoomRate FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"),
                                   {roomId}).value(0).toDouble();
        const QString doctor = column(db, QStringLiteral("SELECT DoctorID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
                                      {id}).value(0);
        line(true, id, hosp, in.addSecs(1800), "RA", roomId, "ROOM AND BOARD", days, rate * days);
        line(true, id, hosp, in.addSecs(1800), "MD", doctor, "PROFESSIONAL FEE", 1, 2500);
    };
    // The number the generator kept free for a stay of the morning (taken), so that numbers run in the order
    // of the stays.
    auto keptNumber = [&](const QString& table, const QDateTime& at) {
        const QString id = column(db, QStringLiteral("SELECT IdNum FROM temp.%1 WHERE At = ? AND Kind = 'M' "
                                                     "ORDER BY IdNum LIMIT 1")
                                          .arg(table),
                                  {at}).value(0);
        db.execute(sql(QStringLiteral("DELETE FROM temp.%1 WHERE IdNum = ?").arg(table), {id}));
        return id;
    };
    auto admit = [&](const QString& hosp, const QDateTime& at, const QVariant& out, const char* payClass,
                     const char* through, int k) {
        QString id = keptNumber(QStringLiteral("demo_admission_number"), at);
        if (id.isEmpty())
            id = QString::number(++admission);
        // A discharged patient was cleared in billing first.
        const QVariant billed = out.isNull() ? QVariant() : QVariant(out.toDateTime().addSecs(-90 * 60));
        db.execute(sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                                      "RoomID, DoctorID, PatientClass, AdmType, AdmDiagnosis, AdmittedBy) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ADM01')"),
                       {id, hosp, at, out, billed, rooms.value(k, room), doctorFor(hosp, at, false),
                        QString::fromLatin1(payClass), QString::fromLatin1(through),
                        QStringLiteral("COMMUNITY-ACQUIRED PNEUMONIA")}));
        ++summary.admissions;
        return id;
    };
    auto arrive = [&](const QString& hosp, const QDateTime& at, const QVariant& out, const char* type,
                      const QVariant& disposition, const char* department, const char* complaint,
                      const char* diagnosis) {
        QString id = keptNumber(QStringLiteral("demo_visit_number"), at);
        if (id.isEmpty())
            id = QStringLiteral("%1B").arg(++visit, 7, 10, QLatin1Char('0'));
        // an ER bed nobody lies in from the arrival on
        QVariant bed;
        if (QString::fromLatin1(type) == QLatin1String("E")) {
            const QStringList taken = column(db, QStringLiteral("SELECT DISTINCT RoomID FROM PATIENT_DATA..tbOutPatient "
                                                                "WHERE OPDType = 'E' AND ISNULL(DcrDate, '9999-12-31') > ? "
                                                                "AND AdmDate < ISNULL(?, '9999-12-31')"),
                                             {at, out});
            for (int n = 1; n <= kErBeds && bed.isNull(); ++n) {
                const QString name = QStringLiteral("ER-%1").arg(n, 2, 10, QLatin1Char('0'));
                if (!taken.contains(name))
                    bed = name;
            }
        }
        db.execute(sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, OPDType, "
                                      "DepartmentID, RoomID, DoctorID, PatientType, ChiefComplaint, AdmDiagnosis, "
                                      "Disposition) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'S', ?, ?, ?)"),
                       {id, hosp, at, out, QString::fromLatin1(type), QString::fromLatin1(department),
                        bed,
                        doctorFor(hosp, at, QByteArray(diagnosis).contains("WOUND")),
                        QString::fromLatin1(complaint), QString::fromLatin1(diagnosis), disposition}));
        ++(QString::fromLatin1(type) == QLatin1String("E") ? summary.erVisits : summary.outPatientVisits);
        return id;
    };

    // Admitted today and still in: three, two of them the residents' card holders.
    QStringList admittedToday;
    for (int k = 0; k < 3; ++k) {
        const QString hosp = people.at(k);
        const QString id = admit(hosp, admittedAt(options, k), QVariant(), k == 2 ? "P" : "S", k == 1 ? "D" : "E", k);
        roomAndDoctor(id, hosp, admittedAt(options, k), 1);
        line(true, id, hosp, today.at(10 + k), "LB", QStringLiteral("LB0001"), "COMPLETE BLOOD COUNT", 1, 250);
        admittedToday << id;
    }
    // Discharged today after four days.
    QStringList dischargedToday;
    for (int k = 3; k < 5; ++k) {
        const QString hosp = people.at(k);
        const QDateTime in = admittedAt(options, k);
        const QString id = admit(hosp, in, today.at(k + 7, 30), k == 3 ? "S" : "P", "E", k);
        roomAndDoctor(id, hosp, in, 4);
        line(true, id, hosp, today.at(7), "PH", QStringLiteral("PH0003"), "CEFUROXIME 750MG VIAL", 3, 1140);
        pay(true, id, hosp, today.at(9, 10 + 20 * (k - 3)));  // the cashier takes one patient at a time
        dischargedToday << id;
    }
    // The emergency room today. The patient who dies there held no class in force and no active sponsor's fund
    // that day, so that a death leaves none behind; when nobody such is free, that patient goes home instead.
    QString dying;
    for (const QString& hosp : column(db, QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster M "
                                                         "WHERE (TRIM(ISNULL(QELClassification, '')) = '' "
                                                         "       OR ISNULL(QELDiscountExpiry, '') < ?) "
                                                         "AND NOT EXISTS (SELECT 1 FROM BILLING..tbParsCDFAllocation A "
                                                         "WHERE A.HospNum = M.HospNum AND A.Status = 'A' "
                                                         "AND ISNULL(A.Validity, '9999-12-31') >= ?) ")
                                              + free + QStringLiteral("ORDER BY HospNum DESC LIMIT 20"),
                                      {today.at(0), today.at(0), quiet, quiet})) {
        if (dying.isEmpty() && !people.contains(hosp))
            dying = hosp;
    }
    const bool erHasPatients =
        number(db, QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'E' AND DcrDate IS NULL")) > 0;
    for (int k = 0; k < 4; ++k) {
        const ErArrival& e = kErArrivals[k];
        if (!e.disposition && erHasPatients)
            continue;
        const bool dies = k == kExpires && !dying.isEmpty();
        const QString hosp = dies ? dying : people.at(4 + (k == 0 ? 4 : k));
        const QDateTime at = erArrivalAt(options, today.date, k);
        const char* disposition = k == kExpires && !dies ? "1" : e.disposition;
        const QVariant out = disposition ? QVariant(at.addSecs(2 * 3600)) : QVariant();
        const QVariant ended = disposition ? QVariant(QString::fromLatin1(disposition)) : QVariant();
        const QString id = arrive(hosp, at, out, "E", ended, "ER", e.complaint, e.diagnosis);
        line(false, id, hosp, at.addSecs(1200), "ER", QStringLiteral("ER0001"), "EMERGENCY ROOM FEE", 1, 500);
        if (!out.isNull())
            pay(false, id, hosp, out.toDateTime());
    }
    // Clinic visits today, when the clinics are open.
    for (int k = 0; k < 3 && clinicsSeeTheMorning(today.date); ++k) {
        const QString hosp = people.at(9 + k);
        const QDateTime at = clinicVisitAt(today.date, k);
        // children to the paediatric clinic, adults to internal medicine
        const bool child = isChild(hosp, at);
        const QString id = arrive(hosp, at, at.addSecs(3600), "O", QVariant(), child ? "OPD-PED" : "OPD-IM",
                                  "FOLLOW-UP CHECK-UP",
                                  child ? "PULMONARY TUBERCULOSIS" : "TYPE 2 DIABETES MELLITUS, UNCONTROLLED");
        // the clinic's patients leave without paying, for the unpaid bills
        line(false, id, hosp, at.addSecs(1200), "OP", QVariant(), "CONSULTATION FEE", 1, 300);
    }
    // Those admitted through the ER came from a visit that ends as the admission begins.
    for (int k : kThroughEr) {
        const QString hosp = people.at(k);
        const QDateTime in = admittedAt(options, k);
        const QDateTime at = throughErAt(options, k);
        const QString id = arrive(hosp, at, in, "E", QStringLiteral("2"), "ER",
                                  k % 2 ? "COUGH" : "DIFFICULTY OF BREATHING", "COMMUNITY-ACQUIRED PNEUMONIA");
        line(false, id, hosp, at.addSecs(1200), "ER", QStringLiteral("ER0001"), "EMERGENCY ROOM FEE", 1, 500);
        pay(false, id, hosp, in);
    }

    // The wards' notices today: one cleared, one waiting, one revoked. A discharge is ordered six hours or more
    // after the admission: the waiting and the revoked notices are those of patients in since before the night,
    // who have none yet.
    auto notice = [&](const QString& id, const QString& hosp, int hour, const QVariant& cleared, const QVariant& revoked) {
        db.execute(sql(QStringLiteral("INSERT INTO tbQELDischargeNotice (IDNUM, HospNum, NoticeDate, OrderedDate, "
                                      "DischargeNurse, Remarks, ClearDate, UserId, ClearRemarks, RevokedDate, RevokedBy, "
                                      "RevokeReason) VALUES (?, ?, ?, ?, 'RN L. CASTRO', 'MAY GO HOME', ?, ?, ?, ?, ?, ?)"),
                       {id, hosp, today.at(hour), today.at(hour).addSecs(-1800), cleared,
                        cleared.isNull() ? QVariant() : QVariant(QStringLiteral("E0102")),
                        cleared.isNull() ? QVariant() : QVariant(QStringLiteral("CLEARED FOR DISCHARGE")), revoked,
                        revoked.isNull() ? QVariant() : QVariant(QStringLiteral("RN M. ESPIRITU")),
                        revoked.isNull() ? QVariant() : QVariant(QStringLiteral("PATIENT'S CONDITION WORSENED"))}));
        ++summary.dischargeNotices;
    };
    notice(dischargedToday.at(0), people.at(3), 8, today.at(9, 45), QVariant());
    Recordset stillIn = db.open(sql(QStringLiteral("SELECT P.IdNum, P.HospNum FROM PATIENT_DATA..tbPatient P "
                                                   "WHERE P.DcrDate IS NULL AND P.AdmDate <= ? AND NOT EXISTS "
                                                   "(SELECT 1 FROM tbQELDischargeNotice N WHERE N.IDNUM = P.IdNum) "
                                                   "ORDER BY P.AdmDate, P.IdNum LIMIT 2"),
                                    {today.at(9, 30).addSecs(-6 * 3600)}));
    for (const auto& [hour, revoked] : {std::pair{11, QVariant()}, std::pair{10, QVariant(today.at(11, 45))}}) {
        if (stillIn.eof())
            break;
        notice(stillIn.text(0), stillIn.text(1), hour, QVariant(), revoked);
        stillIn.moveNext();
    }

    // Today's assessments of the admitted residents, with their case histories; the first is sponsored by the
    // sweepstakes office, the second c/o another sponsor, each fund allocated once the record is saved.
    struct Sponsored {
        const char* account;
        const char* letter;
        int allocated;  // the fund
        int used;
        QDateTime at;
    };
    const Sponsored sponsored[] = {{"CDF-PCSO", "GL-0615", 15000, 0, today.at(11, 25)},
                                   {"CDF-DSWD", "GL-0616", 5000, 1500, today.at(11, 45)}};
    const QString serviceList = services.join(QLatin1Char('|')) + (services.isEmpty() ? QString() : QStringLiteral("|"));
    const QString activityList = activities.join(QLatin1Char('|')) + (activities.isEmpty() ? QString() : QStringLiteral("|"));
    for (int k = 0; k < 2; ++k) {
        const QString hosp = people.at(k);
        const QString worker = k == 0 ? QStringLiteral("E0101") : QStringLiteral("E0102");
        db.execute(sql(QStringLiteral(
                           "INSERT INTO tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, "
                           "CaseCategoryID, ParentCategoryID, ReferringPartyID, Remarks, IntakeDate, ExpiryDate, "
                           "WorkerCode, UserID, IsPCSO, IsCDF, Active, CaseStatus, ServiceID, AssessDate) "
                           "SELECT M.HospNum, ?, M.QELNum, M.QELClassification, K.Category, K.categoryid, "
                           "K.parentcategoryid, F.RefParty, "
                           "CASE P.AdmType WHEN 'E' THEN 'Admitted through the emergency room; ' "
                           "ELSE 'Admitted directly to the ward; ' END || W.Means || '.', ?, ?, ?, ?, ?, ?, 'Y', "
                           "CASE WHEN EXISTS (SELECT 1 FROM tbQELAssessmentReferral E WHERE E.HospNum = M.HospNum) "
                           "THEN 'O' ELSE 'N' END, ?, ? "
                           "FROM PATIENT_DATA..tbMaster M JOIN PATIENT_DATA..tbPatient P ON P.IdNum = ? "
                           "JOIN temp.demo_referral F ON F.IdNum = P.IdNum "
                           "JOIN temp.demo_means W ON W.Class = TRIM(ISNULL(M.QELClassification, '')) "
                           "JOIN tbQELCaseCategory K ON K.categoryid = "
                           "(SELECT C.categoryid FROM temp.demo_visit_category C WHERE C.IdNum = ? ORDER BY C.Rank LIMIT 1) "
                           "WHERE M.HospNum = ?"),
                       {admittedToday.at(k), QDateTime(today.date, QTime(0, 0)), QDateTime(today.date.addMonths(6), QTime(0, 0)),
                        worker, worker, QString::fromLatin1(sponsored[k].account) == QLatin1String("CDF-PCSO"),
                        QString::fromLatin1(sponsored[k].account) != QLatin1String("CDF-PCSO"), serviceList,
                        today.at(11, 20 + 20 * k), admittedToday.at(k), admittedToday.at(k), hosp}));
        // the record gives the patient its class's first and last day, as a save does; no class, no days
        db.execute(sql(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELDiscountValidity = ?, QELDiscountExpiry = ? "
                                      "WHERE HospNum = ? AND TRIM(ISNULL(QELClassification, '')) <> ''"),
                       {QDateTime(today.date, QTime(0, 0)), QDateTime(today.date.addMonths(6), QTime(0, 0)), hosp}));
        // the case history says what the record says
        db.execute(sql(QStringLiteral("INSERT OR REPLACE INTO tbQELCaseHistory (HospNum, IDNum, docs, casestatus, "
                                      "activityid, Active, UpdatedBy, UpdatedDate) SELECT ?, ?, ?, R.CaseStatus, ?, "
                                      "'Y', ?, ? FROM tbQELAssessmentReferral R WHERE R.IDNum = ?"),
                       {hosp, admittedToday.at(k), QStringLiteral("1|1|0|1|2|0|0|0|0|0|0|0|0|0|0|0|0|0"), activityList,
                        worker, today.at(11, 30 + 20 * k), admittedToday.at(k)}));
        db.execute(sql(QStringLiteral("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, "
                                      "AllocatedFund, UtilizedFund, TransDate, Validity, UserID, Status) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
                       {hosp, admittedToday.at(k), QString::fromLatin1(sponsored[k].account),
                        QString::fromLatin1(sponsored[k].letter), sponsored[k].allocated, sponsored[k].used,
                        sponsored[k].at, QDateTime(today.date.addMonths(1), QTime(0, 0)), worker}));
    }

    // Two classes about to lapse.
    const QStringList lapsing = column(db, QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster M "
                                                          "WHERE ISNULL(QELNum, '') <> '' AND NOT EXISTS "
                                                          "(SELECT 1 FROM PATIENT_DATA..tbOutPatient O "
                                                          " WHERE O.HospNum = M.HospNum AND O.Disposition = '5') "
                                                          "ORDER BY HospNum DESC LIMIT 2"));
    for (const QString& hosp : lapsing) {
        const QDateTime expiry(today.date.addDays(10), QTime(0, 0));
        db.execute(sql(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELDiscountExpiry = ? WHERE HospNum = ?"),
                       {expiry, hosp}));
        // the patient's latest record says the same
        db.execute(sql(QStringLiteral("UPDATE tbQELAssessmentReferral SET ExpiryDate = ? WHERE ARRNum = "
                                      "(SELECT ARRNum FROM tbQELAssessmentReferral WHERE HospNum = ? "
                                      "ORDER BY AssessDate DESC, ARRNum DESC LIMIT 1)"),
                       {expiry, hosp}));
    }
}

} // namespace DemoReports
