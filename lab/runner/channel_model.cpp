#include "lab/runner/channel_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "lab/runner/shell_words.h"

namespace qorvlab {
namespace {

// The value of option `name` among the words ("-m loss" or "-mloss"), or `fallback`.
std::string OptionValue(const std::vector<std::string>& words, const std::string& name, const std::string& fallback) {
  std::string value = fallback;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == name && i + 1 < words.size()) {
      value = words[++i];
    } else if (words[i].size() > name.size() && words[i].compare(0, name.size(), name) == 0) {
      value = words[i].substr(name.size());
    }
  }
  return value;
}

}  // namespace

ChannelModel ModelOf(const ChannelEntry& channel) {
  switch (channel.generator) {
    case Generator::kZekra: return {"bit error rate", "bits inverted", true, 0};
    case Generator::kCustom: return {"error probability (qorv -1)", "bits inverted", false, 0};
    case Generator::kVolmar: break;
  }
  const std::string model = OptionValue(channel.options, "-m", "ber");
  if (model == "loss") return {"packet loss rate (independent)", "packets lost", true, 0};
  if (model == "gilbert") {
    const double burst = std::strtod(OptionValue(channel.options, "-b", "3").c_str(), nullptr);
    return {"packet loss rate (Gilbert, mean burst " + NumberText(burst) + ")", "packets lost", true, burst};
  }
  if (model == "pattern") return {"rate (unused: losses from a pattern file)", "packets lost", false, 0};
  return {"bit error rate (a packet with an error is lost)", "packets lost", false, 0};
}

double EventDispersion(const ChannelModel& model, double rate) {
  // A two-state chain whose bad state loses every packet: the loss count over n packets has
  // the binomial's variance times (1 + r) / (1 - r), r the chain's one-step correlation
  // 1 - 1 / (burst (1 - rate)).
  if (model.burst <= 0 || !(rate > 0 && rate < 1)) return 1;
  const double r = 1 - 1 / (model.burst * (1 - rate));
  return r > -1 && r < 1 ? (1 + r) / (1 - r) : 1;
}

qorv::base::Interval NominalShareRange(const ChannelModel& model, double rate, double units) {
  if (!model.nominal || !(units >= 1)) return {NAN, NAN};
  const double independent = std::max(1.0, std::round(units / EventDispersion(model, rate)));
  return qorv::base::BinomialShareRange(static_cast<std::uint64_t>(independent), rate);
}

}  // namespace qorvlab
