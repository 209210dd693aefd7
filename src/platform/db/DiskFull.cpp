/*
 * Gives the fixed text shown when a save fails on a full disk.
 */
#include "DiskFull.h"

QString fullDescription()
{
    return QStringLiteral("The disk that holds the data is full. Nothing was saved: free some space and try again.");
}
