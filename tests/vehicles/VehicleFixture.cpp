/*
 * Runs the whole game inside a test and gives the vehicle tests their means of placing a subject,
 * passing time, sending input and reading the outcome. StartGame builds the host that the other
 * game helpers work through, so it has to come before them, and Place or PlaceEdited has to come
 * before anything that looks at the subject. Input is injected between frames, and time moves on
 * only when a test runs frames. The template helpers at the end need no game: they change a Data
 * tree, which PlaceEdited or a test then turns into a Template.
 */
#include "tests/vehicles/VehicleFixture.h"

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "app/HeadlessPush.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/data/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"

using namespace hurtle;

void VehicleFixture::StartGame(unsigned seed) {
  // A second call within one test ends the running game first, which also removes its listener;
  // otherwise each launch would be counted twice.
  if (host) TearDown();
  Random::Seed(seed);
  std::string error;
  HostOptions options;
  options.inMemoryStore = true;
  options.scriptedServices = true;
  host = GameHost::Create(options, error);
  ASSERT_TRUE(host) << error;
  // The event is announced for both states of the button, and only a release counts as a launch.
  // The callback holds this fixture's pointer, so it must be removed before the fixture goes.
  _launchListener = FireButton::OnFireButtonChange.Add([this](bool released, float) { launches += released ? 1 : 0; });
}

// The event belongs to the FireButton class and not to the host, so destroying the host wouldn't
// take the listener off it.
void VehicleFixture::TearDown() {
  FireButton::OnFireButtonChange.Remove(_launchListener);
  host.reset();
}

void VehicleFixture::Place(int vehicle, int level, int pose) {
  PushRequest request;
  request.level = level;
  request.vehicle = vehicle;
  request.pose = pose;
  std::string error;
  ASSERT_TRUE(ChooseLevelAndSubject(*host, request, /*anyLevel=*/true, error)) << error;
  // Reset last, so that nothing announced while choosing and placing counts as a launch.
  launches = 0;
}

void VehicleFixture::PlaceEdited(int vehicle, const std::function<void(Data&)>& edit, int level) {
  // The ordinary placement comes first because it selects the vehicle's list of poses, whose entry
  // 0 is then edited and replaced.
  Place(vehicle, level);
  GameManager& g = gm();
  Data data = g.currentListOfPoses.at(0)->data();
  edit(data);
  std::string error;
  // The edited data passes through the same checks as any template, so an edit that removes a
  // required piece stops here with the error.
  auto edited = Template::FromData(std::move(data), g.currentListOfPoses[0]->name(), error);
  ASSERT_TRUE(edited) << error;
  g.currentListOfPoses[0] = edited;
  g.ReInstantiateSubject(0);
  Frames(2);  // the new subject starts and shows its controls
  launches = 0;
}

// Needs a running game clock. The small tolerance absorbs rounding: if 30 frames of 1/60 s add up
// to a hair under 0.5, no 31st frame is run. Zero or negative seconds run nothing.
void VehicleFixture::GameSeconds(double seconds) {
  const double end = GameTime() + seconds;
  while (GameTime() < end - 1e-9) Frame();
}

double VehicleFixture::GameTime() const { return host->scene().time().time(); }

GameManager& VehicleFixture::gm() const { return *host->game(); }

SceneObject& VehicleFixture::subject() const {
  SceneObject* s = gm().subject.get();
  // Throws because a function returning a reference can't use ASSERT; GoogleTest reports the
  // exception as a failure of the test.
  if (!s) throw std::runtime_error("no subject is placed");
  return *s;
}

SceneObject& VehicleFixture::Part(const std::string& path) const {
  SceneObject* o = subject().Find(path);
  if (!o) throw std::runtime_error("the subject has no " + path);
  return *o;
}

RigidBody& VehicleFixture::Body(const std::string& path) const {
  RigidBody* rb = Part(path).GetComponent<RigidBody>();
  if (!rb) throw std::runtime_error(path + " has no RigidBody");
  return *rb;
}

Vec2 VehicleFixture::ScreenOf(Vec2 world) const {
  Camera* cam = Camera::Main(scene());
  // Without a main camera the world point comes back unchanged.
  return cam ? cam->WorldToScreenPoint(Vec3(world, 0)).xy() : world;
}

