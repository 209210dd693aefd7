#pragma once

class Connection;

// The unit's catalogues of services and of activities (QEL..tbQELServiceCategory,
// QEL..tbQELActivity): fixed trees, the same on every run. Adds or replaces
// the entries, so it may run on a server that has them already.
namespace DemoCatalogues {

void create(Connection& db);

} // namespace DemoCatalogues
