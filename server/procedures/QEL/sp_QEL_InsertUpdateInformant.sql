-- Records the informant of an admission or visit, or replaces it. The intake
-- sheet sends no age; a stored one (from the assessment tool) then stays.
-- PARAMETERS: @IdNum varchar(12), @InformantName varchar(100), @InformantAddress varchar(200),
--             @InformantRelation varchar(60), @InformantTelNum varchar(50),
--             @InformantAge varchar(10) = NULL
INSERT INTO tbQELInformant (IdNum)
SELECT LTRIM(RTRIM(@IdNum))
WHERE NOT EXISTS (SELECT 1 FROM tbQELInformant WHERE IdNum = LTRIM(RTRIM(@IdNum)));

UPDATE tbQELInformant
SET InformantName = @InformantName, InformantAddress = @InformantAddress,
    InformantRelation = @InformantRelation, InformantTelNum = @InformantTelNum,
    InformantAge = ISNULL(@InformantAge, InformantAge)
WHERE IdNum = LTRIM(RTRIM(@IdNum));
