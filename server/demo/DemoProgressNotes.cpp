#include "DemoProgressNotes.h"

#include "DemoScript.h"

namespace DemoProgressNotes {

namespace {

// What the notes say. A note's texts go together and fit the stay (Kinds: I
// admission, O clinic, E ER) and whether it had ended when the note tells of
// it (Stage D during it, A after it, NULL either); the venue is the text's
// own, else one of the stay's.
const char* const kTexts = R"SQL(
CREATE TEMP TABLE demo_note (n int PRIMARY KEY, Kinds varchar(3), Stage char(1), Venue varchar(30), Purpose varchar(200),
                             Action varchar(200), Result varchar(200), Plan varchar(200));
INSERT INTO temp.demo_note VALUES
  (0, 'IOE', NULL, NULL, 'Follow-up of the family''s capacity to pay the hospital bill.',
   'Interviewed the informant; verified the household income and expenses.',
   'Family can pay part of the bill; relatives abroad will help.', 'Refer to the sponsors for the remaining balance.'),
  (1, 'IOE', NULL, NULL, 'Referral for assistance with medicines and laboratory tests.',
   'Prepared the referral letter; coordinated with the pharmacy.', 'Medicines released under the unit''s assistance.',
   'Monitor the use of the assistance.'),
  (2, 'I', 'D', NULL, 'Discharge planning with the patient and the family.',
   'Explained the discharge procedure and the remaining balance.', 'Family agreed to a promissory note for the balance.',
   'Clear the patient for discharge once the note is signed.'),
  (3, 'IOE', NULL, 'BY TELEPHONE', 'Follow-up of the sponsor''s guarantee letter.',
   'Called the sponsor''s office about the release of the letter.', 'Letter to be released within the week.',
   'Call the sponsor''s office again in three days.'),
  (4, 'I', 'D', NULL, 'Counselling of the family on the illness and the treatment plan.',
   'Met the family with the attending physician.', 'Family understood the plan and will take turns watching the patient.',
   'Continue supportive counselling during the stay.'),
  (5, 'I', NULL, NULL, 'Assistance with the PhilHealth claim.', 'Checked the membership and the contributions paid.',
   'Contributions are up to date; the claim can be filed.', 'Help the family complete the claim forms.'),
  (6, 'E', 'D', NULL, 'Crisis intervention for the family of the ER patient.',
   'Talked with the family while the patient was being attended to.', 'Family calmed down and called relatives for help.',
   'Coordinate with the ward''s social worker if the patient is admitted.'),
  (7, 'O', NULL, NULL, 'Follow-up of the laboratory tests the family cannot afford.',
   'Asked the laboratory to do the tests at the unit''s rate.', 'Tests done at the unit''s rate.',
   'Review the results with the patient at the next clinic visit.'),
  (8, 'OE', 'A', NULL, 'Assistance with the maintenance medicines.',
   'Referred the patient to the city health office''s medicine programme.', 'Patient enrolled in the programme.',
   'Follow up at the next clinic visit.'),
  (9, 'IOE', 'A', 'BY TELEPHONE', 'Follow-up after the patient went home.',
   'Called the family to ask about the patient''s recovery.',
   'Patient is recovering at home; the family pays the balance in parts.', 'Close the case once the balance is settled.'),
  (10, 'IOE', NULL, NULL, 'Verification of the family''s residence for the sponsor.',
   'Asked the family for the barangay''s certificate of residence.', 'Barangay certified the family''s residence and need.',
   'Forward the certificate to the sponsor.'),
  (11, 'I', 'A', 'HOME VISIT', 'Home visit after the discharge.',
   'Visited the family with the barangay health worker.',
   'Home is crowded but clean; the patient takes the medicines as prescribed.',
   'Refer the family to the livelihood programme.'),
  (12, 'OE', 'D', NULL, 'Assistance with the fare home.', 'Gave the fare from the unit''s petty cash.',
   'Patient went home with a relative.', 'Ask the barangay health worker to visit the patient at home.');
CREATE TEMP TABLE demo_venue (n int PRIMARY KEY, Kinds varchar(3), Stage char(1), Venue varchar(30));
INSERT INTO temp.demo_venue VALUES
  (0, 'I', 'D', 'WARD'), (1, 'I', 'D', 'NURSE STATION'), (2, 'I', 'D', 'BEDSIDE'), (3, 'IOE', NULL, 'MSS OFFICE'),
  (4, 'E', 'D', 'EMERGENCY ROOM'), (5, 'O', 'D', 'OPD CLINIC');

-- What fits each kind of stay and stage, numbered (r from 0) among the c that fit; a note draws its r.
CREATE TEMP TABLE demo_stage (Kind char(1), Stage char(1));
INSERT INTO temp.demo_stage VALUES ('I', 'D'), ('I', 'A'), ('O', 'D'), ('O', 'A'), ('E', 'D'), ('E', 'A');
CREATE TEMP TABLE demo_note_fit AS
SELECT S.Kind, S.Stage, X.n, ROW_NUMBER() OVER (PARTITION BY S.Kind, S.Stage ORDER BY X.n) - 1 AS r,
       count(*) OVER (PARTITION BY S.Kind, S.Stage) AS c
FROM temp.demo_stage S JOIN temp.demo_note X ON instr(X.Kinds, S.Kind) > 0 AND (X.Stage IS NULL OR X.Stage = S.Stage);
CREATE TEMP TABLE demo_venue_fit AS
SELECT S.Kind, S.Stage, W.Venue, ROW_NUMBER() OVER (PARTITION BY S.Kind, S.Stage ORDER BY W.n) - 1 AS r,
       count(*) OVER (PARTITION BY S.Kind, S.Stage) AS c
FROM temp.demo_stage S JOIN temp.demo_venue W ON instr(W.Kinds, S.Kind) > 0 AND (W.Stage IS NULL OR W.Stage = S.Stage);
)SQL";

// Each record's visit gets 1 + ARRNum % 4 notes, a day apart from the
// assessment on, each telling of what the unit did a few hours on and typed a
// quarter of an hour to two hours later, both in the unit's hours, as far as
// they lie before its last working moment; every seventh note is revoked by
// the unit head when it is typed. Texts and venue are drawn among those that
// fit (demo_*_fit), the informant among those who could tell the unit then:
// the patient from seven on, and the members of the household the unit
// recorded who were 15 or older (a spouse, a parent, a son or daughter, the
// eldest of them so named, a brother, sister or grandchild). A young child's
// note with nobody recorded to tell it is not written.
const char* const kNotes = R"SQL(
CREATE TEMP TABLE demo_note_told AS
WITH RECURSIVE K(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM K WHERE k < 3),
L AS (
    SELECT A.ARRNum, A.HospNum, A.IDNum, A.AssessDate, IFNULL(A.WorkerCode, 'E0101') AS Worker
    FROM main.tbQELAssessmentReferral A
    WHERE A.ARRNum = (SELECT MAX(B.ARRNum) FROM main.tbQELAssessmentReferral B WHERE B.IDNum = A.IDNum)
),
T AS (
    SELECT L.*, K.k,
           demo_unit_time(strftime('%Y-%m-%d %H:%M:00.000', L.AssessDate,
                                   '+' || (K.k * 24 + 2 + (L.ARRNum + K.k) % 5) || ' hours',
                                   '+' || ((L.ARRNum * 7 + K.k * 13) % 60) || ' minutes')) AS Told
    FROM L JOIN K ON K.k <= L.ARRNum % 4
),
R AS (
    SELECT T.*, demo_unit_time(strftime('%Y-%m-%d %H:%M:00.000', T.Told,
                                        '+' || (15 + (T.ARRNum * 11 + T.k * 7) % 106) || ' minutes')) AS Typed
    FROM T
),
N AS (
    SELECT R.*, M.CivilStatus AS Civil,
           CAST(strftime('%Y', R.Told) AS INTEGER) - CAST(strftime('%Y', M.BirthDate) AS INTEGER)
               - (strftime('%m-%d', R.Told) < strftime('%m-%d', M.BirthDate)) AS Age,
           CASE WHEN P.IdNum IS NOT NULL THEN 'I' ELSE O.OPDType END AS Kind,
           CASE WHEN IFNULL(P.DcrDate, O.DcrDate) IS NULL OR R.Told < IFNULL(P.DcrDate, O.DcrDate) THEN 'D' ELSE 'A' END
               AS Stage
    FROM R
    JOIN PATIENT_DATA.tbMaster M ON M.HospNum = R.HospNum
    LEFT JOIN PATIENT_DATA.tbPatient P ON P.IdNum = R.IDNum
    LEFT JOIN PATIENT_DATA.tbOutPatient O ON O.IdNum = R.IDNum
    WHERE R.Typed <= (SELECT UnitNow FROM temp.demo_clock)
)
SELECT * FROM N;

-- Who could tell of each note, numbered (r from 0) among the c of the note.
CREATE TEMP TABLE demo_teller AS
SELECT T.*, ROW_NUMBER() OVER (PARTITION BY T.ARRNum, T.k ORDER BY T.o) - 1 AS r,
       count(*) OVER (PARTITION BY T.ARRNum, T.k) AS c
FROM (SELECT N.ARRNum, N.k, 'PATIENT' AS Informant, 0 AS o FROM temp.demo_note_told N WHERE N.Age >= 7
      UNION ALL
      SELECT N.ARRNum, N.k,
             CASE WHEN F.Relationship IN ('WIFE', 'HUSBAND') THEN 'SPOUSE'
                  WHEN F.Relationship IN ('SON', 'DAUGHTER') AND NOT EXISTS (
                       SELECT 1 FROM main.tbQELFamilyComposition G WHERE G.HospNum = F.HospNum
                       AND G.Relationship = F.Relationship AND substr(G.BirthDate, 7, 4) || substr(G.BirthDate, 1, 5)
                           < substr(F.BirthDate, 7, 4) || substr(F.BirthDate, 1, 5))
                  THEN 'ELDEST ' || F.Relationship
                  ELSE F.Relationship END,
             F.FamilyID
      FROM temp.demo_note_told N
      JOIN main.tbQELFamilyComposition F ON F.HospNum = N.HospNum
       AND substr(F.BirthDate, 7, 4) || '-' || substr(F.BirthDate, 1, 2) || '-' || substr(F.BirthDate, 4, 2)
           <= date(N.Told, '-15 years')) T;
CREATE INDEX temp.ix_demo_teller ON demo_teller (ARRNum, k, r);

INSERT INTO main.tbQELProgressNotes (HospNum, IDNum, TransDate, Informant, Venue, Purpose, ActionTaken, Result, Plan,
                                     UserID, EntryDate, PNStatus, PNDelUserID, PNDelDate)
SELECT N.HospNum, N.IDNum, N.Told, I.Informant, IFNULL(X.Venue, W.Venue), X.Purpose, X.Action, X.Result, X.Plan,
       N.Worker, N.Typed,
       CASE WHEN (N.ARRNum + N.k) % 7 = 0 THEN 'R' END,
       CASE WHEN (N.ARRNum + N.k) % 7 = 0 THEN 'E0101' END,
       CASE WHEN (N.ARRNum + N.k) % 7 = 0 THEN N.Typed END
FROM temp.demo_note_told N
JOIN temp.demo_teller I ON I.ARRNum = N.ARRNum AND I.k = N.k AND I.r = (N.ARRNum * 37 + N.k * 11) % 97 % I.c
JOIN temp.demo_note_fit F ON F.Kind = N.Kind AND F.Stage = N.Stage AND F.r = (N.ARRNum * 53 + N.k * 29) % 101 % F.c
JOIN temp.demo_note X ON X.n = F.n
JOIN temp.demo_venue_fit W ON W.Kind = N.Kind AND W.Stage = N.Stage AND W.r = (N.ARRNum * 17 + N.k * 7) % 89 % W.c
ORDER BY N.ARRNum, N.k;
DROP TABLE temp.demo_teller;
DROP TABLE temp.demo_note_told;
DROP TABLE temp.demo_note_fit;
DROP TABLE temp.demo_venue_fit;
DROP TABLE temp.demo_stage;
DROP TABLE temp.demo_note;
DROP TABLE temp.demo_venue;
)SQL";

} // namespace

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kTexts);
    runDemoScript(connection, kNotes);
}

} // namespace DemoProgressNotes
