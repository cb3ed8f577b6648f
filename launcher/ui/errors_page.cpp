/*
 * Builds the page for error simulation: file names, two generator panels side by side, the custom
 * error panel and the PSNR panel. Both generator panels come from one function fed with different
 * names and limits, and small helpers give their spins and "More" buttons a common look. Most
 * inputs start disabled and wait for the model's views to enable them. The widgets are found later
 * by object name, so the names must agree with the binding.
 */
#include "launcher/ui/errors_page.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "launcher/ui/controls.h"
#include "launcher/ui/glyphs.h"

namespace qorv::ui {
namespace {

// Holds what differs between the two generator panels. It is filled by position, so the order of
// the fields must match the lists in the ErrorsPage constructor.
struct GeneratorPanel {
  const char* check;
  const char* caption;
  const char* hint;
  const char* seed;
  const char* rate;
  double rateMaximum;
  const char* errorRate;
  double errorMaximum;
  double errorValue;
  const char* more;
  int tag;
  const char* labelPrefix;  // "" for the bit error panel, "P_" for the packet-loss panel
};

// The tag tells a shared click handler which generator was meant; it uses the same property that
// TagOf reads.
QPushButton* MoreButton(QWidget* parent, const QString& name, int tag) {
  QPushButton* more = MakeButton(parent, name, "More", "Packet generator options");
  more->setIcon(GlyphIcon(Glyph::More));
  more->setProperty("tag", tag);
  more->setEnabled(false);
  return more;
}

// The minimum is fixed at 0 and the width is the same for the spins of the generator and custom
// panels, which keeps their columns even.
SpinEdit* PanelSpin(QWidget* parent, const QString& name, double maximum, double value, double step,
                    int decimals) {
  SpinEdit* spin = MakeSpin(parent, name, 0, maximum, value, step, decimals);
  spin->setEnabled(false);
  spin->setFixedWidth(62);
  return spin;
}

QFrame* MakeGeneratorPanel(QWidget* parent, const GeneratorPanel& panel) {
  auto* frame = new QFrame(parent);
  // The panel's name is derived from its check box: "ZEKRA" gives "ZEKRA_Panel".
  frame->setObjectName(QString(panel.check) + "_Panel");
  frame->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(1);
  grid->addWidget(MakeCheck(frame, panel.check, panel.caption, false, panel.hint), 0, 0, 1, 2);
  // A QString is needed so that + joins the parts; "P_" gives "P_Iseed_Label", for example.
  const QString prefix = panel.labelPrefix;
  // The labels must stay in the order of the spins added below, as the loop pairs them by row.
  QLabel* labels[] = {MakeLabel(frame, "Iseed value", prefix + "Iseed_Label"),
                      MakeLabel(frame, "Bitrate (Kbit/s)", prefix + "EBR_Label"),
                      MakeLabel(frame, "*E-4 - Bit error rate", prefix + "BER_Label")};
  grid->addWidget(PanelSpin(frame, panel.seed, 100, 10, 1, 0), 1, 0);
  grid->addWidget(PanelSpin(frame, panel.rate, panel.rateMaximum, 24, 1, 0), 2, 0);
  // The error rate moves by 0.1 and shows one decimal. It starts at 1 of 10000 for ZEKRA and at 10
  // of 100 for VOLMAR.
  grid->addWidget(PanelSpin(frame, panel.errorRate, panel.errorMaximum, panel.errorValue, 0.1, 1), 3, 0);
  for (int i = 0; i < 3; ++i) {
    labels[i]->setEnabled(false);
    // Row 0 holds the check box, so label 0 goes to row 1, beside the seed.
    grid->addWidget(labels[i], i + 1, 1);
  }
  grid->addWidget(MoreButton(frame, panel.more, panel.tag), 4, 0, 1, 2, Qt::AlignRight);
  return frame;
}

QFrame* MakeCustomErrorPanel(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setObjectName("X_Panel");
  frame->setFrameShape(QFrame::StyledPanel);
  // Disabling the frame blocks everything inside it. Once the frame is enabled, XXX_Check can be
  // used at once, while the controls disabled on their own below stay off until they are enabled
  // too.
  frame->setEnabled(false);
  frame->setToolTip("Switch on DP mode !");
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(1);
  grid->addWidget(MakeCheck(frame, "XXX_Check", "CUSTOM ERRORS", false, "custom random bit error generator"), 0,
                  0, 1, 2);
  struct Row {
    const char* spin;
    double maximum, value, step;
    int decimals;
    const char* label;
    const char* labelName;
  };
  const Row rows[] = {{"X_Iseed_Spin", 100, 10, 1, 0, "Iseed value", "X_Iseed_Label"},
                      {"X_Prob_Spin", 1000, 1, 0.01, 2, "*10-3 - Bit error rate", "X_Prob_Label"},
                      {"X_START_Spin", 10000, 0, 1, 0, "First crushed GOB", "X_START_Label"}};
  // Row 0 is taken by the check box, so the three spins fill rows 1 to 3 and "Only one error in
  // stream" follows in row 4.
  int line = 1;
  for (const Row& row : rows) {
    SpinEdit* spin = PanelSpin(frame, row.spin, row.maximum, row.value, row.step, row.decimals);
    QLabel* label = MakeLabel(frame, row.label, row.labelName);
    label->setEnabled(false);
    grid->addWidget(spin, line, 0);
    grid->addWidget(label, line++, 1);
  }
  QCheckBox* one = MakeCheck(frame, "One_Check", "Only one error in stream");
  one->setEnabled(false);
  grid->addWidget(one, line++, 0, 1, 2);

  grid->addWidget(MakeLabel(frame, "Errors in :", "Errors_In_Label"), 0, 2, 1, 2);
  const std::pair<const char*, const char*> modes[] = {{"X_PHEAD_mode", "Pict HEAD"}, {"X_HEAD_mode", "GOB HEAD"},
                                                       {"X_COD_mode", "COD+MCBP"},    {"X_CBPY_mode", "CBPY"},
                                                       {"X_MV_mode", "MVect"},        {"X_DCT_mode", "DCT"}};
  for (int i = 0; i < 6; ++i) {
    QCheckBox* box = MakeCheck(frame, modes[i].first, modes[i].second);
    box->setEnabled(false);
    // The six boxes fill three rows of two, to the right of the spins. Box 3, "CBPY", goes to row
    // 1 + 3 / 2 = 2 and column 2 + 3 % 2 = 3.
    grid->addWidget(box, 1 + i / 2, 2 + i % 2);
  }
  // Row 4 is the first one free below the boxes.
  grid->addWidget(MoreButton(frame, "CE_MORE", 0), 4, 3, Qt::AlignRight);
  return frame;
}

}  // namespace

ErrorsPage::ErrorsPage(QWidget* parent) : QWidget(parent) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(3);

