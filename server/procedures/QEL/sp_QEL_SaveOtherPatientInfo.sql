-- Saves the referral, documents, medical data, presenting problems and the
-- worker's plan of an admission's intake sheet, creating the sheet's row on
-- its first save. The problem flags come as '1' or '0'; the seventeen values
-- at the end carry nothing.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12), @ReferredBy varchar(300), @DateReferred datetime,
--             @ReferralAddress varchar(500), @DSWDSCSR varchar(200), @AOCert varchar(200),
--             @CertOfEmployment varchar(200), @TreasurerMayorOffice varchar(200), @BrgyClearance varchar(200),
--             @Others varchar(300), @Treatment varchar(4000), @OtherMDInfo varchar(4000),
--             @Resources varchar(4000), @Expenses varchar(4000), @FinancialProb varchar(1),
--             @Difficulty varchar(1), @Aggressiveness varchar(1), @Refusal varchar(1),
--             @IrregularCheckUp varchar(1), @OtherProblem varchar(4000), @HelpingGoals varchar(4000),
--             @ActionTaken varchar(4000), @Philhealth varchar(100), @InfoSource varchar(300),
--             @WorkStatus varchar(100), @DiagnosticImpress varchar(4000), @ReferringParty varchar(300),
--             @Unused1 varchar(100) = '', @Unused2 varchar(100) = '', @Unused3 varchar(100) = '',
--             @Unused4 varchar(100) = '', @Unused5 varchar(100) = '', @Unused6 varchar(100) = '',
--             @Unused7 varchar(100) = '', @Unused8 varchar(100) = '', @Unused9 varchar(100) = '',
--             @Unused10 varchar(100) = '', @Unused11 varchar(100) = '', @Unused12 varchar(100) = '',
--             @Unused13 varchar(100) = '', @Unused14 varchar(100) = '', @Unused15 varchar(100) = '',
--             @Unused16 varchar(100) = '', @Unused17 varchar(100) = ''
INSERT INTO tbQELIntakeSheet (HospNum, IDNum)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum))
WHERE NOT EXISTS (SELECT 1 FROM tbQELIntakeSheet
                  WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum)));

UPDATE tbQELIntakeSheet
SET ReferredBy = @ReferredBy, DateReferred = @DateReferred, ReferralAddress = @ReferralAddress,
    DSWDSCSR = @DSWDSCSR, AOCert = @AOCert, CertOfEmployment = @CertOfEmployment,
    TreasurerMayorOffice = @TreasurerMayorOffice, BrgyClearance = @BrgyClearance, Others = @Others,
    Treatment = @Treatment, OtherMDInfo = @OtherMDInfo, Resources = @Resources, Expenses = @Expenses,
    FinancialProb = @FinancialProb, Difficulty = @Difficulty, Aggressiveness = @Aggressiveness,
    Refusal = @Refusal, IrregularCheckUp = @IrregularCheckUp, OtherProblem = @OtherProblem,
    HelpingGoals = @HelpingGoals, ActionTaken = @ActionTaken, Philhealth = @Philhealth,
    InfoSource = @InfoSource, WorkStatus = @WorkStatus, DiagnosticImpress = @DiagnosticImpress,
    ReferringParty = @ReferringParty
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum));
