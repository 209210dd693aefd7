-- Removes the class of a key: its scheme row and its fractions.
-- PARAMETERS: @Type varchar(10)
DELETE FROM QEL..tbQELClassification WHERE SchemeType = LTRIM(RTRIM(@Type));
DELETE FROM QEL..tbQELClassificationScheme WHERE Type = LTRIM(RTRIM(@Type));
