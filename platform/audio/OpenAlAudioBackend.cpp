/*
 * Carries out voice calls on OpenAL: the VoiceId finds a voice record, the back end's own context
 * is made current, and the request goes to that voice's source. Opening a sound device or a
 * loopback device both end in WithContext, which adds the context and wraps the finished Impl.
 * SetClip uploads a clip on its first use, and the buffer is then shared by all voices until the
 * back end is destroyed. Calls with an unknown id change nothing and return zero or false.
 */
#include "platform/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/SoundLibraryMessages.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace hurtle {

struct OpenAlAudioBackend::Impl {
  struct Buffer {
    ALuint id = 0;
    std::shared_ptr<const AudioClip> clip;  // kept while the buffer exists
  };
  struct Voice {
    ALuint source = 0;
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Null on a back end opened on a sound device, which is how Render tells the two kinds apart.
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback devices only
  // Keyed by the clip's address. Each entry also holds the clip, so no new clip can take that
  // address and be given the old buffer.
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::unordered_map<VoiceId, Voice> voices;
  VoiceId lastId = 0;

  // Order matters: OpenAL will not delete a buffer still attached to a source, and a device can be
  // closed only after its context is gone. It also cleans up a half-built Impl, so a failed
  // opening just lets it go out of scope.
  ~Impl() {
    if (context) {
      Current();
      for (auto& [id, v] : voices) alDeleteSources(1, &v.source);
      for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // OpenAL's current context is process-wide; several back ends may live at once (tests).
  void Current() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  Voice* Find(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }
  const Voice* Find(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }

  // Needs a non-null clip and this context already current. alBufferData takes a size in bytes, so
  // 1000 samples of 16 bits are passed as 2000.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.id;
    ALuint id = 0;
    alGenBuffers(1, &id);
    const auto& samples = clip->samples();
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->sampleRate());
    buffers.emplace(clip.get(), Buffer{id, clip});
    return id;
  }
};

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlAudioBackend::~OpenAlAudioBackend() = default;

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDevice(std::string& error) {
  // Must precede alcOpenDevice, which may already make ALSA report errors.
  SoundLibraryMessages::RouteAlsa();
  auto impl = std::make_unique<Impl>();
  SoundLibraryMessages::WhileOpening([&] { impl->device = alcOpenDevice(nullptr); });
  if (!impl->device) {
    error = "no sound device could be opened";
    return nullptr;
  }
  return WithContext(std::move(impl), nullptr, "the sound device refused a context", error);
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::WithContext(std::unique_ptr<Impl> impl, const int* attributes,
                                                                    const char* refusal, std::string& error) {
  // Null attributes ask for the device's defaults. On refusal, impl is destroyed on return and
  // closes the device.
  impl->context = alcCreateContext(impl->device, attributes);
  if (!impl->context) {
    error = refusal;
    return nullptr;
  }
  impl->Current();
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

// Never returns null: without a device the caller gets a back end that still keeps play positions
// moving.
std::unique_ptr<AudioBackend> OpenAlAudioBackend::OpenDeviceOrSilent() {
  std::string error;
  if (auto backend = OpenDevice(error)) {
    const ALCchar* name = alcGetString(backend->impl_->device, ALC_DEVICE_SPECIFIER);
    Log::Info("sound: playing on {}", name ? name : "the default device");
    return backend;
  }
  LogOnce("sound:no-device", LogLevel::Warning, "sound: " + error + ": the game runs silent");
  return std::make_unique<HeadlessAudioBackend>();
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int sampleRate, std::string& error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "OpenAL has no loopback devices";
    return nullptr;
  }
  // Extension functions are looked up at run time, and either lookup may give null, so both are
  // checked before use.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto impl = std::make_unique<Impl>();
  impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  impl->device = open ? open(nullptr) : nullptr;
  if (!impl->device || !impl->renderSamples) {
    error = "OpenAL could not open a loopback device";
    return nullptr;
  }
  // Name and value pairs ended by a 0. Render counts on this stereo float format.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, 0};
  return WithContext(std::move(impl), attributes, "OpenAL refused a stereo float loopback context", error);
}

bool OpenAlAudioBackend::Render(std::span<float> interleaved) {
  if (!impl_->renderSamples) return false;
  impl_->Current();
  // OpenAL counts frames, not floats: a span of 1024 floats asks for 512 frames.
  impl_->renderSamples(impl_->device, interleaved.data(), static_cast<ALCsizei>(interleaved.size() / 2));
  return true;
}

VoiceId OpenAlAudioBackend::CreateVoice() {
  impl_->Current();
  Impl::Voice v;
  alGenSources(1, &v.source);
  // Sounds are not placed in space: every voice sits on the listener.
  alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(v.source, AL_POSITION, 0, 0, 0);
  alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
  // Ids start at 1 and are not reused after DestroyVoice, so an old id cannot reach a newer voice.
  impl_->voices.emplace(++impl_->lastId, v);
  return impl_->lastId;
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
  Impl::Voice* v = impl_->Find(voice);
  if (!v) return;
  impl_->Current();
  alSourceStop(v->source);
  alDeleteSources(1, &v->source);
  impl_->voices.erase(voice);
}

void OpenAlAudioBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
  Impl::Voice* v = impl_->Find(voice);
  if (!v) return;
  impl_->Current();
  // OpenAL rejects a buffer change on a playing source, so it is stopped first. A null or empty
  // clip attaches buffer 0, which detaches the previous one.
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, clip && clip->frames() > 0 ? static_cast<ALint>(impl_->BufferFor(clip)) : 0);
  v->clip = std::move(clip);
}

