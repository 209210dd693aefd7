// The loaders of the intake sheet's informant and household expenses.

#include "LoadData.h"

#include "frmIntakeSurveySheet.h"

#include "platform/db/Connection.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"

void LoadIntakeInformant(const QString& idNum)
{
    frmIntakeSurveySheet* sheet = forms().get<frmIntakeSurveySheet>();
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_qel_LoadInformant"), {idNum}));
    if (rs.eof())
        return;
    sheet->setBoxText(QStringLiteral("txtInformantName"), rs.text(QStringLiteral("InformantName")));
    sheet->setBoxText(QStringLiteral("txtInformantAddress"), rs.text(QStringLiteral("InformantAddress")));
    sheet->setBoxText(QStringLiteral("txtRelationsipToPatient"), rs.text(QStringLiteral("InformantRelation")));
    sheet->setBoxText(QStringLiteral("txtInformantContactNo"), rs.text(QStringLiteral("InformantTelNum")));
}

void LoadIntakeExpenses(const QString& idNum, const QString& hospNum)
{
    Recordset rs = db().open(
        sql(QStringLiteral("Select * from QEL..tbQELExpensesList where IdNum = ? and HospNum = ?"), {idNum, hospNum}));
    if (rs.eof()) {
        // A new admission starts from what the household spent at the latest earlier one
        // (by admission date; a row whose admission is not on record by when it was saved),
        // never from a later stay: with no earlier one, or no date for this one, the boxes stay empty.
        rs = db().open(sql(QStringLiteral(
            "Select X.* from QEL..tbQELExpensesList X "
            "left join (select IdNum, AdmDate from PATIENT_DATA..tbPatient "
            "           union all select IdNum, AdmDate from PATIENT_DATA..tbOutPatient) A on A.IdNum = X.IdNum "
            "where X.HospNum = ? and ISNULL(A.AdmDate, X.EntryDate) <= "
            "  ISNULL((select AdmDate from PATIENT_DATA..tbPatient where IdNum = ?), "
            "         (select AdmDate from PATIENT_DATA..tbOutPatient where IdNum = ?)) "
            "order by ISNULL(A.AdmDate, X.EntryDate) desc"),
            {hospNum, idNum, idNum}));
        if (rs.eof())
            return;
    }
    frmIntakeSurveySheet* sheet = forms().get<frmIntakeSurveySheet>();
    static const char* const boxes[][2] = {
        {"txtExpHouseAndLot", "ExpHouseAndLot"}, {"txtExpLight", "ExpLight"},
        {"txtExpWater", "ExpWater"},             {"cmbHouseAndLot", "TypeHouseAndLot"},
        {"cmbLightSource", "TypeLightSource"},   {"cmbWaterSource", "TypeWaterSource"},
        {"txtExpFood", "ExpFood"},               {"txtExpEducation", "ExpEducation"},
        {"txtExpClothing", "ExpClothing"},       {"txtExpTranspo", "ExpTranspo"},
        {"txtExpHouseHelp", "ExpHouseHelp"},     {"txtExpMedical", "ExpMedical"},
        {"txtExpInsurance", "ExpInsurance"},     {"txtExpOthers", "ExpOthers"},
    };
    for (const auto& [box, column] : boxes)
        sheet->setBoxText(QLatin1String(box), rs.text(QLatin1String(column)));
}
