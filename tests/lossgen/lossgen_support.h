// Shared by volmar's tests: bit strings, a plain bit-by-bit start code scan to hold the
// packetiser against, the packets of a byte string, and the loss trace read back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "lossgen/input_window.h"
#include "lossgen/packetiser.h"

namespace volmar_test {

// '0' and '1' per bit, most significant first.
inline std::string Bits(const std::string& bytes) {
  std::string bits;
  bits.reserve(bytes.size() * 8);
  for (unsigned char byte : bytes) {
    for (int i = 7; i >= 0; --i) bits.push_back(((byte >> i) & 1) != 0 ? '1' : '0');
  }
  return bits;
}

// Bytes from a bit string, the last byte filled with zero bits.
inline std::string Bytes(const std::string& bits) {
  std::string bytes((bits.size() + 7) / 8, '\0');
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '1') bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
  }
  return bytes;
}

// Every position where sixteen zero bits are followed by a one, one bit at a time.
inline std::vector<uint64_t> StartCodesBitByBit(const std::string& bits) {
  std::vector<uint64_t> codes;
  uint64_t zeros = 0;
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '0') {
      ++zeros;
      continue;
    }
    if (zeros >= 16) codes.push_back(i - 16);
    zeros = 0;
  }
  return codes;
}

// The packets volmar's packetiser cuts from `bytes`.
inline std::vector<volmar::Packet> PacketsOf(const std::string& bytes, uint64_t max_payload_bytes = 1400) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  volmar::InputWindow window(file);
  volmar::Packetiser packetiser(window, max_payload_bytes * 8);
  std::vector<volmar::Packet> packets;
  for (volmar::Packet packet; packetiser.Next(packet);) packets.push_back(packet);
  std::fclose(file);
  return packets;
}

struct TraceLine {
  uint64_t index = 0, first_bit = 0, bits = 0;
  std::string starts_with, picture, number;
  double send_ms = 0;
  int lost = 0;
};

// The lines after the header of a loss trace.
inline std::vector<TraceLine> ReadTrace(const std::string& text) {
  std::vector<TraceLine> lines;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    if (line.back() == ',') fields.emplace_back();
    if (fields.size() != 8) return {};
    lines.push_back({std::stoull(fields[0]), std::stoull(fields[1]), std::stoull(fields[2]), fields[3],
                     fields[4], fields[5], fields[6].empty() ? -1.0 : std::stod(fields[6]), std::stoi(fields[7])});
  }
  return lines;
}

}  // namespace volmar_test
