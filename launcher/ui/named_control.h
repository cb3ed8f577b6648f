#pragma once

#include <QObject>
#include <QtGlobal>

namespace qorv::ui {

// The control of that name under root. Every name the binding asks for is
// built by the windows, so a missing one is a fault of the program itself.
template <typename T>
T* Named(const QObject& root, const char* name) {
  T* control = root.findChild<T*>(name);
  if (control == nullptr) qFatal("Qorv_Ovanti: no control named %s", name);
  return control;
}

}  // namespace qorv::ui
