/*
 * Starts the program: it reads the command line, builds the launcher and then either writes
 * screenshots or enters the event loop. Exit code 2 means a bad command line and 1 means that no
 * screenshot was written.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>

#include "launcher/platform/host_facts.h"
#include "launcher/ui/launcher_app.h"
#include "launcher/ui/screenshots.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Comes before the windows are built, so that they start with this font and icon.
  qorv::ui::ApplyLauncherLook();
  QCommandLineParser parser;
  parser.setApplicationDescription("Qorv Ovanti: launcher of the error-resilient H.263 kit");
  parser.addHelpOption();
  const QCommandLineOption screenshot("screenshot", "Render every window to a PNG file in DIR and exit.", "DIR");
  parser.addOption(screenshot);
  // parse() only reports errors, unlike process(), so the message and the exit code stay in our
  // hands.
  if (!parser.parse(QApplication::arguments())) {
    std::fprintf(stderr, "Qorv_Ovanti: %s\n", qPrintable(parser.errorText()));
    return 2;
  }
  // showHelp ends the process and does not return.
  if (parser.isSet("help")) parser.showHelp(0);
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "Qorv_Ovanti: unexpected argument '%s'\n", qPrintable(parser.positionalArguments().first()));
    return 2;
  }

  // Declared after the QApplication and so destroyed before it, as widgets require.
  qorv::ui::LauncherApp app;
  app.FormCreate(QDir::currentPath().toStdString(), qorv::platform::CurrentHostFacts());
  if (parser.isSet(screenshot)) {
    QString error;
    const QStringList written = qorv::ui::WriteScreenshots(app.windows(), app.binding(), parser.value(screenshot), &error);
    if (written.isEmpty()) {
      std::fprintf(stderr, "Qorv_Ovanti: %s\n", qPrintable(error));
      return 1;
    }
    return 0;
  }
  // Closing the main window ends the program, even with output windows open;
  // the started programs run on.
  QObject::connect(&app.windows().main, &qorv::ui::MainWindow::closed, &application, &QApplication::quit);
  app.windows().main.show();
  return QApplication::exec();
}
