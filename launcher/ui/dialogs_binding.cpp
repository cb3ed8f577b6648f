// The controls of the "Packet Error Options" and "Fixed Slice schemas" windows.

#include <QCheckBox>

#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/named_control.h"

namespace qorv::ui {

// The spins and the tick write to the packet options; the slice window reports clicks by tag and
// is refreshed from the schemas.
void LauncherBinding::BindDialogs() {
  launcher::PacketOptions& p = state().packet;
  PacketOptionsDialog& options = windows_.packetOptions;
  values_.Number(Named<SpinEdit>(options, "PE_From"), p.PE_From);
  values_.Number(Named<SpinEdit>(options, "PE_End"), p.PE_End);
  values_.Number(Named<SpinEdit>(options, "PE_REP"), p.PE_REP);
  values_.Ticked(Named<QCheckBox>(options, "PE_Win_Show"), p.PE_Win_Show);

  FixedSliceDialog& schemes = windows_.sliceSchemes;
  // The dialog is also the context object, so the connection ends when the dialog is destroyed.
  QObject::connect(&schemes, &FixedSliceDialog::schemeClicked, &schemes,
                   [this](int tag) { Run([this, tag] { state().schemas.SS_1Click(tag); }); });
  // The clicked scheme is shown from the model's answer, not from the click itself.
  values_.AlsoShow([this, &schemes] {
    schemes.setSchemeDown(state().schemas.CurrentScheme());
    schemes.loadPictures(state().schemas.QcifPictures());
  });
}

}  // namespace qorv::ui
