#pragma once

#include <QDate>
#include <QTime>
#include <QtGlobal>

class EmbeddedConnection;

struct DemoOptions {
    int patients = 300;
    quint64 seed = 20240615;
    QDate today;  // the data's "today" (current admissions, ages); the clock's moment when invalid
    QTime time;   // the moment of that day the data is made, nothing is dated after it; noon when invalid

    static DemoOptions tiny() { return DemoOptions{40, 7, QDate(), QTime()}; }                     // tests
    static DemoOptions demo() { return DemoOptions{}; }                                          // a fresh machine, now
    static DemoOptions scale() { return DemoOptions{200000, 20240615, QDate(), QTime()}; }      // benchmarks
};

struct DemoSummary {
    int patients = 0;
    int admissions = 0;        // in-patient, numeric IdNum
    int outPatientVisits = 0;  // IdNum ending in "B", OPDType 'O'
    int erVisits = 0;          // IdNum ending in "B", OPDType 'E'
    int billLines = 0;
    int dischargeNotices = 0;  // open and cleared
};

// Fills a new embedded server with a made-up Philippine hospital: its settings
// row, revenue codes, rooms, doctors, the social-work unit's staff, patients
// with Filipino names and addresses, in-patient admissions, out-patient and
// emergency-room visits (about 2.5 per patient), their bill lines and the
// wards' discharge notices, the unit's catalogues and classification scheme. A share of the patients (one in eight, at most
// 400) is in the hospital now: admitted, in the ER or at a clinic. Nothing is
// dated after the moment the data is made. The same options give the same
// data. Throws DbError when the server already holds patients.
class DemoData {
public:
    static DemoSummary generate(EmbeddedConnection& connection, const DemoOptions& options = DemoOptions());
};
