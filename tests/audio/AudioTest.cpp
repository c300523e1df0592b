// Sound headless and through OpenAL's loopback mixer: play-out times with pitch, looping, the
// listener volume, WAV clips from the assets folder, and sources built from templates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;
namespace fs = std::filesystem;

namespace {

// No test may reach a sound card or server: OpenAL is left with a driver list that matches none.
const bool kNoSoundDevices = [] { return setenv("ALSOFT_DRIVERS", "hurtle-no-such-driver", 1) == 0; }();

// A square wave at 1000 frames a second, so lengths are easy to read.
std::shared_ptr<const AudioClip> Tone(double seconds, int rate = 1000) {
  // The count is seconds times rate, cut to a whole number: Tone(0.5) is 500 samples at the
  // default rate.
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
  // Four samples low, then four high, so the wave repeats every 8 samples. No sample is zero, so a
  // zero in a mix means the clip was not heard there.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 4) % 2 ? 16000 : -16000;
  return AudioClip::FromSamples("tone", rate, 1, std::move(s));
}

// The peak magnitude, whatever its sign; an empty block counts as silent and gives 0.
float Loudest(const std::vector<float>& v) {
  float m = 0;
  for (float x : v) m = std::max(m, std::fabs(x));
  return m;
}

// Lets a test act from inside a running frame rather than between frames. With no function set it
// does nothing.
class Hook : public Component {
 public:
  std::function<void()> onFrame;
  void OnFrame() override {
    if (onFrame) onFrame();
  }
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNoSoundDevices);
    // The listener volume is static and outlives each scene, so it is reset before a test and
    // again in TearDown; otherwise a test that mutes it would silence the next one.
    AudioListener::SetVolume(1);
    auto b = std::make_unique<HeadlessAudioBackend>();
    // The plain pointer is taken before the move, because afterwards the service owns the backend.
    // It stays usable as long as the scene that holds the service.
    backend = b.get();
    scene.AddService(std::make_unique<AudioService>(scene, std::move(b)));
    object = scene.CreateObject("AudioManager");
    source = object->AddComponent<AudioSource>();
  }
  void TearDown() override { AudioListener::SetVolume(1); }
  void Frames(int n, double seconds = 0.05) {
    for (int i = 0; i < n; ++i) scene.RunFrame(seconds);
  }

  // Owns the service, the object and the source; the three pointers below only borrow from it.
  Scene scene;
  HeadlessAudioBackend* backend = nullptr;
  SceneObject* object = nullptr;
  AudioSource* source = nullptr;
};

// A clip takes length / pitch real seconds: 0.5 s at pitch 2 lasts 0.25 s, which is 5 frames of
// 0.05 s.
TEST_F(AudioTest, ANonLoopingClipStopsAfterItsLengthDividedByThePitch) {
  struct Case {
    float pitch;
    int framesToEnd;  // of 0.05 s, for a 0.5 s clip
  };
  // The cases share one source, so the later ones also show that a source which has played out can
  // take a new clip and start again.
  for (Case c : {Case{1, 10}, Case{2, 5}, Case{0.5f, 20}}) {
    SCOPED_TRACE(c.pitch);
    source->SetClip(Tone(0.5));
    source->SetPitch(c.pitch);
    source->Play();
    Frames(c.framesToEnd - 1);
    EXPECT_TRUE(source->isPlaying());
    // The position is in seconds of the clip, not of real time: at pitch 2, four frames give 0.05
    // * 4 * 2 = 0.4.
    EXPECT_NEAR(source->time(), 0.05 * (c.framesToEnd - 1) * c.pitch, 1e-6);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
  }
}

TEST_F(AudioTest, ALoopingClipWrapsWithoutAGapUntilStopped) {
  source->SetClip(Tone(0.5));
  source->SetLoop(true);
  source->Play();
  // 26 frames of 0.05 s pass the 0.5 s end twice, and 1.3 - 2 * 0.5 leaves 0.3. A loop that
  // restarted at zero on a frame boundary, dropping the remainder, would drift from this.
  Frames(26);  // 1.3 s
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3, 1e-6);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Frames after the stop must not move the position on again.
  Frames(2);
  EXPECT_EQ(source->time(), 0.0);
}

