#pragma once
/// Registers the audio components (AudioSource) with their designer fields and operations.
namespace hurtle {

class TypeRegistry;

/// AudioSource: fields "clip" (a sound name: assets/Sounds/<name>.wav), "volume", "pitch",
/// "loop", "playOnAwake"; operations "Play", "Stop".
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace hurtle
