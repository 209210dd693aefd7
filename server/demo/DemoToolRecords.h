#pragma once

class EmbeddedConnection;

// The assessment tool's own records for the admissions that have an intake
// sheet: demography, class and membership, PhilHealth, medical data and the
// source of referral, and the admission's assessment row dated at the
// interview, each as the sheet, the patient and the household say. Runs after
// the intake sheets exist.
namespace DemoToolRecords {

void create(EmbeddedConnection& connection);

} // namespace DemoToolRecords