Vec2 VehicleFixture::ScreenCenterOf(const std::string& path) const {
  SceneObject* o = scene().Find(path);
  UiRect* r = o ? o->GetComponent<UiRect>() : nullptr;
  if (!r) throw std::runtime_error("no interface element at " + path);
  return r->ScreenCenter();
}

// These only inject the event. Run a frame between the phases of a gesture so that the game meets
// them one at a time.
void VehicleFixture::TouchDown(int finger, Vec2 screen) { input().InjectTouch(finger, TouchPhase::Began, screen); }
void VehicleFixture::TouchMove(int finger, Vec2 screen) { input().InjectTouch(finger, TouchPhase::Moved, screen); }
void VehicleFixture::TouchUp(int finger, Vec2 screen) { input().InjectTouch(finger, TouchPhase::Ended, screen); }
void VehicleFixture::Key(const char* name, bool down) { input().InjectKey(Input::ScancodeFromName(name), down); }

bool VehicleFixture::Playing(const std::string& sound) const {
  AudioManager* a = gm().audioManager.get();
  return a && a->CheckIsPlaying(sound);
}

float VehicleFixture::Pitch(const std::string& sound) const {
  if (AudioManager* a = gm().audioManager.get())
    for (const Sound& s : a->sounds)
      if (s.name == sound && s.source) return s.source->pitch();
  // Reached when there is no audio manager, or no sound of that name has a source.
  return -1;
}

// A missing object and an inactive one both give false, so a misspelt path looks like something
// that is not shown.
bool VehicleFixture::Active(const std::string& scenePath) const {
  SceneObject* o = scene().Find(scenePath);
  return o && o->activeInHierarchy();
}

namespace {
// Walks down one name at a time: "Buggy/WheelBack" looks up "Buggy" among the root's children,
// then "WheelBack" among Buggy's. An empty path skips the loop and gives the root. The result
// refers into the tree, so changes made through it change the template data.
Data& ObjectIn(Data& root, const std::string& objectPath) {
  Data* node = &root;
  std::size_t start = 0;
  while (start < objectPath.size()) {
    std::size_t end = objectPath.find('/', start);
    if (end == std::string::npos) end = objectPath.size();
    const std::string name = objectPath.substr(start, end - start);
    Data* kids = node->findMutable("children");
    Data* next = nullptr;
    // The first child with the name wins; children without a string name are passed over.
    for (std::size_t i = 0; kids && i < kids->size() && !next; ++i) {
      const Data* n = kids->at(i).find("name");
      if (n && n->isString() && n->asString() == name) next = &kids->at(i);
    }
    if (!next) throw std::runtime_error("the template has no object " + objectPath);
    node = next;
    start = end + 1;
  }
  return *node;
}
}  // namespace

// Gives the first component of the type, as a reference into the tree that the caller can edit in
// place.
Data& VehicleFixture::ComponentIn(Data& root, const std::string& objectPath, const std::string& type) {
  Data* comps = ObjectIn(root, objectPath).findMutable("components");
  for (std::size_t i = 0; comps && i < comps->size(); ++i)
    if (const Data* t = comps->at(i).find("type"); t && t->asString() == type) return comps->at(i);
  throw std::runtime_error("the template has no " + type + " on " + objectPath);
}

// Rebuilds the object without the key; a key that isn't there leaves the members as they were.
void VehicleFixture::RemoveMember(Data& object, const std::string& key) {
  Data kept = Data::MakeObject();
  for (const auto& [k, v] : object.items())
    if (k != key) kept.set(k, v);
  object = kept;
}

// Drops every component of the type, not just the first, and keeps entries that have no type. A
// missing object throws, but a missing component passes silently.
void VehicleFixture::RemoveComponent(Data& root, const std::string& objectPath, const std::string& type) {
  Data& o = ObjectIn(root, objectPath);
  Data kept = Data::MakeArray();
  if (const Data* comps = o.find("components"))
    for (const Data& c : comps->elements())
      if (const Data* t = c.find("type"); !t || t->asString() != type) kept.push_back(c);
  o.set("components", kept);
}
