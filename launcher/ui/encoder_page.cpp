/*
 * Builds the encoder's settings page from top to bottom: picture range and format, file names,
 * option rows, slice settings and start options. It only creates and places controls with their
 * ranges and first values; no signal is connected here. Each control that carries a value or state
 * gets an object name, through which ApplyControlViews later sets whether it is enabled and
 * visible. Controls that depend on another choice therefore start disabled or read-only, matching
 * the buttons and ticks that start off.
 */
#include "launcher/ui/encoder_page.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "launcher/ui/controls.h"
#include "launcher/ui/path_edit.h"

namespace qorv::ui {
namespace {

// One line of the option grid: a toggle button, the spin with its range and first value, and a
// caption. An empty labelName leaves the caption without a name, so ApplyControlViews passes over
// it.
struct OptionRow {
  const char* button;
  const char* caption;
  const char* spin;
  double minimum, maximum, value;
  bool typing;
  const char* label;
  const char* labelName;
};

// The table order is the order on the page. The rows are split in two because the reference frame
// rate, a pair of radio buttons, stands between them and does not fit this shape.
const OptionRow kRowsBeforeRate[] = {
    {"S_But", "s", "IPS_Spin", 0, 15, 15, false, "Integer pel search window", ""},
    {"Q_But", "q", "QP_Spin", 1, 31, 10, false, "Quantization parameter QP", ""},
    {"I_But", "I", "QPFF_Spin", 1, 31, 10, false, "QP for first frame", ""},
    {"R_But", "r", "BitRate_Spin", 0, 200, 0, true, "Target bitrate in Kbits/s", ""},
    {"SS_But", "S", "Skip_Spin", 0, 100, 2, false, "Frames to skip between each encoded frame", ""},
};
const OptionRow kRowsAfterRate[] = {
    {"F_But", "F", "F_key_Spin", 1, 100, 10, false, "[-F] Target frame rate (fps)", "F_Label"},
    {"U_But", "U", "U_key_Spin", 0, 1000, 0, true, "[-U] Frames between INTRA update", "U_Label"},
    {"G_But", "g", "G_Key_Spin", 0, 100, 0, true, "[-g] Insert sync after each n GOB (slice)", ""},
};

// Fills columns 0 to 2 of the given grid line. The spin counts in whole numbers, with step 1 and
// no decimals.
void AddOptionRow(QWidget* page, QGridLayout* grid, int line, const OptionRow& row) {
  QToolButton* button = MakeToggle(page, row.button, row.caption);
  button->setFixedSize(22, 20);
  SpinEdit* spin = MakeSpin(page, row.spin, row.minimum, row.maximum, row.value, 1, 0, row.typing);
  // Spins start disabled, in the button-face colour, until their button is down.
  spin->setEnabled(false);
  spin->setWindowColour(false);
  spin->setFixedWidth(58);
  grid->addWidget(button, line, 0);
  grid->addWidget(spin, line, 1);
  grid->addWidget(MakeLabel(page, row.label, row.labelName), line, 2);
}

}  // namespace

EncoderPage::EncoderPage(QWidget* parent) : QWidget(parent) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(2);

  auto* top = new QGridLayout;
  top->setVerticalSpacing(2);
  // Both spins run from 0 to 1000 and start at opposite ends, so the widest range is chosen at
  // first.
  SpinEdit* start = MakeSpin(this, "IM_Start", 0, 1000, 0);
  SpinEdit* end = MakeSpin(this, "IM_End", 0, 1000, 1000);
  start->setFixedWidth(58);
  end->setFixedWidth(58);
  top->addWidget(start, 0, 0);
  top->addWidget(MakeLabel(this, "[-a] image to start at"), 0, 1);
  top->addWidget(end, 1, 0);
  top->addWidget(MakeLabel(this, "[-b] image to stop at"), 1, 1);
  auto* format = new QComboBox(this);
  format->setObjectName("CodingForm_Box");
  format->addItems({"SQCIF - 128x96", "QCIF   - 176x144 ", "CIF      - 352x288", "4CIF    - 704x576",
                    "16CIF  - 1408x1152"});
  // Index 1 is QCIF, the second item; reordering the list would preset another format.
  format->setCurrentIndex(1);
  // Between the range and the format: the pictures the chosen source holds,
  // and a stop picture past them.
  QLabel* count = MakeLabel(this, "", "IM_Count_Label");
  count->setWordWrap(true);
  count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The label spans both lines of the range, and its column takes the spare width, so a longer
  // text wraps there instead of pushing the format box.
  top->addWidget(count, 0, 2, 2, 1);
  top->setColumnStretch(2, 1);
  top->addWidget(MakeLabel(this, "[-x] Coding Format "), 0, 3, Qt::AlignRight);
  top->addWidget(format, 1, 3);
  page->addLayout(top);

