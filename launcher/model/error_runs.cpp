// Single runs of the bit error and packet-loss generators ("&Error").

#include "launcher/model/launcher.h"

namespace qorv::launcher {

namespace {

// Everything the packet-loss step needs, fixed when "&Error" is pressed.
struct PacketLossRun {
  StartRequest request;
  std::string input;    // E after a bit error run, else S
  std::string renamed;  // So
  std::string clean;    // S
  std::string damaged;  // E
};

}  // namespace

void Launcher::CopyTrace(const std::string& from_stream, const std::string& to_stream) {
  std::string from = from_stream + ".psnr";
  if (!ports_.files.Exists(from)) return;
  if (!ports_.files.CopyReplacing(from, to_stream + ".psnr")) {
    ports_.messages.Show("not copy for file : " + from_stream + ".psnr");
  }
}

void Launcher::BitBtn2Click() {
  const ErrorsPage& page = state.errors;
  const std::string& folder = state.paths.Error_Folder;
  std::string clean = CleanStream();
  std::string damaged = DamagedStream();
  if (page.ZEKRA || page.VOLMAR) MakeFirstStartFolders();

  PacketLossRun loss;
  if (page.VOLMAR) {
    loss.clean = clean;
    loss.damaged = damaged;
    loss.input = page.ZEKRA ? damaged : clean;
    loss.renamed = clean + "o";
    loss.request = {ComposePath(style_, folder, style_.VolmarProgram()),
                    " " + page.P_Iseed_Spin.Text() + " " + page.P_EBR_Spin.Text() + "000 " +
                        page.P_BER_Spin.Text() + "e-4 " + Arg(loss.renamed) + " " + Arg(damaged),
                    folder, ShowState::kMinimised, state.paths.TEMP_Folder};
  }
  // An existing So is removed first, so the generator never reads a stale one.
  auto packet_loss = [this, loss] {
    ports_.files.Remove(loss.renamed);
    ports_.files.Rename(loss.input, loss.renamed);
    CopyTrace(loss.clean, loss.damaged);
    if (!ports_.programs.Start(loss.request)) {
      ports_.messages.Show("VOLMAR not executed : File NAME error");
    }
  };

  if (page.ZEKRA) {
    StartRequest request{ComposePath(style_, folder, style_.ZekraProgram()),
                         " " + page.Iseed_Spin.Text() + " " + page.EBR_Spin.Text() + "000 " +
                             page.BER_Spin.Text() + "e-4 " + Arg(clean) + " " + Arg(damaged),
                         folder, ShowState::kMinimised, state.paths.TEMP_Folder};
    CopyTrace(clean, damaged);
    // With both generators the packet-loss step waits until E is complete.
    std::function<void()> then;
    if (page.VOLMAR) then = packet_loss;
    if (!ports_.programs.Start(request, then)) {
      ports_.messages.Show("ZEKRA not executed : File NAME error");
      if (page.VOLMAR) packet_loss();
    }
    return;
  }
  if (page.VOLMAR) packet_loss();
}

}  // namespace qorv::launcher
