#pragma once

#include "platform/db/embedded/EmbeddedConnection.h"
#include "server/demo/DemoData.h"

// The 200,000-patient demo server the benchmarks search. Built once into a
// temporary folder named after the schema and the generator, then reused.
DemoOptions scaleOptions();
EmbeddedConnection& scaleServer();
