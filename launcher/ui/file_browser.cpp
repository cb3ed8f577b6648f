/*
 * Lets the user walk the disk through four linked lists and reports the outcome as signals. Moves
 * by drive or folder go through setFolder, which stores the cleaned path and then refills both
 * lists from it; a filter change rereads only the files. The stored path is empty until the first
 * setFolder, so the owner must call that before the lists mean anything.
 */
#include "launcher/ui/file_browser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>

#include "launcher/model/launcher.h"

namespace qorv::ui {
namespace {

QStringList FilterCaptions() {
  QStringList captions;
  for (const launcher::SourceFilter& filter : launcher::kSourceFilters) captions << filter.caption;
  return captions;
}

// Empty parts are dropped, so "*.qcif;;*.263" gives two filters.
QStringList NameFilters(const QString& mask) {
  QStringList filters = mask.split(';', Qt::SkipEmptyParts);
  // "*.*" means every file, also names without a dot.
  for (QString& filter : filters)
    if (filter == "*.*") filter = "*";
  return filters;
}

}  // namespace

// Takes the text between the last pair of brackets: in "All (*.*)" they stand at 4 and 8, so
// mid(5, 3) gives "*.*". A caption without such a pair comes back whole.
QString MaskOfFilterCaption(const QString& caption) {
  const qsizetype open = caption.lastIndexOf('(');
  const qsizetype close = caption.lastIndexOf(')');
  if (open < 0 || close < open) return caption;
  return caption.mid(open + 1, close - open - 1);
}

FileBrowser::FileBrowser(QWidget* parent)
    : QWidget(parent), drives_(new QComboBox(this)), folders_(new QListWidget(this)),
      files_(new QListWidget(this)), filters_(new QComboBox(this)) {
  drives_->setObjectName("DriveList");
  folders_->setObjectName("FolderList");
  files_->setObjectName("FileList");
  filters_->setObjectName("FilterList");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(3);
  grid->addWidget(folders_, 0, 0);
  grid->addWidget(files_, 0, 1);
  grid->addWidget(drives_, 1, 0);
  grid->addWidget(filters_, 1, 1);
  // Filled before the connections below, so the first current item does not start a file refill
  // while no folder is set.
  filters_->addItems(FilterCaptions());
  fillDrives();

  // The activated signal comes from the user only, so setCurrentIndex in setFolder does not lead
  // back here.
  connect(drives_, &QComboBox::activated, this,
          [this](int index) { setFolder(drives_->itemData(index).toString()); });
  connect(folders_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { enterFolder(item->text()); });
  connect(files_, &QListWidget::currentTextChanged, this, [this](const QString& name) {
    if (!name.isEmpty()) emit filePicked(name);
  });
  connect(filters_, &QComboBox::currentIndexChanged, this, [this] { fillFiles(); });
}

QString FileBrowser::mask() const { return MaskOfFilterCaption(filters_->currentText()); }

void FileBrowser::setFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir()) return;
  folder_ = QDir::cleanPath(info.absoluteFilePath());
  const QString root = QStorageInfo(folder_).rootPath();
  const int drive = drives_->findData(root);
  if (drive >= 0) drives_->setCurrentIndex(drive);
  fillFolders();
  fillFiles();
  // Sent last, after listChanged from fillFiles, so receivers find both lists already refilled.
  emit folderChanged(folder_);
}

void FileBrowser::fillDrives() {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
  roots.removeDuplicates();
  roots.sort();
  // The shown text is upper case, but the item data keeps the root as the system spells it, which
  // is what findData in setFolder compares.
  for (const QString& root : roots) drives_->addItem(root.toUpper(), root);
}

void FileBrowser::fillFolders() {
  folders_->clear();
  const QDir dir(folder_);
  if (!dir.isRoot()) folders_->addItem("..");
  folders_->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void FileBrowser::fillFiles() {
  {
    // Refilling may move the current row, which would look like a pick; the block keeps filePicked
    // silent.
    const QSignalBlocker quiet(files_);
    files_->clear();
    files_->addItems(QDir(folder_).entryList(NameFilters(mask()), QDir::Files,
                                             QDir::Name | QDir::IgnoreCase));
    files_->setCurrentRow(-1);
  }
  emit listChanged(mask());
}

void FileBrowser::enterFolder(const QString& name) {
  // path() yields the parent because setFolder stored a clean path without a trailing slash:
  // "/a/b" gives "/a".
  setFolder(name == ".." ? QFileInfo(folder_).path() : QDir(folder_).filePath(name));
}

}  // namespace qorv::ui
