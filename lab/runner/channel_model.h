// What a study's channel does, as far as its tables and plots need to know: what its rate
// means, what one event is, and whether its achieved share can be held against the rate.
#pragma once

#include <string>

#include "base/sample_statistics.h"
#include "lab/runner/study.h"

namespace qorvlab {

struct ChannelModel {
  std::string rate_title;  // the rate axis: "bit error rate", "packet loss rate (independent)"...
  std::string events;      // what the events count: "bits inverted", "packets lost"
  bool nominal = false;    // the rate is the expected share of events, so the achieved one can be checked
  double burst = 0;        // mean burst of a Gilbert channel; 0 for independent events
};

ChannelModel ModelOf(const ChannelEntry& channel);

// How many times the variance of the event count exceeds the binomial's at this rate: 1 for
// independent events, more for Gilbert bursts (a burst of losses counts about once).
double EventDispersion(const ChannelModel& model, double rate);

// The 95 % range of the share of events that `units` chances (bits, packets) give at the
// nominal rate: binomial, over fewer independent units when the events come in bursts (units
// over the dispersion). NaN when the model has no nominal share or there are no units.
qorv::base::Interval NominalShareRange(const ChannelModel& model, double rate, double units);

}  // namespace qorvlab
