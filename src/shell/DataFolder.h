#pragma once

#include <QString>
#include <QStringList>

// The embedded server's data folder as found before the log-on.
struct DataFolderCheck {
    enum State {
        Fresh,     // none of the database files is there: a new demo set may be made
        Ready,     // every file is there with content, and may be written
        Refused,   // something is wrong; problem says what, naming the file or folder
    };
    State state = Fresh;
    QString problem;
};

// The database files one embedded server keeps in its folder.
QStringList dataFolderFiles();

DataFolderCheck checkDataFolder(const QString& folder);
