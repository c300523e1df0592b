#pragma once
/// A set of object layers that a physics query sees, as designers write it: a list of layer names
/// or numbers (["Default", "Water", 8]), a bit mask as an integer, or "Everything" / "Nothing".
#include <cstdint>

#include "platform/data/FieldCodec.h"

struct LayerMask {
  /// Bit i set: layer i is seen.
  std::uint32_t bits = 0;
  bool empty() const { return bits == 0; }
};

namespace hurtle {
template <>
struct FieldCodec<LayerMask> {
  static const char* TypeName() { return "layer mask"; }
  static void Decode(const Data& d, LayerMask& v, DecodeContext& ctx);
  static Data Encode(const LayerMask& v);
};
}  // namespace hurtle
