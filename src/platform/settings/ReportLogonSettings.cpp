/*
 * Keeps the user and password for report logon in an INI file in the user's configuration folder.
 * load() returns empty fields when there is no file. save() prepares a complete draft beside the
 * target and only then puts it in the target's place, throwing base::Error if a step fails.
 */
#include "ReportLogonSettings.h"

#include "platform/base/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>

namespace settings {

namespace {

// QSettings takes the part before the slash as the INI section, so both keys land under
// [ReportLogon].
const QString userKey = QStringLiteral("ReportLogon/User");
const QString passwordKey = QStringLiteral("ReportLogon/Password");

} // namespace

QString ReportLogonSettings::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vekutherm/report-logon.conf");
}

ReportLogonSettings ReportLogonSettings::load()
{
    ReportLogonSettings settings;
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        return settings;
    const QSettings file(path, QSettings::IniFormat);
    settings.user = file.value(userKey).toString();
    settings.password = file.value(passwordKey).toString();
    return settings;
}

void ReportLogonSettings::save() const
{
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw base::Error(base::Error::BadArgument,
                          QStringLiteral("Cannot create the folder of %1.").arg(path));

    // Written through a private temporary file, so the password is never readable by others.
    const QString draft = path + QStringLiteral(".draft");
    // Starts from a new file, not from the contents and permissions of an old draft.
    QFile::remove(draft);
    // A draft left by a failure would hold the password; after the rename there is none.
    const auto removeDraft = qScopeGuard([&draft] { QFile::remove(draft); });
    {
        // The inner block closes this handle before QSettings opens the same path.
        QFile create(draft);
        if (!create.open(QIODevice::WriteOnly) ||
            !create.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw base::Error(base::Error::BadArgument, QStringLiteral("Cannot write %1.").arg(draft));
    }
    {
        QSettings file(draft, QSettings::IniFormat);
        file.setValue(userKey, user);
        file.setValue(passwordKey, password);
        // Forces the write now, so that status() reflects it; otherwise it could be left to the
        // destructor, after the check.
        file.sync();
        if (file.status() != QSettings::NoError)
            throw base::Error(base::Error::BadArgument, QStringLiteral("Cannot write %1.").arg(draft));
    }
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(path);
    if (!QFile::rename(draft, path))
        throw base::Error(base::Error::BadArgument, QStringLiteral("Cannot replace %1.").arg(path));
}

} // namespace settings
