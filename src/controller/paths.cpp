/*
 * Both functions ask Qt for a folder at call time, and neither creates it.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace paths {

QString log_dir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString resource_path(const QString &relative)
{
    QString base = QCoreApplication::applicationDirPath();
    // An empty application folder path falls back to the current working folder.
    if (base.isEmpty())
        base = QDir::currentPath();
    return QDir(base).filePath(relative);
}

} // namespace paths
