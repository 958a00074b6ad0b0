#pragma once

#include <QString>

namespace paths {

// The log folder (the per-user application data folder); the caller
// creates it when missing.
QString log_dir();

// The local file path of a resource given relative to the program folder,
// such as "icons/ear--plus.png" or "help/lemta_help.html".
QString resource_path(const QString &relative);

} // namespace paths
