/*
 * Drives the launcher's small widgets one at a time, outside the windows that hold them, and
 * checks their values, texts and signals after calls, key presses and clicks. Signal spies are
 * attached before the action they judge, because they count only what is emitted afterwards. Where
 * a widget would need the outside world, the test supplies it: a dialog runner that answers from a
 * list, and a temporary folder of empty files for the browser. The last test calls the scheme
 * picture and slice functions directly and needs no widget.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "launcher/ui/file_browser.h"
#include "launcher/ui/path_edit.h"
#include "launcher/ui/position_slider.h"
#include "launcher/ui/scheme_pictures.h"
#include "launcher/ui/spin_edit.h"
#include "launcher/ui/two_state_switch.h"

namespace qorv::ui {
namespace {

// The constructor takes the lowest value, the highest and the starting one. Values set from code
// are clamped to the nearer end: 40 becomes 31 and -3 becomes 1.
TEST(SpinEdit, KeepsValueInRangeAndCanForbidTyping) {
  SpinEdit spin(1, 31, 10);
  spin.setValue(40);
  EXPECT_EQ(spin.value(), 31);
  spin.setValue(-3);
  EXPECT_EQ(spin.value(), 1);

  spin.setTypingAllowed(false);
  spin.selectAll();
  QTest::keyClicks(&spin, "25");
  EXPECT_EQ(spin.value(), 1) << "typing must not change a spin that forbids it";
  QTest::keyClick(&spin, Qt::Key_Up);
  EXPECT_EQ(spin.value(), 2) << "the arrows still step";

  spin.setTypingAllowed(true);
  // Selecting everything first makes the typed digits replace the old value instead of joining it;
  // Return commits the text.
  spin.selectAll();
  QTest::keyClicks(&spin, "25");
  QTest::keyClick(&spin, Qt::Key_Return);
  EXPECT_EQ(spin.value(), 25);
  spin.selectAll();
  QTest::keyClicks(&spin, "99");
  QTest::keyClick(&spin, Qt::Key_Return);
  // Only the upper bound is checked, so the spin is free to clamp the 99 or to refuse a digit.
  EXPECT_LE(spin.value(), 31) << "typing cannot leave the range";
}

TEST(SpinEdit, StepsInTenthsWithOneDecimal) {
  // The last two arguments are the step and the number of decimals, so one step up from 1 gives
  // 1.1.
  SpinEdit spin(0, 10000, 1, 0.1, 1);
  QTest::keyClick(&spin, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(spin.value(), 1.1);
  EXPECT_EQ(spin.text(), "1.1");
}

// Four calls give three signals. The second 3 changes nothing, 9 is clamped to 5 and -2 to 0, and
// the signal carries the clamped position, not the one asked for.
TEST(PositionSlider, ClampsAndSignalsOnlyRealChanges) {
  PositionSlider slider;
  QSignalSpy changes(&slider, &PositionSlider::positionChanged);
  slider.setPosition(3);
  slider.setPosition(3);
  slider.setPosition(9);
  slider.setPosition(-2);
  ASSERT_EQ(changes.count(), 3);
  EXPECT_EQ(changes[0][0].toInt(), 3);
  EXPECT_EQ(changes[1][0].toInt(), 5);
  EXPECT_EQ(changes[2][0].toInt(), 0);
  QTest::keyClick(&slider, Qt::Key_Left);  // already at 0: no change, no event
  EXPECT_EQ(changes.count(), 3);
}

TEST(TwoStateSwitch, ClickFlipsStateAndFiresTheMatchingEvent) {
  TwoStateSwitch modeSwitch;
  // The switch is never shown or laid out, so it is given its size by hand before it is clicked at
  // its centre.
  modeSwitch.resize(modeSwitch.sizeHint());
  QSignalSpy on(&modeSwitch, &TwoStateSwitch::switchedOn);
  QSignalSpy off(&modeSwitch, &TwoStateSwitch::switchedOff);
  ASSERT_TRUE(modeSwitch.isOn());
  QTest::mouseClick(&modeSwitch, Qt::LeftButton);
  EXPECT_FALSE(modeSwitch.isOn());
  EXPECT_EQ(off.count(), 1);
  QTest::mouseClick(&modeSwitch, Qt::LeftButton);
  EXPECT_TRUE(modeSwitch.isOn());
  EXPECT_EQ(on.count(), 1);
  // The second flip must leave the off count alone: each flip fires one of the two signals, not
  // both.
  EXPECT_EQ(off.count(), 1);
}

TEST(PathEdit, FilledOnlyThroughItsDialogWithAfterDialogEvent) {
  PathEdit edit(PathEdit::Kind::File);
  edit.setText("/old/enc");
  // One answer for each opening: a path first, then a null value that means the dialog was
  // cancelled. A third opening would find the list empty.
  QList<QVariant> answers{QString("/bin/encoder"), QVariant()};
  edit.setDialogRunner([&](const PathEdit&) -> std::optional<QString> {
    const QVariant answer = answers.takeFirst();
    if (answer.isNull()) return std::nullopt;
    return answer.toString();
  });
  QSignalSpy after(&edit, &PathEdit::afterDialog);

  auto* line = edit.findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isReadOnly());
  QTest::keyClicks(line, "typed");
  EXPECT_EQ(edit.text(), "/old/enc");

  edit.openDialog();
  EXPECT_EQ(edit.text(), "/bin/encoder");
  edit.openDialog();  // cancelled: the text stays
  EXPECT_EQ(edit.text(), "/bin/encoder");
  // The signal comes after a cancelled dialog too. Its second argument tells the two apart, so a
  // receiver has to look at it before using the path.
  ASSERT_EQ(after.count(), 2);
  EXPECT_EQ(after[0][0].toString(), "/bin/encoder");
  EXPECT_TRUE(after[0][1].toBool());
  EXPECT_FALSE(after[1][1].toBool());
}

TEST(PathEdit, PipeFilterBecomesToolkitFilter) {
  // The old form alternates caption and mask. Only the captions are kept, joined by ";;", because
  // Qt reads the masks from the brackets inside them.
  EXPECT_EQ(QtFilterFromPipes("Programs (*.exe)|*.exe|All files (*.*)|*.*"), "Programs (*.exe);;All files (*.*)");
}

// Gives the browser a folder with seven files and one subfolder. The names cover each mask, an
// upper-case ending, and one file, notes.txt, that no picture or stream mask takes in.
class FileBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    for (const char* name : {"news.qcif", "clip.SQCIF", "a.263", "notes.txt", "city.cif", "foot.y4m", "raw.yuv"}) {
      // Opening for writing is enough to create the file; the browser tests go by names, so the
      // files stay empty.
      QFile file(folder_.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder_.path()).mkdir("streams"));
  }
  // Keeps the order of the list widget, so the comparisons also check that the names are sorted.
  QStringList Files() const {
    QStringList names;
    for (int i = 0; i < browser_.fileList()->count(); ++i) names << browser_.fileList()->item(i)->text();
    return names;
  }
  // Declared before the browser so that it is destroyed after it: the folder is still there while
  // the browser goes away.
  QTemporaryDir folder_;
  FileBrowser browser_;
};

TEST_F(FileBrowserTest, ListsTheFolderWithTheMaskOfTheFilter) {
  QSignalSpy listed(&browser_, &FileBrowser::listChanged);
  browser_.setFolder(folder_.path());
  EXPECT_EQ(Files(), (QStringList{"a.263", "clip.SQCIF", "news.qcif"})) << "masks match without regard to case";
  // How often the list is rebuilt is left open, so the test reads the latest signal and not a
  // fixed index.
  ASSERT_GE(listed.count(), 1);
  EXPECT_EQ(listed.last()[0].toString(), "*.sqcif;*.qcif;*.263");

  browser_.filterList()->setCurrentIndex(1);
  EXPECT_EQ(Files(), QStringList{"a.263"});
  EXPECT_EQ(listed.last()[0].toString(), "*.263");
  browser_.filterList()->setCurrentIndex(2);
  // All seven files and not eight entries: the subfolder belongs to the folder list.
  EXPECT_EQ(Files().size(), 7);
  // The sequences entry follows the three of the original list.
  browser_.filterList()->setCurrentIndex(3);
  EXPECT_EQ(browser_.filterList()->currentText(),
            "Sequences (*.sqcif;*.qcif;*.cif;*.4cif;*.16cif;*.yuv;*.y4m)");
  EXPECT_EQ(Files(), (QStringList{"city.cif", "clip.SQCIF", "foot.y4m", "news.qcif", "raw.yuv"}));
  EXPECT_EQ(listed.last()[0].toString(), "*.sqcif;*.qcif;*.cif;*.4cif;*.16cif;*.yuv;*.y4m");
}

TEST_F(FileBrowserTest, PickingAFileAndMovingThroughFolders) {
  browser_.setFolder(folder_.path());
  QSignalSpy picked(&browser_, &FileBrowser::filePicked);
  // Row 2 is news.qcif, after a.263 and clip.SQCIF.
  browser_.fileList()->setCurrentRow(2);
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked[0][0].toString(), "news.qcif");

  // Attached after the first setFolder, so the two counted moves are the one into "streams" and
  // the one back.
  QSignalSpy moved(&browser_, &FileBrowser::folderChanged);
  const auto found = browser_.folderList()->findItems("streams", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  // The signal is emitted directly in place of a double click or Return on the entry.
  emit browser_.folderList()->itemActivated(found.first());
  EXPECT_EQ(browser_.folder(), QDir(folder_.path()).filePath("streams"));
  EXPECT_TRUE(Files().isEmpty());
  emit browser_.folderList()->itemActivated(browser_.folderList()->item(0));  // ".."
  EXPECT_EQ(browser_.folder(), QDir::cleanPath(folder_.path()));
  EXPECT_EQ(moved.count(), 2);

  browser_.setFolder(folder_.filePath("missing"));
  EXPECT_EQ(browser_.folder(), QDir::cleanPath(folder_.path())) << "a missing folder leaves the browser where it is";
  EXPECT_GE(browser_.driveList()->count(), 1) << "the mounted roots are the drives";
}

TEST(SchemePictures, EveryPictureHasItsSizeAndItsSlices) {
  // Scheme numbers run from 1 to 6, and the flag chooses between the larger and the smaller
  // picture.
  for (int scheme = 1; scheme <= 6; ++scheme) {
    EXPECT_EQ(SchemePicture(scheme, true).size(), QSize(92, 76));
    EXPECT_EQ(SchemePicture(scheme, false).size(), QSize(68, 53));
  }
  // GOB: one slice per row; vertical GOB: one per column.
  EXPECT_NE(SchemeSliceOf(1, 0, 0, 11, 9), SchemeSliceOf(1, 0, 1, 11, 9));
  // The arguments are scheme, column, row, and then the picture's columns and rows in macroblocks.
  // 11 by 9 is QCIF: 176 / 16 and 144 / 16.
  EXPECT_EQ(SchemeSliceOf(1, 0, 0, 11, 9), SchemeSliceOf(1, 10, 0, 11, 9));
  EXPECT_EQ(SchemeSliceOf(6, 3, 0, 11, 9), SchemeSliceOf(6, 3, 8, 11, 9));
  // Half GOB in QCIF: split after the sixth, then after the fifth macroblock.
  EXPECT_NE(SchemeSliceOf(2, 5, 0, 11, 9), SchemeSliceOf(2, 6, 0, 11, 9));
  EXPECT_EQ(SchemeSliceOf(2, 4, 0, 11, 9), SchemeSliceOf(2, 5, 0, 11, 9));
  EXPECT_NE(SchemeSliceOf(2, 4, 1, 11, 9), SchemeSliceOf(2, 5, 1, 11, 9));
  // With 8 columns the halves are equal, so the cut lies between columns 3 and 4. With 11 it
  // alternates, 6 + 5 in row 0 and 5 + 6 in row 1.
  EXPECT_NE(SchemeSliceOf(2, 3, 0, 8, 6), SchemeSliceOf(2, 4, 0, 8, 6));
  // The heavy centred scheme cuts the centre into more slices than the light one.
  QSet<int> light, heavy;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 11; ++c) {
      // The sets keep each slice number once, so their sizes are the numbers of slices in the
      // whole picture.
      light << SchemeSliceOf(3, c, r, 11, 9);
      heavy << SchemeSliceOf(4, c, r, 11, 9);
    }
  EXPECT_GT(heavy.size(), light.size());
}

}  // namespace
}  // namespace qorv::ui
