#include "clsPatients.h"

#include "Globals.h"

PatientsInstance gPatients;

clsPatients& PatientsInstance::get()
{
    if (!instance_)
        instance_ = std::make_unique<clsPatients>();
    return *instance_;
}

void clsPatients::Update_LogFile(const QString& strEmployeeCode, const QString& strRemarks)
{
    if (!gCurrentUser)
        throw DbError(-1, QStringLiteral("Quelcare"), QStringLiteral("Nobody is logged on."));
    Connection& c = gCurrentUser->SQLCONNECTION();

    Transaction trans(c);
    // A plain read keeps no lock on the hospital's server once it has read;
    // touching the open session rows first holds them until the commit, so a
    // second writer waits instead of overwriting the remark added here.
    c.execute(sql(QStringLiteral("Update Billing..tbBilling_UserLogin Set Remarks = Remarks "
                                 "Where EmployeeID = ? and LogOutDate is null"),
                  {strEmployeeCode}));
    Recordset rs = c.open(sql(QStringLiteral("Select Remarks From Billing..tbBilling_UserLogin "
                                             "Where EmployeeID = ? and LogOutDate is null"),
                              {strEmployeeCode}));
    QString remarks;
    if (!rs.eof())
        remarks = rs.text(QStringLiteral("Remarks")) + strRemarks;
    rs.close();

    c.execute(call(QStringLiteral("Billing..sp_Billing_UpdateLogRemarks"), {strEmployeeCode, remarks}));
    trans.commit();
}
