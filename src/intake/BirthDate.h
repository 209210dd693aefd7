#pragma once

#include <QString>

// The birth-date rule of the intake sheet's and the assessment tool's
// household grids. Both take the text of a "##/##/####" box, trimmed.

// True when the text, read as month/day/year, is a real calendar date with a
// four-digit year.
bool IsDateText(const QString& text);

// True when the text is a real date after 1 January 1800 (a year after 1800)
// and not later than today on the workstation clock.
bool IsValidBirthDate(const QString& text);
