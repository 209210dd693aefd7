/*
 * Writes social-work progress notes for the latest assessment record of each visit through SQL
 * scripts that share temporary tables. kTexts loads the texts and venues and works out which ones
 * fit each kind of stay and stage. kTold lays out each note's moments, stage and possible
 * informants; kNotes inserts one turn of notes, and kDone drops the tables. kNotes runs once per
 * turn because each choice skips purposes already written for the stay, which needs the earlier
 * turns' rows in place. Every pick is arithmetic on ARRNum and the turn rather than a random draw.
 */
#include "DemoProgressNotes.h"

#include "DemoScript.h"

namespace DemoProgressNotes {

namespace {

// What the notes say. A note's texts go together and fit the stay (Kinds: I
// admission, O clinic, E ER) and whether it had ended when the note tells of
// it (Stage D during it, A after it, NULL either); the venue is the text's
// own, else one of the stay's. Money: it tells of the household's money (or
// of a grown-up's errand), and only a grown-up tells of that; @WHO stands for
// the informant.
const char* const kTexts = R"SQL(
CREATE TEMP TABLE demo_note (n int PRIMARY KEY, Kinds varchar(3), Stage char(1), Venue varchar(30), Money int,
                             Purpose varchar(200), Action varchar(200), Result varchar(200), Plan varchar(200));
INSERT INTO temp.demo_note VALUES
  (0, 'IOE', NULL, NULL, 1, 'Follow-up of the family''s capacity to pay the hospital bill.',
   'Interviewed @WHO; verified the household income and expenses.',
   'Family can pay part of the bill; relatives abroad will help.', 'Refer to the sponsors for the remaining balance.'),
  (1, 'IOE', NULL, NULL, 0, 'Referral for assistance with medicines and laboratory tests.',
   'Prepared the referral letter; coordinated with the pharmacy.', 'Medicines released under the unit''s assistance.',
   'Monitor the use of the assistance.'),
  (2, 'I', 'D', NULL, 1, 'Discharge planning with the patient and the family.',
   'Explained to @WHO the discharge procedure and the remaining balance.',
   'Family agreed to a promissory note for the balance.', 'Clear the patient for discharge once the note is signed.'),
  (3, 'IOE', NULL, 'BY TELEPHONE', 0, 'Follow-up of the sponsor''s guarantee letter.',
   'Called the sponsor''s office about the release of the letter.', 'Letter to be released within the week.',
   'Call the sponsor''s office again in three days.'),
  (4, 'I', 'D', NULL, 0, 'Counselling of the family on the illness and the treatment plan.',
   'Met @WHO with the attending physician.', 'Family understood the plan and will take turns watching the patient.',
   'Continue supportive counselling during the stay.'),
  (5, 'I', NULL, NULL, 1, 'Assistance with the PhilHealth claim.', 'Checked with @WHO the membership and the contributions paid.',
   'Contributions are up to date; the claim can be filed.', 'Help the family complete the claim forms.'),
  (6, 'E', 'D', NULL, 0, 'Crisis intervention for the family of the ER patient.',
   'Talked with @WHO while the patient was being attended to.', 'Family calmed down and called relatives for help.',
   'Coordinate with the ward''s social worker if the patient is admitted.'),
  (7, 'O', NULL, NULL, 1, 'Follow-up of the laboratory tests the family cannot afford.',
   'Asked the laboratory to do the tests at the unit''s rate.', 'Tests done at the unit''s rate.',
   'Review the results with the patient at the next clinic visit.'),
  (8, 'OE', 'A', NULL, 0, 'Assistance with the maintenance medicines.',
   'Referred the patient to the city health office''s medicine programme.', 'Patient enrolled in the programme.',
   'Follow up at the next clinic visit.'),
  (9, 'IOE', 'A', 'BY TELEPHONE', 1, 'Follow-up after the patient went home.',
   'Called @WHO to ask about the patient''s recovery.',
   'Patient is recovering at home; the family pays the balance in parts.', 'Close the case once the balance is settled.'),
  (10, 'IOE', NULL, NULL, 0, 'Verification of the family''s residence for the sponsor.',
   'Asked @WHO for the barangay''s certificate of residence.', 'Barangay certified the family''s residence and need.',
   'Forward the certificate to the sponsor.'),
  (11, 'I', 'A', 'HOME VISIT', 0, 'Home visit after the discharge.',
   'Visited the family with the barangay health worker.',
   'Home is crowded but clean; the patient takes the medicines as prescribed.',
   'Refer the family to the livelihood programme.'),
  (12, 'OE', 'D', NULL, 0, 'Assistance with the fare home.', 'Gave the fare from the unit''s petty cash.',
   'Patient went home with a relative.', 'Ask the barangay health worker to visit the patient at home.'),
  (13, 'I', 'D', NULL, 0, 'Request for blood donors.', 'Asked @WHO to bring relatives and neighbours as donors.',
   'Two donors came; one unit of blood was replaced.', 'Follow up the replacement of the second unit.'),
  (14, 'I', 'D', NULL, 0, 'Adjustment of the patient to the long stay.', 'Talked with @WHO at the bedside.',
   'Patient worries about the children at home; a neighbour looks after them.',
   'Ask the barangay to check on the children.'),
  (15, 'IOE', NULL, NULL, 1, 'Request for a guarantee letter from the city mayor''s office.',
   'Prepared the letter of referral and the social case summary.',
   'Mayor''s office will shoulder part of the bill.', 'Have @WHO bring the guarantee letter to billing.'),
  (16, 'I', 'D', NULL, 1, 'Review of the bill with the family.', 'Went over the statement of account with @WHO.',
   'Family asked for the charges to be itemised.', 'Get the itemised bill from billing for the family.'),
  (17, 'IOE', NULL, NULL, 0, 'Assistance with the patient''s documents.',
   'Helped @WHO secure the birth certificate and the barangay clearance.',
   'Documents complete for the sponsor''s requirements.', 'File the documents with the case record.'),
  (18, 'E', 'D', 'EMERGENCY ROOM', 0, 'Search for the patient''s relatives.',
   'Called the barangay hall and the number the patient carried.', 'A relative was reached and is on the way.',
   'Meet the relative on arrival and take the family''s history.'),
  (19, 'I', 'D', NULL, 1, 'Request for medicines from the PCSO.',
   'Helped @WHO fill in the PCSO''s request form.', 'Request submitted; the reply takes a week.',
   'Follow up the request with the PCSO''s branch office.'),
  (20, 'IOE', 'A', 'BY TELEPHONE', 0, 'Follow-up of the referral to the rehabilitation centre.',
   'Called the centre about the patient''s schedule.', 'Therapy starts next week at no cost.',
   'Remind @WHO of the first session.'),
  (21, 'O', 'D', 'OPD CLINIC', 0, 'Health teaching at the clinic.',
   'Explained to @WHO the diet and the medicines ordered.', 'Patient repeated the instructions correctly.',
   'Check the patient''s compliance at the next clinic visit.'),
  (22, 'IOE', NULL, NULL, 1, 'Assessment of the family''s other sources of help.',
   'Asked @WHO about relatives, the church and the employer.',
   'An uncle abroad sends money monthly; the parish gave a small amount.',
   'Count the help in the family''s counterpart.'),
  (23, 'I', 'A', NULL, 1, 'Follow-up of the promissory note.', 'Reminded @WHO of the note''s first instalment.',
   'First instalment paid at the cashier.', 'Monitor the next instalments.');
-- What tells of a sponsor's letter or requirements is written only of a stay whose story has a sponsor; a
-- sponsor's papers, a certificate and blood donors are a grown-up's errands.
ALTER TABLE temp.demo_note ADD COLUMN Sponsor int NOT NULL DEFAULT 0;
UPDATE temp.demo_note SET Sponsor = 1 WHERE n IN (3, 10, 15, 17);
UPDATE temp.demo_note SET Money = 1 WHERE n IN (3, 10, 13, 15, 17);
CREATE TEMP TABLE demo_venue (n int PRIMARY KEY, Kinds varchar(3), Stage char(1), Venue varchar(30));
INSERT INTO temp.demo_venue VALUES
  (0, 'I', 'D', 'WARD'), (1, 'I', 'D', 'NURSE STATION'), (2, 'I', 'D', 'BEDSIDE'), (3, 'IOE', NULL, 'MSS OFFICE'),
  (4, 'E', 'D', 'EMERGENCY ROOM'), (5, 'O', 'D', 'OPD CLINIC');

-- What fits each kind of stay and stage, numbered (r from 0) among the c that fit; a note draws its r.
CREATE TEMP TABLE demo_stage (Kind char(1), Stage char(1));
INSERT INTO temp.demo_stage VALUES ('I', 'D'), ('I', 'A'), ('O', 'D'), ('O', 'A'), ('E', 'D'), ('E', 'A');
CREATE TEMP TABLE demo_note_fit AS
SELECT S.Kind, S.Stage, X.n, X.Money, X.Sponsor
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
// the unit head some hours after it was typed, when that came by the unit's
// last working moment. The informant is drawn among those who could tell the
// unit then: the patient from seven on, and the members of the household the
// unit recorded who were 15 or older (a spouse, a parent, a son or daughter,
// the eldest of them so named, a brother, sister or grandchild). A young
// child's note with nobody recorded to tell it is not written.
const char* const kTold = R"SQL(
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
           EXISTS (SELECT 1 FROM temp.demo_story S WHERE S.IdNum = R.IDNum AND S.Sponsor IS NOT NULL) AS Sponsored,
           CASE WHEN IFNULL(P.DcrDate, O.DcrDate) IS NULL OR R.Told < IFNULL(P.DcrDate, O.DcrDate) THEN 'D' ELSE 'A' END
               AS Stage,
           CASE WHEN (R.ARRNum + R.k) % 7 = 0 THEN
               demo_unit_time(strftime('%Y-%m-%d %H:%M:00.000', R.Typed, '+' || (1 + (R.ARRNum + R.k) % 5) || ' hours',
                                       '+' || ((R.ARRNum * 13) % 50) || ' minutes')) END AS Revoked
    FROM R
    JOIN PATIENT_DATA.tbMaster M ON M.HospNum = R.HospNum
    LEFT JOIN PATIENT_DATA.tbPatient P ON P.IdNum = R.IDNum
    LEFT JOIN PATIENT_DATA.tbOutPatient O ON O.IdNum = R.IDNum
    WHERE R.Typed <= (SELECT UnitNow FROM temp.demo_clock)
)
SELECT * FROM N;
UPDATE temp.demo_note_told SET Revoked = NULL WHERE Revoked > (SELECT UnitNow FROM temp.demo_clock);

-- Who could tell of each note, numbered (r from 0) among the c of the note; a grown-up (18 and over) may
-- tell of the household's money.
CREATE TEMP TABLE demo_teller AS
SELECT T.*, ROW_NUMBER() OVER (PARTITION BY T.ARRNum, T.k ORDER BY T.o) - 1 AS r,
       count(*) OVER (PARTITION BY T.ARRNum, T.k) AS c
FROM (SELECT N.ARRNum, N.k, 'PATIENT' AS Informant, 0 AS o, N.Age >= 18 AS Adult
      FROM temp.demo_note_told N WHERE N.Age >= 7
      UNION ALL
      SELECT N.ARRNum, N.k,
             CASE WHEN F.Relationship IN ('WIFE', 'HUSBAND') THEN 'SPOUSE'
                  WHEN F.Relationship IN ('SON', 'DAUGHTER') AND NOT EXISTS (
                       SELECT 1 FROM main.tbQELFamilyComposition G WHERE G.HospNum = F.HospNum
                       AND G.Relationship = F.Relationship AND substr(G.BirthDate, 7, 4) || substr(G.BirthDate, 1, 5)
                           < substr(F.BirthDate, 7, 4) || substr(F.BirthDate, 1, 5))
                  THEN 'ELDEST ' || F.Relationship
                  ELSE F.Relationship END,
             F.FamilyID,
             substr(F.BirthDate, 7, 4) || '-' || substr(F.BirthDate, 1, 2) || '-' || substr(F.BirthDate, 4, 2)
                 <= date(N.Told, '-18 years')
      FROM temp.demo_note_told N
      JOIN main.tbQELFamilyComposition F ON F.HospNum = N.HospNum
       AND substr(F.BirthDate, 7, 4) || '-' || substr(F.BirthDate, 1, 2) || '-' || substr(F.BirthDate, 4, 2)
           <= date(N.Told, '-15 years')) T;
CREATE INDEX temp.ix_demo_teller ON demo_teller (ARRNum, k, r);
CREATE TEMP TABLE demo_turn (k int);
INSERT INTO temp.demo_turn VALUES (0);
)SQL";