  auto* names = new QGridLayout;
  names->setVerticalSpacing(2);
  names->addWidget(MakeLabel(this, "BitStream File :"), 0, 0);
  names->addWidget(MakeEdit(this, "BS_FNAME", "STREAM.263"), 0, 1);
  names->addWidget(MakeLabel(this, "Error File :"), 1, 0);
  names->addWidget(MakeEdit(this, "ErrorBS_FNAME", "STREAMx.263"), 1, 1);
  page->addLayout(names);

  auto* generators = new QHBoxLayout;
  // The numbers are the bitrate limit 1000, the error rate limit 10000, its starting value 1 and,
  // after the button name, the tag 0.
  generators->addWidget(MakeGeneratorPanel(this, {"ZEKRA", "ZEKRA ", "random bit error generator", "Iseed_Spin",
                                                  "EBR_Spin", 1000, "BER_Spin", 10000, 1, "ER_MORE", 0, ""}));
  // The widget names differ from those of the first panel, since both panels are searched from the
  // same window.
  generators->addWidget(MakeGeneratorPanel(this, {"VOLMAR", "VOLMAR", "random packet loss generator",
                                                  "P_Iseed_Spin", "P_EBR_Spin", 100, "P_BER_Spin", 100, 10,
                                                  "PE_MORE", 1, "P_"}));
  page->addLayout(generators);
  page->addWidget(MakeCustomErrorPanel(this));

  auto* psnr = new QFrame(this);
  psnr->setObjectName("PSNR_Panel");
  psnr->setFrameShape(QFrame::StyledPanel);
  auto* psnrGrid = new QGridLayout(psnr);
  psnrGrid->setContentsMargins(4, 2, 4, 2);
  psnrGrid->setVerticalSpacing(1);
  psnrGrid->addWidget(MakeCheck(psnr, "PSNR_Check", "PSNR calculate"), 0, 0);
  QRadioButton* average = MakeRadio(psnr, "A_PSNR", "Average PSNR", true);
  QLabel* outputLabel = MakeLabel(psnr, "Output file :", "PSNR_out_Label");
  QLineEdit* output = MakeEdit(psnr, "PSNR_out", "PSNR.TXT");
  QLabel* summary = MakeLabel(psnr, "00000000", "PSNR_L");
  summary->setFrameShape(QFrame::Panel);
  summary->setFrameShadow(QFrame::Sunken);
  summary->setMinimumWidth(70);
  // The font is changed on a copy and set back, which keeps the label's family and size.
  QFont bold = summary->font();
  bold.setBold(true);
  summary->setFont(bold);
  QPushButton* update = MakeButton(psnr, "PSNR_Update", "&Update");
  update->setIcon(GlyphIcon(Glyph::Update));
  // The results button is left out of the disabled list below, so it can be used without the PSNR
  // tick.
  QPushButton* results = MakeButton(psnr, "PSNR_Results", "&Results", "Passes, pictures and studies (Ctrl+R)");
  // The summary is usable only while "PSNR calculate" is ticked.
  for (QWidget* control : std::initializer_list<QWidget*>{average, outputLabel, output, update})
    control->setEnabled(false);
  // An explicit hide keeps the label hidden even when the page is shown; it appears only after it
  // is made visible itself.
  summary->hide();
  psnrGrid->addWidget(average, 1, 0);
  psnrGrid->addWidget(outputLabel, 0, 1);
  psnrGrid->addWidget(output, 0, 2);
  psnrGrid->addWidget(summary, 1, 1);
  psnrGrid->addWidget(update, 1, 2);
  psnrGrid->addWidget(results, 1, 3);
  page->addWidget(psnr);
  page->addStretch(1);
}

}  // namespace qorv::ui
