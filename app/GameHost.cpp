#include "app/GameHost.h"

#include "Scripts/GameManager.h"
#include "Scripts/Menu/Preferences.h"
#include "Scripts/Menu/TitleScreen.h"
#include "app/Registration.h"
#include "app/StartupTimer.h"
#include "platform/anim/Tweens.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/data/Data.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEventPump.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SvgPicture.h"
#include "platform/render/Window.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <fmt/format.h>
#include <map>
#include <sstream>

using namespace hurtle;

namespace {

// Without a renderer the follow camera still has to move: the game reads the camera's position
// (backdrops, pointer to world) in headless runs too.
class CameraFollow final : public SceneService {
 public:
  void OnLateFrame(Scene& scene) override { FollowCamera::UpdateMainCamera(scene); }
};

// The scene file is read and validated once per process: the simulator and the tests start many
// games in one process, and a template is never changed by the copies built from it. A file that
// changed on disk since (its size or time) is read again.
std::shared_ptr<const Template> SceneTemplate(const std::string& file, std::string& error) {
  struct Cached {
    std::shared_ptr<const Template> scene;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
  };
  static std::map<std::string, Cached> cache;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  const auto written = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
  if (auto it = cache.find(file); !ec && it != cache.end() && it->second.size == size && it->second.written == written)
    return it->second.scene;
  auto scene = Template::FromFile(file, error);
  if (scene && !ec) cache[file] = {scene, size, written};
  return scene;
}

// Every picture under assets/art, by the name SvgPicture::Load takes ("figure/head_calm"), in a
// fixed order.
std::vector<std::string> ArtPictureNames() {
  std::vector<std::string> names;
  const std::filesystem::path art = std::filesystem::path(Paths::AssetsDir()) / "art";
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(art, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".svg") continue;
    std::string name = std::filesystem::relative(it->path(), art, ec).replace_extension().generic_string();
    if (!ec) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every template the game manager loads on creation (the level catalogue and one folder per
// vehicle, as GameManager reads them), into the resources' cache.
void ReadCatalogues() {
  Resources::LoadAll("Levels");
  for (int n = 0;; ++n) {
    const std::string folder = fmt::format("Subjects/{:02}", n);
    if (Resources::LoadAll(folder).empty()) break;
  }
}

}  // namespace

std::unique_ptr<GameHost> GameHost::Create(const HostOptions& options, std::string& error) {
  std::unique_ptr<GameHost> host(new GameHost());
  if (!host->Start(options, error)) return nullptr;
  return host;
}

bool GameHost::Start(const HostOptions& options, std::string& error) {
  // First: the services below start threads, and this sets the environment they read.
  if (options.window) Window::PrepareSoftwareGl();
  options_ = options;
  static bool registered = false;
  if (!registered) {
    LoadProjectSettings();
    RegisterAllTypes(TypeRegistry::Get());
    registered = true;
  }
  if (options.window) StartupTimer::Mark("types");

  store_ = options.inMemoryStore ? SettingsStore::OpenInMemory() : SettingsStore::Open(SettingsStore::DefaultPath());
  SettingsStore::SetCurrent(store_.get());
  preferences_ = options.inMemoryStore ? SettingsStore::OpenInMemory() : SettingsStore::Open(PreferencesPath());
  Preferences::SetStore(preferences_.get());
  if (options.fullscreen) Preferences::SetFullscreen(*options.fullscreen);
  Services::Install(options.scriptedServices ? Services::Scripted() : Services::Desktop(*store_, !options.window));
  servicesInstalled_ = true;
  if (options.servicesInstalled) options.servicesInstalled();
  SvgPicture::KeepRastersIn(options.pictureCache);
  if (options.window) {
    StartupTimer::Mark("stores and services");
    // SvgPicture::Load is safe from any thread and keeps what it read, so the scene built below
    // takes the pictures read here (a picture it needs first is read by whichever thread comes first).
    pictureReader_ = std::thread([this, names = ArtPictureNames()] {
      std::string ignored;  // a broken picture is reported when the scene asks for it
      for (const std::string& name : names)
        if (auto picture = SvgPicture::Load(name, ignored)) picturesRead_.push_back(std::move(picture));
    });
  }

  const std::string file = options.scenePath.empty() ? Paths::AssetsDir() + "/scenes/Game.json" : options.scenePath;
  if (options.window) {
    // While this thread opens the window, one more reads the scene and the catalogues' templates
    // and another opens the sound device. Checking a template builds a scratch copy, and the table
    // of objects belongs to one thread at a time: this one makes no object until the reader is done.
    std::future<std::unique_ptr<AudioBackend>> sound =
        std::async(std::launch::async, [] { return OpenAlAudioBackend::OpenDeviceOrSilent(); });
    std::thread templateReader([file] {
      std::string ignored;  // a template that does not load is reported when the scene asks for it
      SceneTemplate(file, ignored);
      ReadCatalogues();
    });
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = Preferences::fullscreen();
    window_ = Window::Open(wo, error);
    templateReader.join();
    if (!window_) {
      error = kNoWindow + error;
      return false;
    }
    preferencesListener_ = Preferences::OnChanged.Add([this] { FollowWindowPreference(); });
    StartupTimer::Mark("window");
    // Not sooner: beside the window's opening it only slows that down.
    if (options.titleScreen) titleReader_ = std::thread(TitleScreen::ReadFirstPictures);
    soundDevice_ = sound.get();
    StartupTimer::Mark("sound");
  }

  scene_ = std::make_unique<Scene>();
  Scene& scene = *scene_;
  PhysicsWorld::Of(scene);
  auto input = std::make_unique<Input>();
  input_ = input.get();
  scene.AddService(std::move(input));

  if (window_) {
    pump_ = std::make_unique<SdlEventPump>(*input_);
  } else if (options.offscreenWidth > 0 && options.offscreenHeight > 0) {
    offscreen_ = OffscreenTarget::Create(options.offscreenWidth, options.offscreenHeight, error);
    if (!offscreen_) return false;
  }
  RenderTarget* target = window_ ? static_cast<RenderTarget*>(window_.get()) : offscreen_.get();
  if (target) {
    auto renderer = std::make_unique<Renderer>(*target);
    renderer_ = renderer.get();
    input_->SetScreenSize(target->width(), target->height());
    scene.AddService(std::move(renderer));
  } else {
    scene.AddService(std::make_unique<CameraFollow>());
  }
  EventSystem::Install(scene);
  Tweens::Of(scene);
  std::unique_ptr<AudioBackend> audio = std::move(soundDevice_);
  if (!audio) audio = std::make_unique<HeadlessAudioBackend>();
  scene.AddService(std::make_unique<AudioService>(scene, std::move(audio)));

  auto sceneTemplate = SceneTemplate(file, error);
  if (!sceneTemplate) return false;
  if (options.window) StartupTimer::Mark("scene read");
  sceneTemplate->InstantiateAsScene(scene);
  if (options.window) StartupTimer::Mark("scene built");
  if (!GameManager::instance) {
    error = file + ": the scene has no GameManager";
    return false;
  }
  return true;
}

GameHost::~GameHost() {
  if (pictureReader_.joinable()) pictureReader_.join();
  if (titleReader_.joinable()) titleReader_.join();
  // The scene's components talk to the services and the store while they are destroyed.
  scene_.reset();
  Preferences::OnChanged.Remove(preferencesListener_);
  pump_.reset();
  window_.reset();
  offscreen_.reset();
  if (servicesInstalled_) Services::Uninstall();
  if (SettingsStore* current = store_.get(); current) SettingsStore::SetCurrent(nullptr);
  store_.reset();
  if (preferences_) Preferences::SetStore(nullptr);
  preferences_.reset();
}

std::string GameHost::PreferencesPath() { return Paths::ConfigDir() + "/preferences.sqlite"; }

void GameHost::FollowWindowPreference() {
  const bool wanted = Preferences::fullscreen();
  if (!window_ || window_->fullscreen() == wanted) return;
  window_->SetFullscreen(wanted);
  if (window_->fullscreen() != wanted) {
    // The display refused: remember the mode the window really has, so the panel tells the truth.
    Log::Warning("the window could not switch to {}; it stays {}", wanted ? "fullscreen" : "windowed",
                 window_->fullscreen() ? "fullscreen" : "windowed");
    Preferences::SetFullscreen(window_->fullscreen());
  }
}

Input& GameHost::input() { return *input_; }

GameManager* GameHost::game() const { return GameManager::instance.get(); }

void GameHost::PumpEvents() {
  if (pump_ && !pump_->Pump()) windowClosed_ = true;
  // F11 flips the preference and the window follows it, so the settings panel shows the same mode.
  if (window_ && input_->GetKeyDown("F11")) Preferences::SetFullscreen(!window_->fullscreen());
}

void GameHost::RunFrame(double realSeconds) {
  if (renderer_) input_->SetScreenSize(renderer_->width(), renderer_->height());
  Services::Pump(realSeconds);
  scene_->RunFrame(realSeconds);
}

bool GameHost::quitRequested() const { return windowClosed_ || Services::Quit().requested(); }