// The notes of one turn (the k-th of each visit). A note's texts go together and fit the stay and the
// stage; a stay's notes tell of different things, drawn in an order of its own; the informant is named
// in them.
const char* const kNotes = R"SQL(
INSERT INTO main.tbQELProgressNotes (HospNum, IDNum, TransDate, Informant, Venue, Purpose, ActionTaken, Result, Plan,
                                     UserID, EntryDate, PNStatus, PNDelUserID, PNDelDate)
SELECT C.HospNum, C.IDNum, C.Told, C.Informant, IFNULL(X.Venue, W.Venue), X.Purpose,
       replace(X.Action, '@WHO', C.Who), X.Result, replace(X.Plan, '@WHO', C.Who),
       C.Worker, C.Typed,
       CASE WHEN C.Revoked IS NOT NULL THEN 'R' END,
       CASE WHEN C.Revoked IS NOT NULL THEN 'E0101' END,
       C.Revoked
FROM (SELECT N.*, I.Informant, I.Adult,
             CASE I.Informant WHEN 'PATIENT' THEN 'the patient' ELSE 'the patient''s ' || lower(I.Informant) END AS Who
      FROM temp.demo_note_told N
      JOIN temp.demo_teller I ON I.ARRNum = N.ARRNum AND I.k = N.k AND I.r = (N.ARRNum * 37 + N.k * 11) % 97 % I.c
      WHERE N.k = (SELECT k FROM temp.demo_turn)) C
