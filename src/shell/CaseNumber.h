#pragma once

#include <QString>

#include <optional>

// The most characters of a case number: the server hands out no longer ones and
// the intake sheet and tool record hold no more (the patient master takes 15).
constexpr int kCaseNumberLength = 10;

// "The case number <n> has <k> characters; a case number has at most 10."
QString CaseNumberTooLong(const QString& number);

// The patient who owns a case number, as QEL..sp_QEL_GetExistsQELNumber names them.
struct CaseNumberOwner {
    QString hospNum;  // trimmed
    QString name;     // PatientName as the server gives it
};

// The first owner of the number that the server names, when that is not the
// patient with this hospital number (compared trimmed and exactly); nothing
// when nobody else owns it.
std::optional<CaseNumberOwner> OtherOwnerOf(const QString& number, const QString& hospNum);
