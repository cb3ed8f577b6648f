/*
 * Lays out the decoder options from top to bottom in one vertical column: two group boxes, five
 * check boxes, the frame rate box and a row of start options. The constructor only builds widgets
 * and sets their first state; it connects no signals. The object names are the link to
 * LauncherBinding, which finds the widgets by them.
 */
#include "launcher/ui/decoder_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "launcher/ui/controls.h"

namespace qorv::ui {

DecoderPage::DecoderPage(QWidget* parent) : QWidget(parent) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(4);

  auto* verbose = new QGroupBox("[-v] Level of verbose output to file", this);
  auto* verboseRow = new QHBoxLayout(verbose);
  // Radio buttons with the same parent exclude each other in Qt, so the group box must be the
  // parent here. With the page as parent, these three and the three output formats would be one
  // group.
  verboseRow->addWidget(MakeRadio(verbose, "DV_0", "0", true));
  verboseRow->addWidget(MakeRadio(verbose, "DV_1", "1"));
  verboseRow->addWidget(MakeRadio(verbose, "DV_2", "2"));
  page->addWidget(verbose);

  auto* output = new QGroupBox("[-o] Output format :", this);
  auto* outputGrid = new QGridLayout(output);
  outputGrid->addWidget(MakeRadio(output, "DO_1", "CIF"), 0, 0);
  outputGrid->addWidget(MakeRadio(output, "DO_2", "TGA"), 1, 0);
  outputGrid->addWidget(MakeRadio(output, "DO_6", "Windows 95/NT display", true), 2, 0);
  // The last argument turns on upper-case input for the file name.
  outputGrid->addWidget(MakeEdit(output, "D_FNAME", "OUTPUT", "BitStream FileNAME", true), 0, 1);
  page->addWidget(output);

  page->addWidget(MakeCheck(this, "DQ_Key_Check", "[-q] Disable warnings to stderr"));
  page->addWidget(MakeCheck(this, "DR_Key_Check", "[-r] Use double precision IDCT"));
  page->addWidget(MakeCheck(this, "DT_Key_Check", "[-t] Enable low level tracing"));
  page->addWidget(MakeCheck(this, "DX_Key_Check", "[-x] Interpolate pictures to double size before display"));
  page->addWidget(MakeCheck(this, "DL_Key_Check", "[-l] Loop sequence"));

  auto* rate = new QGroupBox("[-f] Frame rate in frames per second :", this);
  auto* rateGrid = new QGridLayout(rate);
  rateGrid->addWidget(MakeRadio(rate, "F99_Check", "read frame rate from bitstream", true), 0, 0);
  rateGrid->addWidget(MakeRadio(rate, "F0_Check", "as fast as possible"), 1, 0);
  rateGrid->addWidget(MakeRadio(rate, "DD_Check", "custom"), 2, 0);
  SpinEdit* custom = MakeSpin(rate, "DD_Spin", 0, 99, 0);
  // The spin starts disabled because "read frame rate from bitstream" is selected, not "custom".
  custom->setEnabled(false);
  custom->setWindowColour(false);
  custom->setFixedWidth(58);
  rateGrid->addWidget(custom, 2, 1, Qt::AlignLeft);
  // The second column takes the spare width, which keeps the spin next to its radio button.
  rateGrid->setColumnStretch(1, 1);
  page->addWidget(rate);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(MakeCheck(this, "DEC_Win_Show", "Show output window", true));
  bottom->addWidget(MakeCheck(this, "DEC_param_Show", "Show command line"));
  page->addLayout(bottom);
  page->addStretch(1);
}

}  // namespace qorv::ui
