#pragma once

#include "platform/ui/FlexGridEditors.h"

#include <QString>

// The birth-date rule of the intake sheet's and the assessment tool's
// household grids. Both take the text of a "##/##/####" box, trimmed.

// True when the text, read as month/day/year, is a real calendar date with a
// four-digit year.
bool IsDateText(const QString& text);

// True when the text is a real date after 1 January 1800 (a year after 1800)
// and not later than today on the workstation clock.
bool IsValidBirthDate(const QString& text);

// What a grid's birth-date cell stores: the date as typed, or an empty text
// when the cell holds no date (left blank, refused, typed in part). A member
// without one is never given the day of saving or another member's date.
QString BirthDateToStore(const QString& cell);

// The rule of a grid's birth-date column: a real birth date, or none at all
// (an empty cell, the blank mask); a date typed in part or no date is refused
// with "You have entered an invalid birthdate.".
FlexGridRefusal BirthDateRefusal(const QString& cell);
