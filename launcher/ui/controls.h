#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QValidator>

#include "launcher/ui/spin_edit.h"

// Builders for the controls of the windows. Every control gets the name the
// settings use, so the binding and the tests find it by that name.
namespace qorv::ui {

// Turns every typed letter into upper case.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override;
};

QLabel* MakeLabel(QWidget* parent, const QString& caption, const QString& name = {});
QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& caption, bool ticked = false,
                     const QString& hint = {});
QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& caption, bool selected = false,
                        int tag = 0);
QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text, const QString& hint = {},
                    bool upperCase = false, bool readOnly = false);
SpinEdit* MakeSpin(QWidget* parent, const QString& name, double minimum, double maximum, double value,
                   double step = 1.0, int decimals = 0, bool typing = true);
// An option button: toggles alone, bold caption, starts up.
QToolButton* MakeToggle(QWidget* parent, const QString& name, const QString& caption,
                        const QString& hint = {});
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint = {});

// The tag of a control, as the handlers shared by several controls read it.
int TagOf(const QObject* control);

}  // namespace qorv::ui
