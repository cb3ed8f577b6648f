// The results window on a summary file and its seed record, through its widgets.
#include <gtest/gtest.h>

#include <QFile>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "launcher/ui/compare_window.h"
#include "launcher/ui/study_page.h"
#include "support/qt_events.h"

namespace qorv::ui {
namespace {

// Without Append the old content is replaced. The file is closed on return, so the window can read
// the whole text. A failed ASSERT leaves this helper but not the calling test.
void Write(const QString& path, const QByteArray& text, QIODevice::OpenMode mode = QIODevice::WriteOnly) {
  QFile file(path);
  ASSERT_TRUE(file.open(mode));
  file.write(text);
}

// The label must exist, as the pointer is not checked. Panel 0 holds the summary's path or the
// problem found in it, panel 2 the number of passes and panel 3 the mean.
QString Panel(CompareWindow& window, int i) {
  return window.findChild<QLabel*>(QString("Compare_Panel%1").arg(i))->text();
}

TEST(ResultsWindowTest, RowsSeedsStatusAndFollowingTheSummaryFile) {
  QTemporaryDir folder;
  const QString summary = folder.filePath("PSNR.TXT");
  Write(summary, " 26.0000  34.0000  36.0000 21 0\n 28.0000  35.0000  37.0000 21 1\n");
  Write(summary + ".seeds", "17\n4\n");
  CompareWindow window;
  window.setSources({summary, {}, {}, {}, folder.path(), {}});
  auto* table = window.findChild<QTableWidget*>("Pass_Table");
  ASSERT_EQ(table->rowCount(), 2 + 4);  // two passes, mean, sd and the interval
  EXPECT_EQ(table->item(1, 1)->text(), "4");
  EXPECT_EQ(table->item(2, 0)->text(), "mean");
  // Column 2 is the luminance, the first figure of a summary line: (26 + 28) / 2 = 27.
  EXPECT_EQ(table->item(2, 2)->text(), "27.0000");
  EXPECT_EQ(Panel(window, 0), summary);
  EXPECT_EQ(Panel(window, 1), "FIND");
  EXPECT_EQ(Panel(window, 2), "2 passes");
  EXPECT_EQ(Panel(window, 3), "mean 27.0000 dB");

  // A batch appends a pass: the shown window reads it on its own.
  window.show();
  Write(summary, " 30.0000  36.0000  38.0000 21 2\n", QIODevice::Append);
  // Both files have grown before the wait begins, so the new row can be checked together with its
  // seed. The new mean is (26 + 28 + 30) / 3 = 28.
  Write(summary + ".seeds", "93\n", QIODevice::Append);
  EXPECT_TRUE(qorv_test::WaitUntil([&] { return window.passes().rows.size() == 3; }, 5000));
  EXPECT_EQ(Panel(window, 3), "mean 28.0000 dB");
  // Row 2 was the mean before; the third pass has pushed the closing rows down by one.
  EXPECT_EQ(table->item(2, 1)->text(), "93");
}

// Whatever the summary setting names, the window answers at once: a FIFO no
// batch writes to, a link to an endless device, a figure no PSNR can be.
TEST(ResultsWindowTest, SummaryThatIsNoFileOrHoldsNoPsnrIsNamedAtOnce) {
  QTemporaryDir folder;
  const QString fifo = folder.filePath("fifo.txt");
  // Opening a FIFO for reading blocks until a writer comes, so the window has to look at the
  // file's type before it opens it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = folder.filePath("zero.txt");
  // The type that counts is that of the link's target, while the message names the link itself.
  // Reading the target would find no end.
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  const QString huge = folder.filePath("1e308.txt");
  // 1e308 is a valid finite double, so parsing alone does not reject it; the range of 0 to 200 dB
  // does.
  Write(huge, " 26.0000  34.0000  36.0000 21 0\n1e308 34 36 21 0\n");
  struct Case {
    QString summary;
    QString problem;
    int passes;
  };
  const Case cases[] = {
      {fifo, fifo + " is not a regular file: not read", 0},
      {zero, zero + " is not a regular file: not read", 0},
      {huge, "line 2: Y 1e+308 dB is no PSNR (0 to 200 dB)", 2},
  };
  for (const Case& c : cases) {
    CompareWindow window;
    window.setSources({c.summary, {}, {}, {}, folder.path(), {}});
    EXPECT_EQ(Panel(window, 0), c.problem);
    EXPECT_TRUE(window.findChild<QLabel*>("Passes_Title")->text().contains(c.problem));
    EXPECT_EQ(static_cast<int>(window.passes().rows.size()), c.passes);
    // The bad line keeps its row, giving two passes, but the mean comes from the first line alone.
    // With no rows a dash stands in for the figure.
    EXPECT_EQ(Panel(window, 3), c.passes ? "mean 26.0000 dB" : "mean -") << "1e308 is left out";
  }
}

// An edit that keeps the size and the modification time is seen too; a pass
// whose decoder wrote no line shows as one.
TEST(ResultsWindowTest, EditKeepingSizeAndTimeIsSeenAndAPassWithoutALineShows) {
  QTemporaryDir folder;
  const QString summary = folder.filePath("PSNR.TXT");
  Write(summary, " 26.0000  34.0000  36.0000 21 0\n 30.0000  34.0000  36.0000 21 0\n");
  // The long form: pass, seed and stream first, then a mark with the number of summary lines after
  // that pass. Pass 2 leaves the count at 1, so it wrote none, and the second summary line belongs
  // to pass 3.
  Write(summary + ".seeds", "1 17 /s/E\n2 4 /s/E\n3 93 /s/E\n1 done 1\n2 done 1\n3 done 2\n");
  CompareWindow window;
  window.setSources({summary, {}, {}, {}, folder.path(), {}});
  auto* table = window.findChild<QTableWidget*>("Pass_Table");
  ASSERT_EQ(window.passes().rows.size(), 3u);
  EXPECT_EQ(table->item(1, 1)->text(), "4");
  EXPECT_TRUE(table->item(1, 2)->text().startsWith("no summary line")) << table->item(1, 2)->text().toStdString();
  EXPECT_EQ(table->item(2, 1)->text(), "93");
  EXPECT_EQ(table->item(2, 2)->text(), "30.0000");

  window.show();
  // Taken before the rewrite, so that it can be put back afterwards. The new text differs in one
  // digit, 30 to 32, and keeps its length.
  const QDateTime stamp = QFileInfo(summary).lastModified();
  Write(summary, " 26.0000  34.0000  36.0000 21 0\n 32.0000  34.0000  36.0000 21 0\n");
  {
    QFile file(summary);
    // ReadWrite keeps the content, where WriteOnly alone would empty the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  // Guards the test itself: if the file system had not kept the exact time, the change could be
  // noticed by its date.
  ASSERT_EQ(QFileInfo(summary).lastModified(), stamp);
  EXPECT_TRUE(qorv_test::WaitUntil([&] { return table->item(2, 2)->text() == "32.0000"; }, 5000));
}

TEST(ResultsWindowTest, StudyFolderTableAndPlots) {
  QTemporaryDir folder;
  CompareWindow window;
  // The folder is still empty, without a summary.csv, and open reports that by returning false.
  EXPECT_FALSE(window.study().open(folder.path()));
  Write(folder.filePath("summary.csv"), "mode,ber,psnr_mean\n\"-9 5\",1e-4,27.1\nplain,1e-4,24.3\n");
  QImage plot(40, 30, QImage::Format_RGB32);
  plot.fill(Qt::white);
  ASSERT_TRUE(plot.save(folder.filePath("psnr.png")));
  // qorvlab's plots folder.
  ASSERT_TRUE(QDir(folder.path()).mkdir("plots"));
  ASSERT_TRUE(plot.save(folder.filePath("plots/psnr-vtest-ber.png")));
  ASSERT_TRUE(window.study().open(folder.path()));
  auto* table = window.findChild<QTableWidget*>("Study_Table");
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "psnr_mean");
  EXPECT_EQ(table->item(0, 0)->text(), "-9 5");
  EXPECT_FALSE(window.findChild<QLabel*>("Study_Plot")->pixmap().isNull());
  auto* plots = window.findChild<QListWidget*>("Study_Plots");
  // The folder's own psnr.png comes first, then the one from plots, listed with its relative path.
  ASSERT_EQ(plots->count(), 2);
  EXPECT_EQ(plots->item(1)->text(), "plots/psnr-vtest-ber.png");
  plots->setCurrentRow(1);
  // This window is not shown and the pixmap has the file's own size; the next test shows its
  // window and finds the plot scaled.
  EXPECT_EQ(window.findChild<QLabel*>("Study_Plot")->pixmap().size(), QSize(40, 30));
}

// A plot fills the page's width at its own aspect, larger or smaller than its
// file; a click shows it at full size.
TEST(ResultsWindowTest, StudyPlotFillsTheWidthAndAClickShowsItWhole) {
  QTemporaryDir folder;
  Write(folder.filePath("summary.csv"), "mode,psnr_mean\nplain,24.3\n");
  ASSERT_TRUE(QDir(folder.path()).mkdir("plots"));
  // One plot is wider than the page and one narrower, so both shrinking and enlarging are covered.
  for (const QSize size : {QSize(2400, 600), QSize(300, 150)}) {
    QImage plot(size, QImage::Format_RGB32);
    plot.fill(Qt::white);
    ASSERT_TRUE(plot.save(folder.filePath(QString("plots/%1.png").arg(size.width()))));
  }
  CompareWindow window;
  window.resize(1000, 700);
  window.showPage(CompareWindow::kStudy);
  window.show();
  ASSERT_TRUE(window.study().open(folder.path()));
  auto* area = window.findChild<QScrollArea*>("Study_Plot_Area");
  auto* label = window.findChild<QLabel*>("Study_Plot");
  auto* plots = window.findChild<QListWidget*>("Study_Plots");
  for (int row = 0; row < 2; ++row) {
    plots->setCurrentRow(row);
    const int width = area->viewport()->width();
    // More than twice the small plot's 300 pixels, so that one really has to grow.
    ASSERT_GT(width, 600);
    // The list sorts names as text, so 2400.png stands before 300.png.
    const QSize file = row == 0 ? QSize(2400, 600) : QSize(300, 150);
    EXPECT_EQ(label->pixmap().width(), width) << file.width();
    // At a width of 900 the heights would be 225 and 450; one pixel is allowed for rounding.
    EXPECT_NEAR(label->pixmap().height(), width * file.height() / file.width(), 1) << file.width();
  }
  // The loop ended on the small plot, so the large one is chosen again before the click.
  plots->setCurrentRow(0);
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(20, 20));
  QWidget* whole = window.study().fullSizeWindow();
  ASSERT_NE(whole, nullptr);
  EXPECT_TRUE(whole->isVisible());
  EXPECT_EQ(whole->findChild<QLabel*>()->pixmap().size(), QSize(2400, 600));
  whole->close();
}

}  // namespace
}  // namespace qorv::ui
