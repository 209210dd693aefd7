-- The informant of an admission or visit; no row when none was recorded.
-- PARAMETERS: @IdNum varchar(12)
SELECT InformantName, InformantAddress, InformantRelation, InformantTelNum, InformantAge
FROM tbQELInformant
WHERE IdNum = LTRIM(RTRIM(@IdNum));
