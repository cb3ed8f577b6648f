#pragma once

#include <QWidget>

class QComboBox;
class QListWidget;

namespace qorv::ui {

// The linked drive / folder / file / filter browser. The drives are the roots
// of the mounted file systems. The file list shows the current folder with the
// mask of the filter list; picking a file fires filePicked, and every refill of
// the list with nothing picked fires listChanged with the current mask.
class FileBrowser : public QWidget {
  Q_OBJECT
 public:
  explicit FileBrowser(QWidget* parent = nullptr);

  QString folder() const { return folder_; }
  // Moves to the folder (ignored when it does not exist) and rereads it.
  void setFolder(const QString& folder);
  QString mask() const;

  QComboBox* driveList() const { return drives_; }
  QListWidget* folderList() const { return folders_; }
  QListWidget* fileList() const { return files_; }
  QComboBox* filterList() const { return filters_; }

 signals:
  void folderChanged(const QString& folder);
  void filePicked(const QString& name);
  void listChanged(const QString& mask);

 private:
  void fillDrives();
  void fillFolders();
  void fillFiles();
  void enterFolder(const QString& name);

  QString folder_;
  QComboBox* drives_;
  QListWidget* folders_;
  QListWidget* files_;
  QComboBox* filters_;
};

// "DATA (*.sqcif;*.qcif;*.263)" -> "*.sqcif;*.qcif;*.263".
QString MaskOfFilterCaption(const QString& caption);

}  // namespace qorv::ui
