// A Qt core application for tests of code that needs an event loop, and a
// wait that keeps the loop running until a condition holds.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace qorv_test {

inline void EnsureCoreApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "qorv_test";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);  // lives until the test program ends
}

// True when the condition came true within the time.
inline bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

}  // namespace qorv_test
