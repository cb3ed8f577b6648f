#pragma once

#include <QString>
#include <QStringList>

namespace qorv::ui {

struct LauncherWindows;

// Renders each page of the main window, the resilience page once more in Dax
// mode with data partitioning, each dialog and the Compare Window to a PNG
// file in the folder (created when missing). Returns the files written;
// on failure returns nothing and sets the error text.
QStringList WriteScreenshots(LauncherWindows& windows, const QString& folder, QString* error);

}  // namespace qorv::ui
