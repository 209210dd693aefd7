#pragma once

class Connection;

// The start-up road: log on through the suite's login component, read the
// hospital settings, connect the suite's components and show the main window.
// True when the main window was shown; otherwise no window is open and the
// process ends.
bool Main();

// "Change Active User": unloads the main window, closes the login
// component's connection and runs Main() again.
bool ChangeActiveUser();

// Reads the first row of the hospital settings into the login globals (a
// column without a value reads as empty); false when there is no row.
bool ReadHospitalSettings(Connection& connection);
