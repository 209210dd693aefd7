#include "platform/suite/SettingsFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 0777;
}

} // namespace

TEST(SettingsFile, IsCreatedForTheUserAloneAndAnOpenOneIsReported)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("config/quelcare/quelcare.ini"));
    const mode_t oldMask = ::umask(022);  // a usual umask would leave it readable by all

    EXPECT_EQ(SettingsFile::prepare(path), QString());
    EXPECT_EQ(modeOf(path), 0600u);
    // the example in it is all comments: no connection string yet
    EXPECT_TRUE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Connection/ConnectionString")).isNull());

    // a file the user opened to others is reported, and left as it is
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    const QString warning = SettingsFile::prepare(path);
    EXPECT_TRUE(warning.contains(path)) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("chmod 600")));
    EXPECT_EQ(modeOf(path), 0644u);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_FALSE(SettingsFile::prepare(path).isEmpty());  // the group is others too

    // a connection string written by the program goes into a private file
    const QString profile = home.filePath(QStringLiteral("profile.ini"));
    ASSERT_TRUE(SettingsFile::writePrivate(profile, "[Connection]\nConnectionString=\"DSN=QEL;PWD=x\"\n"));
    EXPECT_EQ(modeOf(profile), 0600u);
    ::umask(oldMask);
}