void OpenAlAudioBackend::Play(VoiceId voice) {
  Impl::Voice* v = impl_->Find(voice);
  if (!v || !v->clip || v->clip->frames() == 0) return;
  impl_->Current();
  // Rewinding first makes every Play start at the beginning, whatever state the source was in.
  alSourceRewind(v->source);
  alSourcePlay(v->source);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
  if (Impl::Voice* v = impl_->Find(voice)) {
    impl_->Current();
    alSourceStop(v->source);
  }
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
  const Impl::Voice* v = impl_->Find(voice);
  if (!v) return false;
  impl_->Current();
  // Only AL_PLAYING counts, so a voice that was never started reports false, as does one that has
  // run out.
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

double OpenAlAudioBackend::PlayPosition(VoiceId voice) const {
  const Impl::Voice* v = impl_->Find(voice);
  // IsPlaying also makes the context current, so the query below needs no Current call of its own.
  if (!v || !IsPlaying(voice)) return 0;
  ALfloat seconds = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioBackend::SetGain(VoiceId voice, float gain) {
  if (Impl::Voice* v = impl_->Find(voice)) {
    impl_->Current();
    v->gain = math::Clamp01(gain);
    alSourcef(v->source, AL_GAIN, v->gain);
  }
}

void OpenAlAudioBackend::SetPitch(VoiceId voice, float pitch) {
  Impl::Voice* v = impl_->Find(voice);
  // A zero, negative or non-finite pitch is ignored and the previous one stays in force.
  if (!v || !std::isfinite(pitch) || pitch <= 0) return;
  impl_->Current();
  alSourcef(v->source, AL_PITCH, pitch);
}

void OpenAlAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (Impl::Voice* v = impl_->Find(voice)) {
    impl_->Current();
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void OpenAlAudioBackend::SetListenerGain(float gain) {
  impl_->Current();
  alListenerf(AL_GAIN, math::Clamp01(gain));
}

// Read back from OpenAL, as no copy is kept here.
float OpenAlAudioBackend::listenerGain() const {
  impl_->Current();
  ALfloat gain = 1;
  alGetListenerf(AL_GAIN, &gain);
  return gain;
}

// A voice gain of 0.5 under a listener gain of 0.5 gives 0.25.
float OpenAlAudioBackend::EffectiveGain(VoiceId voice) const {
  const Impl::Voice* v = impl_->Find(voice);
  if (!v) return 0;
  impl_->Current();
  ALfloat gain = 0;
  alGetSourcef(v->source, AL_GAIN, &gain);
  return gain * listenerGain();
}

}  // namespace hurtle
