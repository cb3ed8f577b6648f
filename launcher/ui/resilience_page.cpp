/*
 * Builds the error resilience page as a tree of widgets whose object names are the link to the
 * rest of the launcher: LauncherBinding::BindResiliencePage finds the controls by those names and
 * attaches the behaviour, so a renamed control must be renamed there too. Nothing is connected
 * here. Apart from DP_check the input controls start disabled, and the mode 4, RS, DCT split and
 * fixed slice parts also start hidden, so using those takes both enabling and showing.
 */
#include "launcher/ui/resilience_page.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "launcher/model/dp4_layout.h"
#include "launcher/model/rs_levels.h"
#include "launcher/ui/click_label.h"
#include "launcher/ui/controls.h"
#include "launcher/ui/glyphs.h"
#include "launcher/ui/partition_layout_panel.h"
#include "launcher/ui/position_slider.h"

namespace qorv::ui {
namespace {

// The picture is set once here. For DP_4_Panel it is just a starting value, because the binding
// replaces it from the model's state on refresh.
PartitionLayoutPanel* LayoutPanel(QWidget* parent, const QString& name, const launcher::LayoutPicture& picture) {
  auto* panel = new PartitionLayoutPanel(parent);
  panel->setObjectName(name);
  panel->setPicture(picture);
  return panel;
}

// Passes the length explicitly because a string_view need not be zero-terminated.
QString Name(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// Serves the base slider and the row sliders alike; the range 0..5 comes from PositionSlider
// itself.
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
  QLabel* title = MakeLabel(panel, "RS protection level :", "RxSlider_Label");
  title->setEnabled(false);
  grid->addWidget(title, 0, 0);
  grid->addWidget(RsSlider(panel, "RxSlider"), 0, 1);
  auto* levels = new QHBoxLayout;
  levels->setContentsMargins(4, 0, 4, 0);
  // The tag is the index into RSLevels, not the level printed on the label; a click hands it to
  // the model through TagOf. kRsLevelLabels must therefore have a name for every level. Equal
  // stretch spreads the labels evenly below the slider.
  for (int tag = 0; tag < static_cast<int>(launcher::RSLevels.size()); ++tag) {
    auto* level = new ClickLabel(QString::number(launcher::RSLevels[tag]), panel);
    level->setObjectName(Name(launcher::kRsLevelLabels[tag]));
    level->setProperty("tag", tag);
    level->setEnabled(false);
    level->setCursor(Qt::PointingHandCursor);
    levels->addWidget(level, 1, Qt::AlignCenter);
  }
  grid->addLayout(levels, 1, 1);
  int line = 2;
  for (const launcher::RsRowNames& row : launcher::kRsRows) {
    QCheckBox* check = MakeCheck(panel, Name(row.check), Name(row.caption), true);
    check->setEnabled(false);
    QToolButton* offset = MakeToggle(panel, Name(row.button), "0", Name(launcher::kFixedHint));
    offset->setChecked(true);
    offset->setEnabled(false);
    offset->setFixedSize(28, 18);
    grid->addWidget(check, line, 0);
    grid->addWidget(RsSlider(panel, Name(row.slider)), line, 1);
    grid->addWidget(offset, line++, 2);
  }
  return panel;
}

}  // namespace

// The order of the addWidget and addLayout calls is the order from top to bottom on the page.
ResiliencePage::ResiliencePage(QWidget* parent) : QWidget(parent) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(2);
  page->addWidget(MakeCheck(this, "DP_check", "use DATA Partitioning"));

  QRadioButton* mode0 = MakeRadio(this, "DP_mode_0", "[0] H263 submode (no Data Partitioning)", true, 0);
  QRadioButton* mode1 = MakeRadio(this, "RDP_mode_1", "[1] Reference DP mode", false, 4);
  QRadioButton* mode4 = MakeRadio(this, "DP_mode_4", "[4] Dax DP mode", false, 4);
  QCheckBox* rvlc = MakeCheck(this, "RDP_USE_RVLC", "Use RVLC", true);
  // Disabling leaves the tick marks alone, so mode 0 and RVLC keep their initial ticks while
  // greyed out.
  for (QWidget* control : std::initializer_list<QWidget*>{mode0, mode1, mode4, rvlc}) control->setEnabled(false);
  PartitionLayoutPanel* layout4 = LayoutPanel(this, "DP_4_Panel", launcher::DP4BaseLayout());
  // A layout reserves no room for hidden widgets, so the controls below move up until the mode 4
  // button and its picture are shown.
  mode4->hide();
  layout4->hide();
  page->addWidget(mode0);
  page->addWidget(LayoutPanel(this, "DP_0_Panel", launcher::DP0Layout()), 0, Qt::AlignHCenter);
  auto* reference = new QHBoxLayout;
  reference->addWidget(mode1);
  reference->addWidget(rvlc);
  page->addLayout(reference);
  page->addWidget(LayoutPanel(this, "RDP_1_Panel", launcher::RDP1Layout()), 0, Qt::AlignHCenter);
  page->addWidget(mode4);
  page->addWidget(layout4, 0, Qt::AlignHCenter);

  QFrame* rs = MakeRsPanel(this);
  // Hiding the frame hides everything inside it, so a single show() brings the panel back; its
  // controls are disabled one by one and still need enabling.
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
  // A box layout cannot be hidden as a whole, so every widget of the two lines is hidden by
  // itself. A widget added to either line must join this list or it will stand alone on the page.
  for (QWidget* control : std::initializer_list<QWidget*>{twoParts, lowSize, lowLabel, useFixed, schemeName,
                                                          schemeButton}) {
    control->setEnabled(false);
    control->hide();
  }
  // The stretch takes the spare height and keeps the controls packed at the top.
  page->addStretch(1);
}

}  // namespace qorv::ui
