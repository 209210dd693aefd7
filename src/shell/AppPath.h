#pragma once

#include <QString>

// The program's folder. Report templates are read from its Reports folder and
// exports are written to its Exported folder.
QString AppPath();
// Points the program's folder elsewhere (tests); an empty path goes back to
// the folder the program runs from.
void setAppPath(const QString& path);
