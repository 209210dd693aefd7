/*
 * Returns the client texts: a test override set through override() wins, otherwise every call
 * reads the user-scope INI settings' Client group afresh, with a built-in default for each missing
 * key.
 */
#include "ClientTexts.h"

#include <QSettings>

#include <optional>

namespace {
std::optional<ClientTexts> gOverride;
}

ClientTexts ClientTexts::current()
{
    if (gOverride)
        return *gOverride;
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quelcare"), QStringLiteral("quelcare"));
    settings.beginGroup(QStringLiteral("Client"));
    ClientTexts t;
    t.systemName = settings.value(QStringLiteral("SystemName"), QStringLiteral("QUELCARE")).toString();
    t.hospitalName = settings.value(QStringLiteral("HospitalName"), QStringLiteral("BAGONG PAG-ASA GENERAL HOSPITAL")).toString();
    t.address = settings.value(QStringLiteral("Address"), QStringLiteral("1120 Magsaysay Boulevard, Sampaloc, Manila")).toString();
    return t;
}

void ClientTexts::override(const ClientTexts* texts)
{
    // A non-null pointer is copied, so the caller's object need not outlive the call; null clears
    // the override.
    if (texts)
        gOverride = *texts;
    else
        gOverride.reset();
}
