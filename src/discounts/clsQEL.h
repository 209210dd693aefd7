#pragma once

#include "platform/db/Currency.h"

#include <QString>
#include <QVariant>

// The arithmetic of the negotiated counterpart: counterparts, amounts to pay
// and totals, reckoned in Currency. ComputeNC and HospitalBill read what
// billing entered for an out-patient.
class clsQEL {
public:
    double decPercent = 0;

    Currency ComputeNC(const QString& hospNum);
    Currency HospitalBill(const QString& hospNum);
    static Currency PayAmount(Currency amount, Currency counterpart) { return amount - counterpart; }
    static Currency NegotiatedCounterpart(Currency amount, Currency fraction) { return amount * fraction; }
    static Currency Bill(Currency amount, Currency counterpart) { return amount - counterpart; }
    static QVariant GetPercent(double value) { return QVariant(value * 100); }
    static Currency TotalHospitalBill(Currency a, Currency b, Currency c, Currency d, Currency e, Currency f)
    {
        return a + b + c + d + e + f;
    }
    // mode "Up", "Down" or "None" over a percentage text such as "20%";
    // an invalid QVariant for any other mode.
    QVariant ShowPercent(const QString& mode, const QString& percent);

    // The counterpart of a lithotripsy, whatever the class (a deployment setting).
    static Currency LithotripsyCounterpart();

private:
    Currency monitoredFigure(const QString& hospNum, const char* column);
};
