#pragma once
/// One named sound of the audio manager's list.
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace hurtle {
class AudioClip;
class AudioSource;
}  // namespace hurtle

struct Sound {
  std::string name;
  std::shared_ptr<const hurtle::AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // 0.1..3
  bool loop = false;
  hurtle::Ref<hurtle::AudioSource> source;  // made at start-up, one per sound
};
