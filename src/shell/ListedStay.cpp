#include "ListedStay.h"

#include "platform/ui/MessageBox.h"

ListedStay listedStay(const QString& patientType, const QString& stayNumber)
{
    if (patientType == QLatin1String("0"))
        return ListedStay::Admission;
    if (patientType == QLatin1String("1"))
        return ListedStay::Visit;
    // The unit's own list holds stays of every kind too: a window opened on it that loaded neither
    // the patient nor the stay would save them blank.
    if (patientType == QLatin1String("2") || patientType == QLatin1String("3") || patientType == QLatin1String("5"))
        return stayNumber.endsWith(QLatin1Char('B'), Qt::CaseInsensitive) ? ListedStay::Visit : ListedStay::Admission;
    return ListedStay::None;
}

bool listedRowNamesNoStay(const QString& patientType, const QString& stayNumber)
{
    return patientType == QLatin1String("5") && stayNumber.trimmed().isEmpty();
}

void SayNoStayToSaveUnder(const QString& record)
{
    MsgBox(QStringLiteral("This patient's row names no admission or visit, and %1 is kept for one. "
                          "Pick one of the patient's admissions or visits in the list. Nothing was saved.")
               .arg(record),
           Msg::Information);
}
