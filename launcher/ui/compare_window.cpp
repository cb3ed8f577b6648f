#include "launcher/ui/compare_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>

namespace qorv::ui {

CompareWindow::CompareWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TCompareWindow");
  setWindowTitle("Compare Window");
  auto* view = new QPlainTextEdit(this);
  view->setObjectName("Compare_View");
  view->setReadOnly(true);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setCentralWidget(view);
  const char* panels[] = {"", "FIND", ""};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(panels[i], this);
    panel->setObjectName(QString("Compare_Panel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(90);
    statusBar()->addWidget(panel, i == 2 ? 1 : 0);
  }
  resize(480, 320);
}

}  // namespace qorv::ui
