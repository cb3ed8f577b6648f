#include "launcher/ui/study_page.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include "base/csv_table.h"
#include "launcher/platform/bounded_read.h"
#include "launcher/ui/click_label.h"

namespace qorv::ui {

namespace {

// The plot's part of the page: the table and the list of plots get the rest.
constexpr int kPlotShare = 3;

}  // namespace

StudyPage::StudyPage(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* choose = new QPushButton("&Open study folder...", this);
  choose->setObjectName("Study_Open");
  title_ = new QLabel("No study folder open.", this);
  title_->setObjectName("Study_Title");
  title_->setWordWrap(true);
  top->addWidget(choose);
  top->addWidget(title_, 1);
  layout->addLayout(top);
  // The table and the list of plots side by side above, the plot below at the
  // page's whole width.
  auto* split = new QSplitter(Qt::Vertical, this);
  auto* lists = new QSplitter(Qt::Horizontal, split);
  table_ = new QTableWidget(lists);
  table_->setObjectName("Study_Table");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  plots_ = new QListWidget(lists);
  plots_->setObjectName("Study_Plots");
  lists->setStretchFactor(0, 3);
  lists->setStretchFactor(1, 1);
  auto* scroll = new QScrollArea(split);
  plotArea_ = scroll;
  scroll->setObjectName("Study_Plot_Area");
  // A fixed scroll bar keeps the width the plot is scaled to from changing with it.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->viewport()->installEventFilter(this);
  plot_ = new ClickLabel(scroll);
  plot_->setObjectName("Study_Plot");
  plot_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  plot_->setCursor(Qt::PointingHandCursor);
  plot_->setToolTip("Click for the plot at full size");
  scroll->setWidget(plot_);
  scroll->setWidgetResizable(true);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, kPlotShare);
  split->setSizes({100, 100 * kPlotShare});  // kept in proportion when the page is laid out
  layout->addWidget(split, 1);
  connect(choose, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, "Study folder", folder_);
    if (!folder.isEmpty()) open(folder);
  });
  connect(plots_, &QListWidget::currentRowChanged, this, &StudyPage::showPlot);
  connect(plot_, &ClickLabel::clicked, this, &StudyPage::openFullSize);
}

bool StudyPage::open(const QString& folder) {
  folder_ = folder;
  const QString summary = QDir(folder).filePath("summary.csv");
  const platform::BoundedRead read = platform::ReadBounded(summary, platform::kMostTextBytes);
  if (!read.bytes) {
    title_->setText(read.problem.isEmpty() ? "no summary.csv in " + folder : read.problem);
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    plots_->clear();
    shown_ = {};
    plot_->clear();
    return false;
  }
  std::vector<std::string> lines;
  QTextStream in(*read.bytes);
  while (!in.atEnd()) lines.push_back(in.readLine().toStdString());
  const base::CsvTable csv = base::ParseCsv(lines);
  table_->clear();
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
    plots_->setCurrentRow(0);
  } else {
    shown_ = {};
    plot_->clear();
  }
  return true;
}

void StudyPage::showPlot(int row) {
  if (row < 0) return;
  shownName_ = plots_->item(row)->text();
  const platform::BoundedRead read =
      platform::ReadBounded(QDir(folder_).filePath(shownName_), platform::kMostPictureBytes);
  shown_ = {};
  if (read.bytes) shown_.loadFromData(*read.bytes, "PNG");
  if (shown_.isNull()) plot_->setText(read.problem.isEmpty() ? shownName_ + ": no PNG picture" : read.problem);
  fitPlot();
}

// The plot takes the width of the page, keeping its shape; a taller one then
// scrolls. A hidden page has no size yet: it fits the plot when it is shown.
void StudyPage::fitPlot() {
  if (shown_.isNull()) return;
  const int width = plotArea_->viewport()->width();
  plot_->setPixmap(plotArea_->isVisible() && width > 0 && width != shown_.width()
                       ? shown_.scaledToWidth(width, Qt::SmoothTransformation)
                       : shown_);
}

void StudyPage::openFullSize() {
  if (shown_.isNull()) return;
  if (fullSize_) fullSize_->close();
  auto* window = new QScrollArea;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName("Study_Full_Plot");
  window->setWindowTitle(shownName_ + " - " + folder_);
  auto* picture = new QLabel;
  picture->setPixmap(shown_);
  window->setWidget(picture);
  // At most the screen's size; the rest scrolls.
  const QSize most = screen() ? screen()->availableSize() * 9 / 10 : shown_.size();
  window->resize(shown_.size().boundedTo(most) + QSize(4, 4));
  fullSize_ = window;
  window->show();
}

bool StudyPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plotArea_->viewport() && event->type() == QEvent::Resize) fitPlot();
  return QWidget::eventFilter(watched, event);
}

}  // namespace qorv::ui
