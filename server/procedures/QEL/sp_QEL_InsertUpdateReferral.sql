-- Inserts or updates the source of referral of an admission or visit.
-- PARAMETERS: @IDNum varchar(12), @ReferralName varchar(150), @ReferralType varchar(100),
--             @ReferralAddress varchar(300), @ReferralContactNum varchar(50)
INSERT INTO tBQELPatientReferral (IDNum)
SELECT LTRIM(RTRIM(@IDNum))
WHERE NOT EXISTS (SELECT 1 FROM tBQELPatientReferral WHERE IDNum = LTRIM(RTRIM(@IDNum)));

UPDATE tBQELPatientReferral
SET ReferralName = @ReferralName, ReferralType = @ReferralType, ReferralAddress = @ReferralAddress,
    ReferralContactNum = @ReferralContactNum
WHERE IDNum = LTRIM(RTRIM(@IDNum));
