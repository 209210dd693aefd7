-- Emergency-room visits for the ER admission report. Two forms: a period
-- (@First and @Second both dates: the visits that arrived in it), or an ER
-- disposition code and a day (@First one or two characters, e.g. '4'
-- absconded: the visits of the day that ended so).
-- PARAMETERS: @First varchar(30), @Second varchar(30)
SELECT O.IdNum, O.HospNum, O.AdmDate, O.DcrDate, substr(O.AdmDate, 1, 10) AS VisitDay,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS PatientName,
       M.Sex, Compute_Age(M.BirthDate, O.AdmDate) AS Age, ISNULL(M.CityMunicipality, '') AS City,
       O.ChiefComplaint, ISNULL(O.PatientType, 'P') AS PatientType,
       CASE O.Disposition WHEN '1' THEN 'SENT HOME' WHEN '2' THEN 'ADMITTED' WHEN '3' THEN 'TRANSFERRED'
            WHEN '4' THEN 'ABSCONDED' WHEN '5' THEN 'EXPIRED' ELSE 'IN THE ER' END AS Disposition,
       CASE WHEN LEN(@First) <= 2 THEN 'Visits of ' || CONVERT(varchar(10), CONVERT(datetime, @Second), 101)
                 || ' that ended: ' || CASE @First WHEN '4' THEN 'absconded' WHEN '5' THEN 'expired'
                                         WHEN '3' THEN 'transferred' WHEN '2' THEN 'admitted' ELSE 'sent home' END
            ELSE 'Arrivals from ' || CONVERT(varchar(10), CONVERT(datetime, @First), 101) || ' to '
                 || CONVERT(varchar(10), CONVERT(datetime, @Second), 101) END AS Heading
FROM PATIENT_DATA..tbOutPatient O
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
WHERE O.OPDType = 'E'
  AND CASE WHEN LEN(@First) <= 2
           THEN O.Disposition = @First AND O.AdmDate >= date(CONVERT(datetime, @Second))
                AND O.AdmDate < date(CONVERT(datetime, @Second), '+1 day')
           ELSE O.AdmDate >= date(CONVERT(datetime, @First)) AND O.AdmDate < date(CONVERT(datetime, @Second), '+1 day')
      END
ORDER BY O.AdmDate;
