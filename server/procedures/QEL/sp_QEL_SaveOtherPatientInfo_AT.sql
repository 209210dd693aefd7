-- Saves the medical data page of the assessment tool's record of an admission
-- or visit, creating the record on its first save.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12), @AdmDiag varchar(2000), @FinalDiag varchar(2000),
--             @ProbSympDuration varchar(2000), @PresentTreatmentPlan varchar(2000),
--             @HealthAccessibility varchar(2000), @PrevTreatment varchar(2000), @RefReason varchar(2000),
--             @Prognosis varchar(2000), @Medications varchar(2000), @Physician varchar(200),
--             @LastVisit varchar(200), @Barriers varchar(2000), @Fallen varchar(20), @ERCare varchar(20),
--             @BeenHosp varchar(20), @PlacedinFacility varchar(20), @SoughtMentalCare varchar(20)
INSERT INTO tbQELAssessmentToolRecord (HospNum, IDNum)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum))
WHERE NOT EXISTS (SELECT 1 FROM tbQELAssessmentToolRecord
                  WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum)));

UPDATE tbQELAssessmentToolRecord
SET ATMedDataAdmDiag = @AdmDiag, ATMedDataFinalDiag = @FinalDiag, ProbSympDuration = @ProbSympDuration,
    PresentTreatmentPlan = @PresentTreatmentPlan, HealthAccessibility = @HealthAccessibility,
    ATMedDataPrevTreatment = @PrevTreatment, ATMedDataRefReason = @RefReason,
    ATMedDataPrognosis = @Prognosis, ATMedDataMedications = @Medications, ATMedDataPhysician = @Physician,
    ATMedDataLastVisit = @LastVisit, ATmedDataBarriers = @Barriers, ATMedDataFallen = @Fallen,
    ATMedDataERCare = @ERCare, ATBeenHosp = @BeenHosp, ATPlacedinFacility = @PlacedinFacility,
    ATSoughtMentalCare = @SoughtMentalCare
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum));
