/*
 * Builds a small fixed-size dialog with a seed range, a repetition count, a check box and two
 * buttons. The class keeps no pointers to its controls, so whoever needs the values has to look
 * them up among its children.
 */
#include "launcher/ui/packet_options_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "launcher/ui/controls.h"
#include "launcher/ui/glyphs.h"

namespace qorv::ui {

PacketOptionsDialog::PacketOptionsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("Packet_opt");
  setWindowTitle("Packet Error Options");
  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(6, 4, 6, 4);
  window->setSpacing(3);
  auto* seeds = new QGroupBox("  Iseed value  ", this);
  auto* seedGrid = new QGridLayout(seeds);
  seedGrid->setContentsMargins(4, 2, 4, 2);
  seedGrid->addWidget(MakeLabel(seeds, "From"), 0, 0);
  seedGrid->addWidget(MakeSpin(seeds, "PE_From", 1, 1000, 1), 0, 1);
  seedGrid->addWidget(MakeLabel(seeds, "to"), 0, 2);
  seedGrid->addWidget(MakeSpin(seeds, "PE_End", 1, 1000, 100), 0, 3);
  window->addWidget(seeds);
  auto* repetitions = new QHBoxLayout;
  repetitions->addWidget(MakeLabel(this, "Repetitions : "));
  repetitions->addWidget(MakeSpin(this, "PE_REP", 1, 100, 10));
  window->addLayout(repetitions);
  window->addWidget(MakeCheck(this, "PE_Win_Show", "Show output window", true));
  auto* buttons = new QHBoxLayout;
  QPushButton* start = MakeButton(this, "PE_Start", "&Start");
  start->setIcon(GlyphIcon(Glyph::Ok));
  // The default button is the one that Enter presses.
  start->setDefault(true);
  QPushButton* cancel = MakeButton(this, "PE_Cancel", "&Cancel");
  cancel->setIcon(GlyphIcon(Glyph::Cancel));
  buttons->addWidget(start);
  buttons->addWidget(cancel);
  window->addLayout(buttons);
  // Both slots only set the dialog's result and hide it, so the fields keep their values and can
  // be read afterwards.
  connect(start, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The larger value is taken in each direction: a size hint of 210 x 150 gives a dialog of 210 x
  // 166.
  setFixedSize(QSize(195, 166).expandedTo(sizeHint()));
}

}  // namespace qorv::ui