JOIN temp.demo_note X ON X.n = (
    SELECT MIN((C.ARRNum * 53 + F.n * 29) % 101 * 100 + F.n) % 100
    FROM temp.demo_note_fit F JOIN temp.demo_note Y ON Y.n = F.n
    WHERE F.Kind = C.Kind AND F.Stage = C.Stage AND (F.Money = 0 OR C.Adult) AND (F.Sponsor = 0 OR C.Sponsored)
      AND NOT EXISTS (SELECT 1 FROM main.tbQELProgressNotes P WHERE P.HospNum = C.HospNum AND P.IDNum = C.IDNum
                      AND P.Purpose = Y.Purpose))
JOIN temp.demo_venue_fit W ON W.Kind = C.Kind AND W.Stage = C.Stage AND W.r = (C.ARRNum * 17 + C.k * 7) % 89 % W.c
ORDER BY C.ARRNum, C.k;
UPDATE temp.demo_turn SET k = k + 1;
)SQL";

// Drops every temporary table the three scripts created, demo_turn included, and leaves demo_clock
// and demo_story, which are only read here. The CREATE TEMP TABLE statements have no IF NOT
// EXISTS, so on a connection that still holds these tables, for instance after a run that stopped
// early, kTexts fails until they are gone.
const char* const kDone = R"SQL(
DROP TABLE temp.demo_turn;
DROP TABLE temp.demo_teller;
DROP TABLE temp.demo_note_told;
DROP TABLE temp.demo_note_fit;
DROP TABLE temp.demo_venue_fit;
DROP TABLE temp.demo_stage;
DROP TABLE temp.demo_note;
DROP TABLE temp.demo_venue;
)SQL";

} // namespace

