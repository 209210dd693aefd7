#include "NativeProcedures.h"

#include "CaseNumberProcedures.h"
#include "EmbeddedProcedures.h"
#include "PriceFileProcedures.h"

#include <mutex>

// Stored procedures written in C++, for logic SQLite cannot state. Each is
// registered here, once per process, before the first embedded connection
// opens (a registration in a file of its own would be dropped by the linker
// from the static library unless something here calls it).
void registerNativeProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // EmbeddedProcedures::registerProcedure("QEL", "sp_Name", "@Param varchar(10)", &function);
        registerPriceFileProcedures();
        registerCaseNumberProcedures();
    });
}