TEST_F(AudioTest, PlayRestartsFromTheStartAndSettingsStay) {
  source->SetClip(Tone(1));
  source->SetPitch(1.5f);
  source->SetVolume(0.4f);
  source->Play();
  Frames(4);
  // 4 frames * 0.05 s * pitch 1.5 = 0.3; after the restart, 2 frames give 0.15.
  EXPECT_NEAR(source->time(), 0.3, 1e-6);
  source->Play();
  EXPECT_EQ(source->time(), 0.0);
  Frames(2);
  EXPECT_NEAR(source->time(), 0.15, 1e-6) << "the pitch set before still applies";
  // The second Play must still be heard under voice number 1, with the volume that was set before
  // the first.
  EXPECT_FLOAT_EQ(backend->EffectiveGain(1), 0.4f);
  // Volumes above 1 are clamped to 1, not refused.
  source->SetVolume(7);
  EXPECT_EQ(source->volume(), 1.f);
}

TEST_F(AudioTest, ASoundStartedDuringAFrameIsNotCreditedWithThatFrame) {
  source->SetClip(Tone(1));
  auto* hook = object->AddComponent<Hook>();
  // The flag lives in the lambda itself, which is why it is mutable. Without it the hook would
  // call Play again in the second frame and the position would go back to 0 instead of reaching
  // 0.05.
  hook->onFrame = [&, done = false]() mutable {
    if (done) return;
    done = true;
    source->Play();
  };
  // Play is called while this frame is running. Crediting the whole frame to the new sound would
  // put it at 0.05 before any of it could be heard.
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0);
  Frames(1);
  EXPECT_NEAR(source->time(), 0.05, 1e-9);
}

TEST_F(AudioTest, SoundsPlayInRealTimeWhateverTheTimeScale) {
  // With game time frozen, only real time can carry the clip to its end: 10 frames of 0.05 s cover
  // its 0.5 s.
  scene.time().SetTimeScale(0);
  source->SetClip(Tone(0.5));
  source->Play();
  Frames(10);
  EXPECT_FALSE(source->isPlaying());
}