// Tellers are the patient from age 7 and each household member born at least 15 years before the
// moment told. Age counts whole years at that moment, one less before the birthday. Household
// birth dates are read as MM/DD/YYYY, so 03/14/1990 compares as 1990-03-14. A son or daughter with
// no earlier-born one of the same relationship, of any age, becomes ELDEST SON or ELDEST DAUGHTER,
// and two born on the same day both do. Tellers are ranked patient first, then by FamilyID.
void create(EmbeddedConnection& connection)
{
    // demo_note_fit pairs each of the six kind-and-stage cases with every text whose Kinds holds
    // the kind and whose Stage is NULL or the same, carrying its Money and Sponsor flags. Texts 3,
    // 10, 15 and 17 need a sponsored stay, and they and 13 are set as money texts. demo_venue_fit
    // ranks the fitting venues by n, with their count c. An admission during the stay has WARD,
    // NURSE STATION, BEDSIDE and MSS OFFICE, c = 4, while every after-stay case has MSS OFFICE
    // alone. Since MSS OFFICE fits all six cases, no case lacks a venue.
    runDemoScript(connection, kTexts);
    runDemoScript(connection, kTold);
    // Each run writes the turn held in demo_turn and then bumps it, so the loop's four runs match
    // K's values 0 to 3. The teller is rank (37×ARRNum + 11k) % 97 % c. The text is the one with
    // the smallest (53×ARRNum + 29n) % 101 × 100 + n among those fitting the case, the teller's
    // adulthood and the sponsorship, and whose Purpose the stay lacks; % 100 then gives back n,
    // since n stays below 100. For ARRNum 6, text 2 has the key 7302. The ranking depends on
    // ARRNum alone, and each turn sees the rows earlier turns wrote, so a stay never repeats a
    // purpose.
    for (int k = 0; k < 4; ++k)
        runDemoScript(connection, kNotes);
    // Runs only after the fourth turn, as every turn reads the tables it drops. By then a note has
    // been skipped wherever its stay's Kind is none of I, O or E, no teller exists or every
    // fitting text is used, without stopping later turns. @WHO becomes prose, e.g. ELDEST DAUGHTER
    // as the patient's eldest daughter, while Informant keeps the label. The venue is the text's
    // own when set, else rank (17×ARRNum + 7k) % 89 % c. A revoked note gets status R and E0101, 1
    // + (ARRNum + k) % 5 hours and (13×ARRNum) % 50 minutes after typing.
    runDemoScript(connection, kDone);
}

} // namespace DemoProgressNotes
