#pragma once
/// Set while a game that is never drawn (the simulator's) is started and its level chosen: the
/// components whose only work is a picture (the catalogue's entries, the grounds' fill textures)
/// leave it out. Nothing else may depend on it: what such a game plays must not change.
struct Undrawn {
  static inline bool game = false;
};
