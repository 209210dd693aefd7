#pragma once

#include <QString>

// What a user is told when a save failed because the disk that holds the data
// is full (nothing of it was written), whichever server answered. The guard
// shows it as it stands, as it does busyDescription().
QString fullDescription();