  auto* files = new QGridLayout;
  files->setVerticalSpacing(2);
  files->addWidget(MakeLabel(this, "[-B]"), 0, 0);
  // The bitstream name can be edited from the start and turns letters into upper case. The three
  // names beside a tick box start read-only, as their boxes start unticked.
  files->addWidget(MakeEdit(this, "BitStream_FNAME", "STREAM.263", "BitStream FileNAME", true), 0, 1);
  files->addWidget(MakeCheck(this, "O_Key_Check", "[-o]"), 0, 2);
  files->addWidget(MakeEdit(this, "Rec_FNAME", "OUT.RAW", "Reconstructed frames FileNAME", false, true), 0, 3);
  files->addWidget(MakeCheck(this, "W_Key_Check", "[-w]"), 1, 0);
  files->addWidget(MakeEdit(this, "Diff_FNAME", "DIFF.RAW", "Difference images FileNAME", false, true), 1, 1);
  files->addWidget(MakeCheck(this, "T_Key_Check", "[-t]"), 1, 2);
  files->addWidget(MakeEdit(this, "TRACE_FNAME", "TRACE.INTRA", "Trace file  FileNAME", false, true), 1, 3);
  page->addLayout(files);

  auto* options = new QGridLayout;
  options->setVerticalSpacing(1);
  options->setColumnStretch(2, 1);
  int line = 0;
  for (const OptionRow& row : kRowsBeforeRate) AddOptionRow(this, options, line++, row);
  auto* rates = new QHBoxLayout;
  // Qt makes radio buttons with the same parent exclusive. These two are the only ones placed
  // directly on the page, so another one added with this parent would join their group.
  rates->addWidget(MakeRadio(this, "RFR_25", "25"));
  rates->addWidget(MakeRadio(this, "RFR_30", "30", true));
  options->addLayout(rates, line, 0, 1, 2);
  // The line moves on only here, after the radio buttons were added, so that they and their
  // caption share it.
  options->addWidget(MakeLabel(this, "[-Z] Reference frame rate (fps)"), line++, 2);
  for (const OptionRow& row : kRowsAfterRate) AddOptionRow(this, options, line++, row);
  page->addLayout(options);

  page->addWidget(MakeCheck(this, "C_key_Check", "[-C] Header Extension Code"));
  QCheckBox* segments = MakeCheck(this, "Y_Key_Check", "[-Y] Independent Segment Recoding (annex R)");
  segments->setEnabled(false);
  page->addWidget(segments);
  page->addWidget(MakeCheck(this, "K_Key_Check", "[-K] Sliced Structured Mode"));

  auto* slices = new QFrame(this);
  slices->setObjectName("Slice_Panel");
  slices->setFrameShape(QFrame::StyledPanel);
  auto* sliceGrid = new QGridLayout(slices);
  sliceGrid->setContentsMargins(4, 2, 4, 2);
  sliceGrid->setVerticalSpacing(1);
  QRadioButton* freeRunning = MakeRadio(slices, "K_1_Switch", "Free-running Slices :", true);
  QRadioButton* rectangular = MakeRadio(slices, "K_2_Switch", "Rectangular Slices :");
  // Steps by 10, so one click up from 500 gives 510. The name is a lookup key, so its spelling
  // must stay as the settings have it.
  SpinEdit* budget = MakeSpin(slices, "FRS_Speen", 0, 2000, 500, 10);
  budget->setFixedWidth(58);
  QLabel* budgetLabel = MakeLabel(slices, "video packet lenght (bits) ", "FRS_Label");
  // The two orderings form their own group, apart from the two shapes.
  auto* orderings = new QWidget(slices);
  auto* orderingRow = new QHBoxLayout(orderings);
  // The left margin sets the orderings in below the rectangular shape.
  orderingRow->setContentsMargins(16, 0, 0, 0);
  QRadioButton* sequential = MakeRadio(orderings, "K21_Switch", "Sequential Slice Ordering ", true);
  QRadioButton* arbitrary = MakeRadio(orderings, "K22_Switch", "Arbitrary Slice Ordering ");
  orderingRow->addWidget(sequential);
  orderingRow->addWidget(arbitrary);
  QLabel* nameLabel = MakeLabel(slices, "file name", "SK_Label");
  auto* schemeFile = new PathEdit(PathEdit::Kind::File, slices);
  schemeFile->setObjectName("SK_FNAME");
  schemeFile->setToolTip("Files of Slice  structure for ENCODER");
  schemeFile->setDialogTitle("Files of Slice structure for ENCODER");
  // Captions and masks alternate between the bars: the first pair shows *.sds files, the second
  // every file.
  schemeFile->setFilter("SliceStruct (*.sds)|*.sds|All files (*.*)|*.*");
  sliceGrid->addWidget(freeRunning, 0, 0);
  sliceGrid->addWidget(budget, 0, 1);
  sliceGrid->addWidget(budgetLabel, 0, 2);
  sliceGrid->addWidget(rectangular, 1, 0);
  sliceGrid->addWidget(nameLabel, 1, 1, Qt::AlignRight);
  sliceGrid->addWidget(schemeFile, 1, 2);
  sliceGrid->addWidget(orderings, 2, 0, 1, 3);
  // Disabled one by one and not through the frame, since Qt keeps the children of a disabled
  // parent disabled, and the model's views switch each control separately. The list type is
  // spelled out because the pointers are of different classes.
  for (QWidget* control : std::initializer_list<QWidget*>{freeRunning, rectangular, budget, budgetLabel,
                                                          sequential, arbitrary, nameLabel, schemeFile})
    control->setEnabled(false);
  page->addWidget(slices);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(MakeCheck(this, "EN_Win_show", "Show output window", true));
  bottom->addWidget(MakeCheck(this, "EN_Param_Show", "Show command line"));
  page->addLayout(bottom);
  // Takes up the spare height at the bottom, so the rows above stay close together.
  page->addStretch(1);
}

}  // namespace qorv::ui
