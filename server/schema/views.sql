-- Views of QEL that read the other databases. On the hospital's server they
-- are views of QEL; SQLite keeps a view that names another database only in a
-- connection's temp schema, so every connection makes these when it opens
-- (a view named "QEL..name" here is found there). Not part of any file's mark.

-- The class in force of every stay (admission or visit), the one definition
-- that each window, procedure and report showing or computing with a stay's
-- class reads:
-- - OwnClass: the latest of the stay's own records and class edits that name
--   a class (a class edit is its class-history entry); null when it has none.
-- - ClassCode: the class the stay is discounted under: its own class, else the
--   patient's class while it holds on the stay's date; none once the patient's
--   class has expired (as of today, as the record window tells it).
-- - Discharged: 1 once the stay has ended. Its bill is then closed to the
--   unit's automatic removal of discount lines; only Recompute re-prices it.
CREATE TEMP VIEW IF NOT EXISTS vwQELStayClass AS
SELECT S.IdNum, S.HospNum, S.InPatient, S.AdmDate, S.DcrDate,
       CASE WHEN S.DcrDate IS NULL THEN 0 ELSE 1 END AS Discharged,
       S.OwnClass,
       CASE WHEN LTRIM(RTRIM(ISNULL(M.QELClassification, ''))) <> ''
             AND (ISNULL(M.QELDiscountExpiry, '') = ''
                  OR substr(M.QELDiscountExpiry, 1, 10) >= substr(GETDATE(), 1, 10))
            THEN ISNULL(S.OwnClass,
                        CASE WHEN ISNULL(M.QELDiscountExpiry, '') = ''
                               OR substr(M.QELDiscountExpiry, 1, 10) >= substr(S.AdmDate, 1, 10)
                             THEN LTRIM(RTRIM(M.QELClassification)) END)
       END AS ClassCode
FROM (SELECT A.IdNum, A.HospNum, A.InPatient, A.AdmDate, A.DcrDate,
             (SELECT E.ClassCode
              FROM (SELECT LTRIM(RTRIM(X.ClassCode)) AS ClassCode, X.AssessDate AS At, 0 AS Edit, X.ARRNum AS Seq
                    FROM QEL..tbQELAssessmentReferral X
                    WHERE X.IDNum = A.IdNum AND LTRIM(RTRIM(ISNULL(X.ClassCode, ''))) <> ''
                    UNION ALL
                    SELECT LTRIM(RTRIM(H.ClassCode)), H.TransDate, 1, H.HistoryID
                    FROM QEL..tbQELPatClassHistory H
                    WHERE H.IDNum = A.IdNum AND LTRIM(RTRIM(ISNULL(H.ClassCode, ''))) <> '') E
              ORDER BY E.At DESC, E.Edit DESC, E.Seq DESC
              LIMIT 1) AS OwnClass
      FROM (SELECT IdNum, HospNum, 1 AS InPatient, AdmDate, DcrDate FROM PATIENT_DATA..tbPatient
            UNION ALL
            SELECT IdNum, HospNum, 0, AdmDate, DcrDate FROM PATIENT_DATA..tbOutPatient) A) S
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum;
