#pragma once

// The state behind a Report, shared by the report object and its layout.

#include "Report.h"
#include "ReportLayout.h"

#include <vector>

struct Report::Data {
    std::shared_ptr<const ReportTemplate> definition;
    QString name;
    QVariantList values;  // one per parameter field, converted
    QList<bool> hasValue;
    QList<bool> linked;   // a sub-report's value taken from its report's field of that name
    QString hospitalName;
    ReportLogOnInfo logOn;
    std::vector<std::pair<QString, std::unique_ptr<Report>>> subreports;
    std::vector<Recordset> recordsets;  // one per data set, after run()
    bool ran = false;
    QDateTime runAt;
    const Report* parent = nullptr;
    mutable std::unique_ptr<ReportLayout> layout;
};
