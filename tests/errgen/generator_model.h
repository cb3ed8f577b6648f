// A deliberately naive model of zekra's generator and bit decisions, written apart from the
// program's code: the generator step in its wrap-around form, byte after byte.
#pragma once

#include <cstdint>
#include <vector>

namespace zekra_test {

class GeneratorModel {
 public:
  explicit GeneratorModel(int32_t seed) : s_(seed) {}

  double Draw() {
    if (y_ == 0 || s_ <= 0) {
      if (s_ == 0) s_ = 141421356;
      for (int j = 42; j >= 0; --j) {
        Step();
        if (j < 32) t_[j] = s_;
      }
      y_ = t_[0];
    }
    Step();
    const int j = y_ / 67108864;
    y_ = t_[j];
    t_[j] = s_;
    const double r = y_ * (1.0 / 2147483647.0);
    return r > 0.99999988 ? 0.99999988 : r;
  }

 private:
  // 16807 s - k (2^31 - 1) in 32-bit wrap-around arithmetic, k = s / 127773.
  void Step() {
    const int32_t k = s_ / 127773;
    const uint32_t wrapped = 16807u * static_cast<uint32_t>(s_) - static_cast<uint32_t>(k) * 2147483647u;
    s_ = static_cast<int32_t>(wrapped);
    if (s_ < 0) s_ += 2147483647;
  }

  int32_t s_;
  int32_t t_[32] = {};
  int32_t y_ = 0;
};

// Copy mode over `data`; an all-zero input gives the error pattern.
inline std::vector<uint8_t> ModelDamage(int32_t seed, double ber, std::vector<uint8_t> data) {
  GeneratorModel model(seed);
  for (uint8_t& byte : data) {
    for (int i = 0; i < 8; ++i) {
      if (model.Draw() < ber) byte ^= static_cast<uint8_t>(0x80 >> i);
    }
  }
  return data;
}

}  // namespace zekra_test