// A capture hears what plays as frames go by, sample for sample, frames of any length (here 1/30 s:
// 33 1/3 samples at 1000 a second, the fractions carried on): the clip in full, then silence.
TEST_F(AudioTest, ACaptureRecordsWhatPlaysAsFramesGoBy) {
  // The capture starts before Play so that sample 0 of the recording is sample 0 of the clip, and
  // it runs at the tone's own rate so that the two line up one to one.
  backend->StartCapture(1000);
  source->SetClip(Tone(0.5));
  source->Play();
  std::vector<float> heard;
  for (int i = 0; i < 20; ++i) {
    Frames(1, 1.0 / 30);
    // Taking the samples also empties the capture, so the parts join without overlap and the last
    // check finds nothing left.
    const std::vector<float> part = backend->TakeCaptured();
    heard.insert(heard.end(), part.begin(), part.end());
  }
  // 20 frames of 1/30 s at 1000 a second make 666.67 samples, of which the whole ones are
  // delivered. Rounding each frame down on its own would give only 20 * 33 = 660.
  ASSERT_EQ(heard.size(), 666u);  // 20/30 of a second
  const float level = 16000.f / 32768.f;
  // Every sample of the tone at its level; at its edges a sample may read its neighbour (the play
  // position is a sum of frame lengths), inside them never.
  for (std::size_t i = 0; i < 499; ++i) {
    // The level can be checked at every sample, edges included, because both halves of the wave
    // have the same magnitude.
    ASSERT_NEAR(std::fabs(heard[i]), level, 1e-3) << "sample " << i;
    // Remainders 1 and 2 are the middle of each run of four, where reading a neighbour still gives
    // the same sign. Sample 5, for example, lies in run 5 / 4 = 1, which is odd and so positive.
    if (i % 4 == 1 || i % 4 == 2) {
      ASSERT_EQ(heard[i] > 0, (i / 4) % 2 == 1) << "sample " << i;
    }
  }
  // The clip ends at sample 500; samples 499 and 500 are left unchecked because rounding may put
  // either on the other side of the end.
  EXPECT_EQ(Loudest(std::vector<float>(heard.begin() + 501, heard.end())), 0.f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(backend->TakeCaptured().empty());
}

TEST_F(AudioTest, ListenerVolumeZeroSilencesWithoutStopping) {
  source->SetClip(Tone(2));
  source->Play();
  std::vector<float> mix(200);
  backend->Mix(mix, 1000);
  // The tone's level is 16000 / 32768, about 0.49, so 0.4 is passed only at close to full gain.
  EXPECT_GT(Loudest(mix), 0.4f);

  AudioListener::SetVolume(0);
  EXPECT_EQ(backend->EffectiveGain(1), 0.f);
  // The same buffer is used again, so Mix has to overwrite it: adding to it would leave the
  // earlier tone in place.
  backend->Mix(mix, 1000);
  EXPECT_EQ(Loudest(mix), 0.f);
  EXPECT_TRUE(source->isPlaying());

  // A service made while the sound is off starts silent too.
  Scene other;
  auto b = std::make_unique<HeadlessAudioBackend>();
  HeadlessAudioBackend* otherBackend = b.get();
  other.AddService(std::make_unique<AudioService>(other, std::move(b)));
  EXPECT_EQ(otherBackend->listenerGain(), 0.f);

  AudioListener::SetVolume(1);
  backend->Mix(mix, 1000);
  EXPECT_GT(Loudest(mix), 0.4f);
  // The one static volume reaches the services of both scenes, not just the newest.
  EXPECT_EQ(otherBackend->listenerGain(), 1.f);
}

// The effective gain is source volume * mix volume * listener volume. The steps give 0.8 * 0.5 =
// 0.4, then 0.2 * 0.5 = 0.1, then 0.2 * 1 = 0.2, and with the listener at 0.5 again 0.1.
TEST_F(AudioTest, TheMixVolumeMultipliesWhateverTheSourceVolumeBecomes) {
  source->SetClip(Tone(2));
  source->SetVolume(0.8f);
  source->SetMixVolume(0.5f);  // before the voice exists
  source->Play();
  EXPECT_FLOAT_EQ(backend->EffectiveGain(1), 0.4f);
  source->SetVolume(0.2f);  // a fade or the game's own volume change keeps the player's share
  EXPECT_FLOAT_EQ(backend->EffectiveGain(1), 0.1f);
  EXPECT_FLOAT_EQ(source->volume(), 0.2f);
  // Clamped to 1, so the mix volume can lower a source but not boost it.
  source->SetMixVolume(2.f);
  EXPECT_FLOAT_EQ(source->mixVolume(), 1.f);
  EXPECT_FLOAT_EQ(backend->EffectiveGain(1), 0.2f);
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(backend->EffectiveGain(1), 0.1f);
  // NaN has to end up as silence. It compares false with everything, so a clamp written with plain
  // comparisons could let it through to the gain.
  source->SetMixVolume(std::nanf(""));
  EXPECT_EQ(backend->EffectiveGain(1), 0.f);
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakeStartsOnEachEnable) {
  source->SetClip(Tone(1));
  source->playOnAwake = true;
  // The source was already enabled in SetUp before playOnAwake was set, so this first sound needs
  // an explicit Play.
  source->Play();
  object->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  source->playOnAwake = false;
  // This goes through the component's own switch, where the steps above used the object's; both
  // must stop the sound, and with playOnAwake off the enable must not start it.
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioWithoutServiceTest, ASceneWithoutAudioIsSilentAndSaysSoOnce) {
  std::vector<std::string> lines;
  int sink = Log::AddSink([&](LogLevel, std::string_view text) {
    if (text.find("no audio service") != std::string_view::npos) lines.emplace_back(text);
  });
  Scene scene;
  auto* s = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
  s->SetClip(Tone(1));
  s->Play();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  // The sink writes to a local vector by reference, so it has to be removed before the test
  // returns.
  Log::RemoveSink(sink);
  EXPECT_LE(lines.size(), 1u);  // once per run: an earlier test may have said it already
}

// A loopback device has no output of its own: the mixer moves on only when Render is called, so
// the test controls exactly how much sound has passed.
TEST(OpenAlTest, TheRealMixerFollowsTheListenerAndPlaysClipsOut) {
  std::string error;
  auto loopback = OpenAlAudioBackend::OpenLoopback(48000, error);
  ASSERT_TRUE(loopback) << error;
  OpenAlAudioBackend* al = loopback.get();
  Scene scene;
  scene.AddService(std::make_unique<AudioService>(scene, std::move(loopback)));
  auto* s = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
  s->SetClip(Tone(0.3, 8000));
  s->Play();
  ASSERT_TRUE(s->isPlaying());

  // 2400 frames at 48000 a second, with two floats for each frame.
  std::vector<float> block(2 * 2400);  // 50 ms of stereo
  ASSERT_TRUE(al->Render(block));
  EXPECT_GT(Loudest(block), 0.1f);

  AudioListener::SetVolume(0);
  al->Render(block);  // OpenAL may ramp the gain down over the first samples
  al->Render(block);
  EXPECT_EQ(Loudest(block), 0.f);
  EXPECT_EQ(al->EffectiveGain(1), 0.f);
  EXPECT_TRUE(s->isPlaying());

  AudioListener::SetVolume(1);
  // Three blocks are already rendered, 0.15 s, and they count although muted; four more make 0.35
  // s. No scene frame runs here, so isPlaying has to follow the mixer itself.
  for (int i = 0; i < 4; ++i) al->Render(block);  // past the clip's 0.3 s
  EXPECT_FALSE(s->isPlaying());
}

// The driver list set at the top matches nothing, so opening a device fails on any machine. Two
// calls must both give the headless backend but log the message only once between them.
TEST(OpenAlTest, WithoutASoundDeviceTheGameFallsBackToSilence) {
  std::vector<std::string> lines;
  int sink = Log::AddSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  auto backend = OpenAlAudioBackend::OpenDeviceOrSilent();
  auto again = OpenAlAudioBackend::OpenDeviceOrSilent();
  Log::RemoveSink(sink);
  ASSERT_TRUE(backend);
  EXPECT_STREQ(backend->name(), "headless");
  EXPECT_STREQ(again->name(), "headless");
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("the game runs silent") != std::string::npos; }),
            1);
}

