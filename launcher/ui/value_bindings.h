#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "launcher/model/spin_value.h"
#include "launcher/ui/spin_edit.h"

namespace qorv::ui {

// Two-way links between controls and the model values they show. An edit by
// the user writes the value, runs the control's event and then the common
// after-edit step (the refresh of every window). Show() copies every value
// back into its control without firing any of those.
class ValueBindings {
 public:
  using Event = std::function<void()>;

  explicit ValueBindings(Event after_edit) : after_edit_(std::move(after_edit)) {}

  // Check boxes and toggle buttons.
  void Ticked(QAbstractButton* control, bool& value, Event event = {});
  void Number(SpinEdit* control, launcher::SpinValue& value, Event event = {});
  void Text(QLineEdit* control, std::string& value, Event event = {});
  // A read-only edit that only shows the value.
  void Shown(QLineEdit* control, const std::string& value);
  // A group of radios as one value; each radio stands for one enumerator.
  template <typename E>
  void Radios(std::vector<std::pair<QRadioButton*, E>> radios, E& value,
              std::function<void(E)> event = {});

  // A click of a control that has no value of its own here.
  void Clicked(QAbstractButton* control, Event event);
  // Something else to show beyond the plain values (lists, pictures, folders).
  void AlsoShow(Event show) { show_.push_back(std::move(show)); }

  void Show();

  // Runs a user's edit: the write (may be empty), the event, then the
  // after-edit step. Ignored while Show() is changing the controls.
  void Edited(const Event& write, const Event& event);

 private:
  std::vector<Event> show_;
  Event after_edit_;
  bool showing_ = false;
};

template <typename E>
void ValueBindings::Radios(std::vector<std::pair<QRadioButton*, E>> radios, E& value,
                           std::function<void(E)> event) {
  for (const auto& [radio, choice] : radios) {
    E picked = choice;
    QObject::connect(radio, &QRadioButton::clicked, radio, [this, &value, picked, event] {
      Edited([&value, picked] { value = picked; },
             [event, picked] {
               if (event) event(picked);
             });
    });
  }
  show_.push_back([radios, &value] {
    for (const auto& [radio, choice] : radios) {
      if (radio->isChecked() != (choice == value)) radio->setChecked(choice == value);
    }
  });
}

}  // namespace qorv::ui
