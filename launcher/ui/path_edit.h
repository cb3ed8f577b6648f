#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace qorv::ui {

// A path edit filled only through its dialog (no typing). After the dialog
// closes it fires afterDialog with the chosen name and whether the dialog was
// confirmed; on confirmation the edit shows the name before the signal, and
// the receiver may replace the text.
class PathEdit : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { File, Folder };
  // Shows the dialog; returns the chosen path or nothing when cancelled.
  using DialogRunner = std::function<std::optional<QString>(const PathEdit&)>;

  explicit PathEdit(Kind kind, QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  Kind kind() const { return kind_; }

  void setDialogTitle(const QString& title) { title_ = title; }
  QString dialogTitle() const { return title_; }
  // Filter in the "Caption (*.ext)|*.ext|..." form of the settings.
  void setFilter(const QString& filter) { filter_ = filter; }
  QString filter() const { return filter_; }
  void setStartFolder(const QString& folder) { startFolder_ = folder; }
  QString startFolder() const { return startFolder_; }
  void setDialogRunner(DialogRunner runner) { runner_ = std::move(runner); }

  // Runs the dialog as the button does.
  void openDialog();

 signals:
  void afterDialog(const QString& name, bool confirmed);
  void textChanged(const QString& text);

 private:
  Kind kind_;
  QLineEdit* edit_;
  QToolButton* button_;
  QString title_;
  QString filter_;
  QString startFolder_;
  DialogRunner runner_;
};

// "Programs (*.exe)|*.exe|All files (*.*)|*.*" -> "Programs (*.exe);;All files (*.*)".
QString QtFilterFromPipes(const QString& filter);

}  // namespace qorv::ui
