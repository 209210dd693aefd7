#pragma once

// Registers QEL..QEL_GetNewQELNumber.
void registerCaseNumberProcedures();
