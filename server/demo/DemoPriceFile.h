#pragma once

class EmbeddedConnection;

// The demo hospital's price file items: every centre that has items of its
// own (the items its bills charge among them), with their five rates and the
// unit's discount rule, one of each kind and one item whose rule the unit
// does not know.
namespace DemoPriceFile {

void create(EmbeddedConnection& connection);

} // namespace DemoPriceFile
