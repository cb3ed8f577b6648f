#include "launcher/ui/resilience_page.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "launcher/ui/controls.h"
#include "launcher/ui/glyphs.h"
#include "launcher/ui/partition_layout_panel.h"
#include "launcher/ui/position_slider.h"

namespace qorv::ui {
namespace {

PartitionLayoutPanel* LayoutPanel(QWidget* parent, const QString& name, const std::vector<PartitionBox>& boxes) {
  auto* panel = new PartitionLayoutPanel(parent);
  panel->setObjectName(name);
  panel->setBoxes(boxes);
  return panel;
}

struct RsRow {
  const char* check;
  const char* caption;
  const char* slider;
  const char* button;
};

const RsRow kRsRows[] = {{"RSA_Head", "Header", "Head_Slider", "Head_B"},
                         {"RSA_1P", "1 Partition", "P1_Slider", "P1_B"},
                         {"RSA_2P", "2 Partition", "P2_Slider", "P2_B"},
                         {"RSA_3P", "3 Partition", "P3_Slider", "P3_B"},
                         {"RSA_DCT0", "DCT low", "DCT0_Slider", "DCT0_B"},
                         {"RSA_DCT1", "DCT hight", "DCT1_Slider", "DCT1_B"}};

PositionSlider* RsSlider(QWidget* parent, const QString& name) {
  auto* slider = new PositionSlider(parent);
  slider->setObjectName(name);
  slider->setToolTip("Num corrected bytes per BLOCK ");
  slider->setEnabled(false);
  return slider;
}

QFrame* MakeRsPanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName("RSA_Panel");
  panel->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(0);
  QLabel* title = MakeLabel(panel, "RS protection level :", "RSA_Label");
  title->setEnabled(false);
  grid->addWidget(title, 0, 0);
  grid->addWidget(RsSlider(panel, "RxSlider"), 0, 1);
  auto* levels = new QHBoxLayout;
  levels->setContentsMargins(4, 0, 4, 0);
  const char* captions[] = {"1", "2", "3", "5", "7", "9"};
  for (int tag = 0; tag < 6; ++tag) {
    QLabel* level = MakeLabel(panel, captions[tag], QString("RSA_") + captions[tag]);
    level->setProperty("tag", tag);
    level->setEnabled(false);
    level->setCursor(Qt::PointingHandCursor);
    levels->addWidget(level, 1, Qt::AlignCenter);
  }
  grid->addLayout(levels, 1, 1);
  int line = 2;
  for (const RsRow& row : kRsRows) {
    QCheckBox* check = MakeCheck(panel, row.check, row.caption, true);
    check->setEnabled(false);
    QToolButton* offset = MakeToggle(panel, row.button, "0", "Fixed relative base level");
    offset->setChecked(true);
    offset->setEnabled(false);
    offset->setFixedSize(28, 18);
    grid->addWidget(check, line, 0);
    grid->addWidget(RsSlider(panel, row.slider), line, 1);
    grid->addWidget(offset, line++, 2);
  }
  return panel;
}

}  // namespace

ResiliencePage::ResiliencePage(QWidget* parent) : QWidget(parent) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(2);
  page->addWidget(MakeCheck(this, "DP_check", "use DATA Partitioning"));

  QRadioButton* mode0 = MakeRadio(this, "DP_mode_0", "[0] H263 submode (no Data Partitioning)", true, 0);
  QRadioButton* mode1 = MakeRadio(this, "RDP_mode_1", "[1] Reference DP mode", false, 4);
  QRadioButton* mode4 = MakeRadio(this, "DP_mode_4", "[4] Dax DP mode", false, 4);
  QCheckBox* rvlc = MakeCheck(this, "RDP_USE_RVLC", "Use RVLC", true);
  for (QWidget* control : std::initializer_list<QWidget*>{mode0, mode1, mode4, rvlc}) control->setEnabled(false);
  PartitionLayoutPanel* layout4 = LayoutPanel(this, "DP_4_Panel", LayoutOfMode4());
  mode4->hide();
  layout4->hide();
  page->addWidget(mode0);
  page->addWidget(LayoutPanel(this, "DP_0_Panel", LayoutOfMode0()), 0, Qt::AlignHCenter);
  auto* reference = new QHBoxLayout;
  reference->addWidget(mode1);
  reference->addWidget(rvlc);
  page->addLayout(reference);
  page->addWidget(LayoutPanel(this, "RDP_1_Panel", LayoutOfMode1()), 0, Qt::AlignHCenter);
  page->addWidget(mode4);
  page->addWidget(layout4, 0, Qt::AlignHCenter);

  QFrame* rs = MakeRsPanel(this);
  rs->hide();
  page->addWidget(rs);

  auto* split = new QHBoxLayout;
  QCheckBox* twoParts = MakeCheck(this, "DIM2_DCT", "use 2 DCT partition (Low + High)");
  SpinEdit* lowSize = MakeSpin(this, "DIM2_SPIN", 1, 31, 5);
  lowSize->setToolTip("Number of DCT coefficients in first part of DCT (1..31)");
  lowSize->setFixedWidth(48);
  QLabel* lowLabel = MakeLabel(this, "Low part size", "DIM2_Label");
  split->addWidget(twoParts);
  split->addWidget(lowSize);
  split->addWidget(lowLabel);
  split->addStretch(1);
  page->addLayout(split);

  auto* fixed = new QHBoxLayout;
  QCheckBox* useFixed = MakeCheck(this, "SSlice", "use Fixed Slice ");
  QLineEdit* schemeName = MakeEdit(this, "SSlice_NAME", "GOB scheme", {}, false, true);
  auto* schemeButton = new QToolButton(this);
  schemeButton->setObjectName("SSlice_But");
  schemeButton->setToolTip("Select Slice scheme ");
  schemeButton->setIcon(GlyphIcon(Glyph::Scheme));
  fixed->addWidget(useFixed);
  fixed->addWidget(schemeName, 1);
  fixed->addWidget(schemeButton);
  page->addLayout(fixed);
  for (QWidget* control : std::initializer_list<QWidget*>{twoParts, lowSize, lowLabel, useFixed, schemeName,
                                                          schemeButton}) {
    control->setEnabled(false);
    control->hide();
  }
  page->addStretch(1);
}

}  // namespace qorv::ui
