#pragma once

class Connection;
struct DemoOptions;

// The class histories of demo admissions and visits (a pay entry at arrival,
// then a service entry with the patient's class code for those now service),
// the log-on sessions of the demo users in billing (one open today each,
// closed ones the day before), and the scheme codes the patients follow.
// Runs after the patients and the scheme exist.
namespace DemoClassHistory {

void create(Connection& db, const DemoOptions& options);

} // namespace DemoClassHistory
