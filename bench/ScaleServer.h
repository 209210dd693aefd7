#pragma once

#include "platform/db/embedded/EmbeddedConnection.h"
#include "server/demo/DemoData.h"

// The 200,000-patient demo server the benchmarks search (or one of another
// size: a smaller hospital's). Built once into a temporary folder named after
// the schema, the generator and the size, then reused. A small run
// (smallRun()) builds 2,000 patients in a folder of its own, removed at the
// end, whatever the size asked.
DemoOptions scaleOptions(int patients = 0);
EmbeddedConnection& scaleServer(int patients = 0);
