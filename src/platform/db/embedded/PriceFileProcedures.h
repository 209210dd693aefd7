#pragma once

// The price file's procedures that pick their table by the revenue centre.
void registerPriceFileProcedures();
