/*
 * Shows a study folder: the rows of its summary.csv in a table, and its PNG plots in a list beside
 * a preview. open() fills both and selects the first plot; the selection signal leads to showPlot,
 * which loads the file into shown_, and fitPlot puts it on the label. shown_ keeps the full-size
 * picture, so every resize scales from the original and not from an already shrunken copy. List
 * entries are paths relative to folder_, so the two must change together.
 */
#include "launcher/ui/study_page.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include "base/csv_table.h"

namespace qorv::ui {

StudyPage::StudyPage(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* choose = new QPushButton("&Open study folder...", this);
  choose->setObjectName("Study_Open");
  title_ = new QLabel("No study folder open.", this);
  title_->setObjectName("Study_Title");
  top->addWidget(choose);
  top->addWidget(title_, 1);
  layout->addLayout(top);
  auto* split = new QSplitter(Qt::Vertical, this);
  table_ = new QTableWidget(split);
  table_->setObjectName("Study_Table");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* plots = new QSplitter(Qt::Horizontal, split);
  plots_ = new QListWidget(plots);
  plots_->setObjectName("Study_Plots");
  auto* scroll = new QScrollArea(plots);
  plotArea_ = scroll;
  plot_ = new QLabel(scroll);
  plot_->setObjectName("Study_Plot");
  plot_->setAlignment(Qt::AlignCenter);
  scroll->setWidget(plot_);
  // Lets the label grow to fill the viewport, so that its centre alignment places small plots in
  // the middle.
  scroll->setWidgetResizable(true);
  plots->setStretchFactor(1, 4);
  layout->addWidget(split, 1);
  // The dialog starts in the last folder passed to open() and returns an empty string when
  // cancelled, which leaves the page as it was.
  connect(choose, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, "Study folder", folder_);
    if (!folder.isEmpty()) open(folder);
  });
  connect(plots_, &QListWidget::currentRowChanged, this, &StudyPage::showPlot);
}

// Returns false when summary.csv cannot be opened, with the reason in the title and the table and
// list emptied. folder_ is set before that check, so the next dialog starts from this folder even
// then.
bool StudyPage::open(const QString& folder) {
  folder_ = folder;
  QFile file(QDir(folder).filePath("summary.csv"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    title_->setText("no summary.csv in " + folder);
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    plots_->clear();
    return false;
  }
  std::vector<std::string> lines;
  QTextStream in(&file);
  while (!in.atEnd()) lines.push_back(in.readLine().toStdString());
  const CsvTable csv = ParseCsv(lines);
  table_->clear();
  // The size is set before the cells are filled because setItem needs an existing row and column.
  // The table takes ownership of the items.
  table_->setColumnCount(static_cast<int>(csv.header.size()));
  table_->setRowCount(static_cast<int>(csv.rows.size()));
  for (size_t c = 0; c < csv.header.size(); ++c)
    table_->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(QString::fromStdString(csv.header[c])));
  for (size_t r = 0; r < csv.rows.size(); ++r)
    for (size_t c = 0; c < csv.rows[r].size(); ++c)
      table_->setItem(static_cast<int>(r), static_cast<int>(c),
                      new QTableWidgetItem(QString::fromStdString(csv.rows[r][c])));
  table_->resizeColumnsToContents();
  plots_->clear();
  // qorvlab writes its plots to plots/; PNG files beside summary.csv count too.
  for (const QString& sub : {QString("."), QString("plots")})
    for (const QString& name : QDir(QDir(folder).filePath(sub)).entryList({"*.png"}, QDir::Files, QDir::Name))
      plots_->addItem(sub == "." ? name : sub + "/" + name);
  title_->setText(QString("%1: %2 rows, %3 plots").arg(folder).arg(csv.rows.size()).arg(plots_->count()));
  if (plots_->count() > 0) {
    // Clearing the list left no current row, so this counts as a change and loads the plot even if
    // row 0 was selected in the previous folder.
    plots_->setCurrentRow(0);
  } else {
    shown_ = {};
    plot_->clear();
  }
  return true;
}

void StudyPage::showPlot(int row) {
  // The list reports row -1 when nothing is current, and there is no item to read then.
  if (row < 0) return;
  shown_ = QPixmap(QDir(folder_).filePath(plots_->item(row)->text()));
  fitPlot();
}

// Larger plots are shrunk to the visible area, keeping their shape; smaller
// ones keep their size.
void StudyPage::fitPlot() {
  // Resize events also arrive before any plot has been loaded.
  if (shown_.isNull()) return;
  const QSize room = plotArea_->viewport()->size();
  // A hidden page has no size yet; it fits the plot when it is shown and resized.
  const bool tooLarge = plotArea_->isVisible() && (shown_.width() > room.width() || shown_.height() > room.height());
  // A 1600x900 plot in an 800x600 area becomes 800x450. The check for an empty area keeps a
  // collapsed view from scaling the plot to nothing.
  plot_->setPixmap(tooLarge && !room.isEmpty() ? shown_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                               : shown_);
}

void StudyPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitPlot();
}

}  // namespace qorv::ui
