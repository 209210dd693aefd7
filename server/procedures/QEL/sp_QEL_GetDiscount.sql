-- The discount fractions of a class for in-patients.
-- PARAMETERS: @Code varchar(5)
SELECT Type, Room, Procedures, Supplies, Medicines
FROM tbQELClassification
WHERE Type = LTRIM(RTRIM(@Code));
