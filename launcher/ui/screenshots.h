#pragma once

#include <QString>
#include <QStringList>

namespace qorv::ui {

struct LauncherWindows;
class LauncherBinding;

// Renders each page of the main window, the resilience page once more in Dax
// mode with data partitioning, each dialog, and the results view (passes,
// picture view, PSNR per picture; the picture view decodes the damaged stream
// of the "Errors" page when it is there) to a PNG file in the folder (created
// when missing). Returns the files written; on failure returns nothing and
// sets the error text.
QStringList WriteScreenshots(LauncherWindows& windows, LauncherBinding& binding, const QString& folder,
                             QString* error);

}  // namespace qorv::ui
