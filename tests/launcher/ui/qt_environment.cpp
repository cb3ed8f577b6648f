// The widgets need one QApplication for the whole test program; gtest_main
// runs the tests, so the application comes from a global environment.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "launcher/ui/launcher_windows.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    application_ = std::make_unique<QApplication>(argc_, argv_);
    qorv::ui::ApplyLauncherLook();
  }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "test_launcher";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

const ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
