#pragma once

#include <QString>

// Texts that name the hospital where the system is installed, printed by a
// few reports as they stand. They belong to the deployment: the settings
// file's [Client] group (SystemName, HospitalName, Address) overrides the
// defaults below.
struct ClientTexts {
    QString systemName;    // "QUELCARE"
    QString hospitalName;  // the hospital's name in capitals
    QString address;       // street and city

    static ClientTexts current();
    // Replaces what current() returns (tests); nullptr goes back to the settings.
    static void override(const ClientTexts* texts);
};
