/*
 * Converts a layer mask from and to its designer form. Decode chooses by the kind of data and, for
 * a list, sets one bit for each entry that DecodeLayer resolves. Bad input is reported to the
 * context and leaves the mask as it was.
 */
#include "Scripts/Items/LayerMask.h"

#include "platform/core/Layers.h"

using namespace hurtle;

namespace {
// One entry of a list: a layer name or a layer number.
bool DecodeLayer(const Data& d, int& layer, DecodeContext& ctx) {
  if (d.isString()) {
    layer = Layers::NameToLayer(d.asString());
    if (layer < 0) {
      ctx.Error("unknown layer \"" + d.asString() + "\"");
      return false;
    }
    return true;
  }
  if (d.isInt() && d.asInt() >= 0 && d.asInt() < Layers::kCount) {
    layer = static_cast<int>(d.asInt());
    return true;
  }
  ExpectError(ctx, "a layer name or a number 0..31", d);
  return false;
}
}  // namespace

void FieldCodec<LayerMask>::Decode(const Data& d, LayerMask& v, DecodeContext& ctx) {
  // A single layer name is not accepted here: strings other than the two words end in the error
  // branch, as names belong in a list.
  if (d.isString() && d.asString() == "Everything") {
    v.bits = 0xFFFFFFFFu;
  } else if (d.isString() && d.asString() == "Nothing") {
    v.bits = 0;
  } else if (d.isInt() && d.asInt() >= 0 && d.asInt() <= 0xFFFFFFFFll) {
    v.bits = static_cast<std::uint32_t>(d.asInt());
  } else if (d.isArray()) {
    // Collected aside, so that a bad entry halfway does not leave a partial mask. The list [0, 4]
    // gives 1 | 16 = 17.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
      PathScope scope(ctx, i);
      int layer = 0;
      if (!DecodeLayer(d[i], layer, ctx)) return;
      bits |= 1u << layer;
    }
    v.bits = bits;
  } else {
    ExpectError(ctx, "a list of layers, a bit mask, \"Everything\" or \"Nothing\"", d);
  }
}

Data FieldCodec<LayerMask>::Encode(const LayerMask& v) {
  if (v.bits == 0xFFFFFFFFu) return Data("Everything");
  Data list = Data::MakeArray();
  for (int layer = 0; layer < Layers::kCount; ++layer) {
    if ((v.bits & (1u << layer)) == 0) continue;
    const std::string& name = Layers::LayerToName(layer);
    // A nameless layer is written as its number, which DecodeLayer also reads, so the bit is not
    // lost.
    list.push_back(name.empty() ? Data(layer) : Data(name));
  }
  return list;
}
