#include "PriceFileProcedures.h"

#include "EmbeddedConnection.h"
#include "EmbeddedProcedures.h"
#include "platform/db/Sql.h"

namespace {

struct ItemTable {
    const char* centre;
    const char* table;
    const char* code;
};

// The centres with an item table of their own, told by their exact code; any
// other centre keeps its items in tbCoOtherRevenue under its code.
constexpr ItemTable kOwnTables[] = {
    {"LB", "tbCoLabExam", "LabExamID"},   {"XR", "tbCoXrayExam", "XrayExamID"},
    {"US", "tbCoUltraExam", "UltraExamID"}, {"CT", "tbCoCTExam", "CTExamID"},
    {"NU", "tbCoNucExam", "NucExamID"},   {"PT", "tbCoPTExam", "PTExamID"},
    {"PA", "tbCoRTSExam", "RTSExamID"},   {"HS", "tbCoHSExam", "HSExamID"},
};

// The item's row in its centre's own table, every column of it.
Recordset showItemDetails(EmbeddedConnection& db, const QVariantList& args)
{
    const QString centre = args.value(0).toString();
    const QString item = args.value(1).toString();
    for (const ItemTable& t : kOwnTables) {
        if (centre == QLatin1String(t.centre))
            return db.open(sql(QStringLiteral("SELECT * FROM BUILD_FILE..%1 WHERE %2 = ?")
                                   .arg(QLatin1String(t.table), QLatin1String(t.code)),
                               {item}));
    }
    return db.open(sql(QStringLiteral("SELECT * FROM BUILD_FILE..tbCoOtherRevenue "
                                      "WHERE OthersectionId = ? AND OtherRevenueID = ?"),
                       {centre, item}));
}

} // namespace

void registerPriceFileProcedures()
{
    EmbeddedProcedures::registerProcedure(QStringLiteral("BUILD_FILE"), QStringLiteral("sp_Bui_Show_Item_Details"),
                                          QStringLiteral("@RevenueID varchar(5), @ItemID varchar(15)"),
                                          &showItemDetails);
}
