/*
 * Writes the demo price file into four BUILD_FILE tables (laboratory, x-ray, ultrasound and other
 * revenue items) with INSERT OR REPLACE. Running it again therefore overwrites each item by its ID
 * instead of adding a copy. Each row carries five rates, a QFSType with its QFSRate, and a record
 * status.
 */
#include "DemoPriceFile.h"
#include "DemoScript.h"

namespace DemoPriceFile {

namespace {

// Rates A (OPD) to E (suite) rise with the room class.
const char* const kItems = R"SQL(
INSERT OR REPLACE INTO BUILD_FILE.tbCoLabExam
  (LabExamID, LabExam, RateA, RateB, RateC, RateD, RateE, QFSType, QFSRate, RecordStatus) VALUES
  ('LB0001', 'COMPLETE BLOOD COUNT', 250, 250, 300, 350, 350, '1', 0, 'A'),
  ('LB0002', 'URINALYSIS', 120, 120, 150, 180, 180, '1', 0, 'A'),
  ('LB0003', 'FASTING BLOOD SUGAR', 150, 150, 180, 200, 200, '3', 0.15, 'A'),
  ('LB0004', 'CREATININE', 180, 180, 220, 250, 250, '2', 0.2, 'A'),
  ('LB0005', 'SODIUM / POTASSIUM', 420, 420, 500, 550, 550, '0', 0, 'A'),
  ('LB0006', 'DENGUE NS1 ANTIGEN', 1200, 1200, 1400, 1500, 1500, '3', 0.05, 'A'),
  ('LB0007', 'LIPID PROFILE', 650, 650, 750, 850, 850, NULL, NULL, 'A'),
  ('LB0008', 'BLOOD TYPING', 150, 150, 180, 200, 200, '1', 0, 'I');
INSERT OR REPLACE INTO BUILD_FILE.tbCoXrayExam
  (XrayExamID, XrayExam, RateA, RateB, RateC, RateD, RateE, QFSType, QFSRate, RecordStatus) VALUES
  ('XR0001', 'CHEST X-RAY PA', 450, 450, 550, 650, 650, '1', 0, 'A'),
  ('XR0002', 'X-RAY, FEMUR AP/LAT', 900, 900, 1100, 1250, 1250, '2', 0, 'A'),
  ('XR0003', 'SKULL SERIES', 1100, 1100, 1300, 1500, 1500, '9', 0, 'A');
INSERT OR REPLACE INTO BUILD_FILE.tbCoUltraExam
  (UltraExamID, UltraExam, RateA, RateB, RateC, RateD, RateE, QFSType, QFSRate, RecordStatus) VALUES
  ('US0001', 'WHOLE ABDOMEN ULTRASOUND', 1800, 1800, 2100, 2400, 2400, '1', 0, 'A'),
  ('US0002', 'PELVIC ULTRASOUND', 1200, 1200, 1400, 1600, 1600, '3', 0.1, 'A');
INSERT OR REPLACE INTO BUILD_FILE.tbCoOtherRevenue
  (OtherRevenueID, OtherRevenue, OthersectionId, RateA, RateB, RateC, RateD, RateE, QFSType, QFSRate, RecordStatus)
VALUES
  ('PH0001', 'PARACETAMOL 500MG TAB', 'PH', 5, 5, 6, 7, 7, '0', 0, 'A'),
  ('PH0002', 'AMOXICILLIN 500MG CAP', 'PH', 12, 12, 14, 16, 16, '1', 0, 'A'),
  ('PH0003', 'CEFUROXIME 750MG VIAL', 'PH', 380, 380, 420, 460, 460, '1', 0, 'A'),
  ('PH0004', 'D5LR 1L', 'PH', 95, 95, 110, 120, 120, '2', 0, 'A'),
  ('PH0005', 'OMEPRAZOLE 40MG VIAL', 'PH', 210, 210, 240, 270, 270, '1', 0, 'A'),
  ('PH0006', 'METFORMIN 500MG TAB', 'PH', 4, 4, 5, 6, 6, '0', 0, 'A'),
  ('CS0001', 'IV SET', 'CS', 85, 85, 95, 105, 105, '1', 0, 'A'),
  ('CS0002', 'SYRINGE 5CC', 'CS', 12, 12, 14, 16, 16, '0', 0, 'A'),
  ('CS0003', 'IV CANNULA G20', 'CS', 65, 65, 75, 85, 85, '1', 0, 'A'),
  ('CS0004', 'EXAMINING GLOVES (PAIR)', 'CS', 10, 10, 12, 14, 14, '0', 0, 'A'),
  ('OX0001', 'OXYGEN PER HOUR', 'OX', 60, 60, 70, 80, 80, '1', 0, 'A'),
  ('OR0001', 'OPERATING ROOM FEE, MINOR', 'OR', 3500, 3500, 4200, 5000, 5000, '3', 0.25, 'A'),
  ('OR0002', 'OPERATING ROOM FEE, MAJOR', 'OR', 9500, 9500, 11000, 12500, 12500, '1', 0, 'A'),
  ('DR0001', 'DELIVERY ROOM FEE', 'DR', 2800, 2800, 3300, 3800, 3800, '2', 0, 'A'),
  ('ER0001', 'EMERGENCY ROOM FEE', 'ER', 500, 500, 500, 500, 500, '1', 0, 'A'),
  ('ER0002', 'SUTURING, MINOR', 'ER', 750, 750, 900, 1000, 1000, '1', 0, 'A');
)SQL";

} // namespace

// In every row RateB equals RateA and RateE equals RateD, and the emergency room fee is the same
// 500 at all five. A nonzero QFSRate appears only with QFSType '3', except creatinine's 0.2 under
// '2'; the lipid profile has NULL for both, and only blood typing has status 'I'. In the other
// revenue table, OthersectionId repeats the first two letters of the item ID. Because REPLACE
// deletes the row it meets before inserting, any column these statements do not list goes back to
// its default on a rerun.
void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kItems);
}

} // namespace DemoPriceFile
