#pragma once

class Connection;

// The start-up road: log on through the suite's login component, read the
// hospital settings, connect the suite's components and show the main window.
// True when the main window was shown; otherwise no window is open and the
// process ends.
bool Main();

// True when the last Main() ended on a failure it has told the user of (as
// opposed to a cancelled log-on): the process then ends with a non-zero status.
bool StartFailed();

// "Change Active User": unloads the main window, closes the login
// component's connection and runs Main() again.
bool ChangeActiveUser();

// Reads the first row of the hospital settings into the login globals (a
// column without a value reads as empty); false when there is no row.
bool ReadHospitalSettings(Connection& connection);
