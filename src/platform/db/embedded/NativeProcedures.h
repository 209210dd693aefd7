#pragma once

// Registers the embedded server's procedures written in C++ (once per process).
void registerNativeProcedures();