// WAV files written by hand: the RIFF header, a fmt chunk and a data chunk.
void WriteWav(const fs::path& path, int format, int channels, int rate, int bits, const void* data, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  // Both helpers write the bytes in the machine's own order, which matches WAV's little-endian
  // fields only on a little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples.
  u32(static_cast<std::uint32_t>(36 + bytes));
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is integer PCM and 3 is floating point; bits has to agree with it.
  u16(static_cast<std::uint16_t>(format));
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, then below it bytes per frame: for 22050 Hz stereo floats, 176400 and 8.
  u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(static_cast<std::uint16_t>(bits));
  out.write("data", 4);
  u32(static_cast<std::uint32_t>(bytes));
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
}

class WavTest : public ::testing::Test {
 protected:
  // A template finds AudioSource by its registered type name, so the registration has to come
  // before any template is read.
  static void SetUpTestSuite() { RegisterAudioTypes(TypeRegistry::Get()); }
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("hurtle-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sounds");
    previousAssets = Paths::AssetsDir();
    Paths::SetAssetsDir(dir.string());
    // Loaded clips are kept by name, so one cached from another folder could answer for these
    // files. TearDown clears them again because the files are about to be deleted.
    AudioClip::ClearCache();
    // Holds both 16-bit extremes, to show that loading neither clips nor wraps them.
    const std::int16_t pcm[] = {0, 1000, -1000, 32767, -32768, 5, 6, 7};
    WriteWav(dir / "Sounds" / "beep.wav", 1, 1, 8000, 16, pcm, sizeof pcm);
    const float stereo[] = {0.5f, -0.5f, 1.f, 0.f, 0.25f, 0.25f};
    WriteWav(dir / "Sounds" / "wide.wav", 3, 2, 22050, 32, stereo, sizeof stereo);
    std::ofstream(dir / "Sounds" / "broken.wav") << "not a sound at all";
  }
  void TearDown() override {
    AudioClip::ClearCache();
    Paths::SetAssetsDir(previousAssets);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string previousAssets;
};

