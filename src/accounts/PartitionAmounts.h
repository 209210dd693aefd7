#pragma once

#include "platform/db/Currency.h"

#include <QString>

// How the account-partition window reads the amounts in its boxes and cells.
namespace PartitionAmounts {

// The number a text starts with: its leading sign, digits and first decimal
// point (blanks skipped); reading stops at any other character, so a
// thousands separator ends it. 0 when the text starts with no digit.
Currency leadingValue(const QString& text);

// What a box shows: the text read in the workstation's number format
// (thousands separators accepted), else its leading value; two decimals.
Currency shownAmount(const QString& text);

// The box texts: grouped with two decimals after loading ("12,345.00"),
// a plain number after an entry or a move ("12345.5").
QString grouped(Currency amount);
QString plain(Currency amount);

} // namespace PartitionAmounts
