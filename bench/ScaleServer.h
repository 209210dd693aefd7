#pragma once

#include "platform/db/embedded/EmbeddedConnection.h"
#include "server/demo/DemoData.h"

// The 200,000-patient demo server the benchmarks search. Built once into a
// temporary folder named after the schema and the generator, then reused.
// A small run (smallRun()) builds 2,000 patients in a folder of its own,
// removed at the end.
DemoOptions scaleOptions();
EmbeddedConnection& scaleServer();