TEST_F(WavTest, ClipsLoadByNameFromTheSoundsFolder) {
  std::string error;
  auto beep = AudioClip::Load("beep", &error);
  ASSERT_TRUE(beep) << error;
  EXPECT_EQ(beep->name(), "beep");
  EXPECT_EQ(beep->sampleRate(), 8000);
  EXPECT_EQ(beep->channels(), 1);
  EXPECT_EQ(beep->frames(), 8u);
  EXPECT_DOUBLE_EQ(beep->length(), 8.0 / 8000);
  EXPECT_EQ(beep->samples()[3], 32767);
  EXPECT_EQ(beep->samples()[4], -32768);
  EXPECT_EQ(AudioClip::Load("beep", &error), beep) << "loaded once and shared";

  auto wide = AudioClip::Load("wide", &error);
  ASSERT_TRUE(wide) << error;
  EXPECT_EQ(wide->channels(), 2);
  EXPECT_EQ(wide->frames(), 3u);
  // The tolerance of 2 accepts a float scaled by either 32767 or 32768.
  EXPECT_NEAR(wide->samples()[0], 16384, 2);
  EXPECT_NEAR(wide->samples()[1], -16384, 2);
  // Both channels of the third frame are 0.25, so their average is too, while a plain sum would
  // give 0.5.
  EXPECT_NEAR(wide->MonoAt(2), 0.25f, 1e-3);
}

TEST_F(WavTest, BadSoundsAreClearErrors) {
  struct Case {
    const char* name;
    const char* message;
  };
  // The last name leads to a beep.wav that exists, so it can fail only because the name itself is
  // refused, not for lack of a file.
  for (Case c : {Case{"nope", "Sounds/nope.wav: no such sound file"}, Case{"broken", "not a readable WAV file"},
                 Case{"../Sounds/beep", "not a sound name"}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(AudioClip::Load(c.name, &error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // At run time (no error to fill) a missing sound is logged, once.
  int count = 0;
  // A name not used above, so that a message already given for another sound cannot affect the
  // count.
  int sink = Log::AddSink([&](LogLevel, std::string_view text) { count += text.find("nope2") != std::string_view::npos; });
  EXPECT_EQ(AudioClip::Load("nope2"), nullptr);
  EXPECT_EQ(AudioClip::Load("nope2"), nullptr);
  Log::RemoveSink(sink);
  EXPECT_EQ(count, 1);
}

TEST_F(WavTest, AudioSourcesComeFromTemplates) {
  std::string error;
  auto t = Template::FromText(R"({"name": "Engine", "components": [{"type": "AudioSource", "clip": "beep",
      "volume": 0.5, "pitch": 2, "loop": true, "playOnAwake": true}]})",
                              "Engine.json", error);
  ASSERT_TRUE(t) << error;
  Scene scene;
  auto b = std::make_unique<HeadlessAudioBackend>();
  HeadlessAudioBackend* backend = b.get();
  scene.AddService(std::make_unique<AudioService>(scene, std::move(b)));
  auto* s = t->Instantiate(scene)->GetComponent<AudioSource>();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->clip()->name(), "beep");
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(s->loop());
  EXPECT_FLOAT_EQ(backend->EffectiveGain(1), 0.5f);
  // 0.0002 s at pitch 2 moves 0.0004 s into the clip, well short of its 8 / 8000 s.
  scene.RunFrame(0.0002);  // the clip is 1 ms long
  EXPECT_NEAR(s->time(), 0.0004, 1e-9) << "pitch 2";
  // Encoding gives back the clip's name and not its samples, so a saved source can be read again
  // as a template.
  EXPECT_EQ(TypeRegistry::Get().Of<AudioSource>()->FindField("clip")->encode(*s), Data("beep"));

  // A missing clip already fails when the template is read, before any object is made, and the
  // error names both the file and the place in it.
  EXPECT_EQ(Template::FromText(R"({"name": "Engine", "components": [{"type": "AudioSource", "clip": "nope"}]})",
                               "Engine.json", error),
            nullptr);
  EXPECT_NE(error.find("Engine.json: /components/0/clip:"), std::string::npos) << error;
  EXPECT_NE(error.find("nope.wav: no such sound file"), std::string::npos) << error;
}

}  // namespace
