#pragma once

#include "platform/db/Currency.h"

#include <QString>
#include <QVariant>

// The sponsor-fund (CDF) bill summary of one admission: the hospital bill
// from its billing transactions, the patient's CDF allocation and what is
// left of it. The amounts go to frmCdfViewing, which shows them later.
//
//   if (ComputeCDFSummary(admNum, hospNum))      // the patient has a non-zero allocation
//       cmdCDF->setVisible(true);                 // its click shows frmCdfViewing modally
//
// Writes nothing to the database; a failing query throws DbError to the caller.
bool ComputeCDFSummary(const QString& AdmNum, const QString& HospNum);

// Where one billing transaction's amount goes in the summary.
struct CdfBucket {
    enum Kind {
        Charge,      // charge groups 1 to 17
        Deduction,   // deduction groups 1 to 8
        CdfPayment,  // subtracted from the CDF already paid
        Skipped,     // counts nowhere
    };
    Kind kind = Skipped;
    int group = 0;  // the charge or deduction group; 0 otherwise

    friend bool operator==(const CdfBucket&, const CdfBucket&) = default;
};

// The bucket of a transaction by its revenue code, location, hemodialysis
// request, item, debit/credit mark and ledger group. Codes are compared
// trimmed and upper-cased; the request counts when it reads as the number 1.
CdfBucket ClassifyCdfTransaction(const QString& revenueId, const QString& locationId,
                                 const QVariant& hemoRequest, const QString& itemId,
                                 const QString& drCr, const QString& lgrp);
