/*
 * Records which direct children of a level the subject has met, in a state block shared by the
 * ItemCoverage object and the probe components it adds to the subject. Contacts go to Touch, which
 * climbs from the touched object to the level's child; explosions go to Exploded, which can also
 * arm other items for later. The constructor fills items, names, met and armed in step, so one
 * index means the same item in all four. The probes share ownership of the state and can outlive
 * the ItemCoverage object, while the explosion callbacks hold its address and are removed by the
 * destructor.
 */
#include "app/ItemCoverage.h"

#include <algorithm>

#include "Scripts/Items/ActionZone.h"
#include "Scripts/Items/BombRain.h"
#include "Scripts/Items/BonusCoin.h"
#include "Scripts/Items/Damager.h"
#include "Scripts/Items/Explosion.h"
#include "Scripts/Items/FallingBlock.h"
#include "Scripts/Items/Key.h"
#include "Scripts/Items/Kicker.h"
#include "Scripts/Items/MovingBlock.h"
#include "Scripts/Items/MovingBlockRb.h"
#include "Scripts/Items/ObjectShooter.h"
#include "Scripts/Items/PinBall.h"
#include "Scripts/Items/Spike.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerContact.h"

using namespace hurtle;

struct ItemCoverage::State {
  Ref<SceneObject> level;
  std::vector<Ref<SceneObject>> items;
  std::vector<std::string> names;
  std::vector<bool> met;
  std::vector<Ref<RigidBody>> subjectBodies;
  struct Listener {
    Ref<Explosion> explosion;
    CallbackId id = 0;
  };
  std::vector<Listener> listeners;
  // A start value far to the left, so the first body position a probe reports replaces it.
  float reachX = -1e30f;
  /// The explosions of met items so far: a bomb they reach was set off by the subject's chain.
  struct Blast {
    Vec2 centre;
    float radius;
  };
  std::vector<Blast> metBlasts;
  /// Items that lay within the explosion of a met item when it went off.
  std::vector<bool> armed;

  void Touch(const SceneObject* touched) {
    const SceneObject* root = level.get();
    if (!root) return;
    // Climbs until the parent is the root, so an arrow parented anywhere below an item counts for
    // that item. The root itself, or an object outside the level, runs out of parents and marks
    // nothing.
    for (const SceneObject* o = touched; o; o = o->parent()) {
      if (o->parent() != root) continue;
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == o) met[i] = true;
      // Only one ancestor can sit directly under the root, so the climb ends here even when that
      // child is not an item.
      return;
    }
  }
};

namespace {

// Put on each object of the subject that collides: hears the contacts of that object's colliders.
class CoverageProbe final : public Component {
 public:
  explicit CoverageProbe(std::shared_ptr<ItemCoverage::State> state) : state_(std::move(state)) {}
  void OnCollisionBegin(const Collision& c) override { state_->Touch(c.otherObject); }
  void OnTriggerEnter(const TriggerContact& t) override { state_->Touch(t.otherObject); }
  void OnStep() override {
    RigidBody* rb = body_.get();
    if (!rb) body_ = rb = object().GetComponent<RigidBody>();
    // Keeps the maximum over all probes, so a body that rolls back to the left does not lower it.
    if (rb) state_->reachX = std::max(state_->reachX, rb->position().x);
  }

 private:
  std::shared_ptr<ItemCoverage::State> state_;
  Ref<RigidBody> body_;  // looked up once, not every step
};

}  // namespace

bool ItemCoverage::GameItem(const SceneObject& o) {
  return o.GetComponentInChildren<ActionZone>(true) || o.GetComponentInChildren<Explosion>(true) ||
         o.GetComponentInChildren<BombRain>(true) || o.GetComponentInChildren<BonusCoin>(true) ||
         o.GetComponentInChildren<Damager>(true) || o.GetComponentInChildren<FallingBlock>(true) ||
         o.GetComponentInChildren<Key>(true) || o.GetComponentInChildren<Kicker>(true) ||
         o.GetComponentInChildren<MovingBlock>(true) || o.GetComponentInChildren<MovingBlockRb>(true) ||
         o.GetComponentInChildren<ObjectShooter>(true) || o.GetComponentInChildren<PinBall>(true) ||
         o.GetComponentInChildren<Spike>(true);
}

std::vector<std::string> ItemCoverage::Names(const SceneObject& level, const IsItem& isItem) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < level.childCount(); ++i)
    if (const SceneObject* child = level.child(i); isItem(*child)) names.push_back(child->name());
  return names;
}

ItemCoverage::ItemCoverage(SceneObject& level, SceneObject& subject, const IsItem& isItem)
    : state_(std::make_shared<State>()) {
  State& s = *state_;
  s.level = &level;
  for (std::size_t i = 0; i < level.childCount(); ++i) {
    SceneObject* child = level.child(i);
    if (!isItem(*child)) continue;
    s.items.emplace_back(child);
    s.names.push_back(child->name());
  }
  // Both lists need their full size before any explosion is heard, because Exploded indexes them.
  s.met.assign(s.items.size(), false);
  s.armed.assign(s.items.size(), false);
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    for (Explosion* e : s.items[i]->GetComponentsInChildren<Explosion>(true)) {
      Ref<Explosion> ref(e);
      // The callback keeps a Ref and the item's index. An item with two explosions gets two
      // callbacks with the same index, and either can mark it.
      const CallbackId id = e->OnExploded.Add([this, i, ref] {
        if (Explosion* x = ref.get()) Exploded(i, x->transform().position().xy(), x->_explosionRadius);
      });
      s.listeners.push_back({ref, id});
    }
  }
  subject.Walk(true, [&](const SceneObject& o) {
    auto& object = const_cast<SceneObject&>(o);
    // A body without a collider of its own gets a probe too, since reachX is fed from the probe's
    // step and not from contacts.
    const bool collides = object.GetComponent<Collider>() || object.GetComponent<RigidBody>();
    if (collides) object.AddComponent<CoverageProbe>(state_);
    if (RigidBody* rb = object.GetComponent<RigidBody>()) s.subjectBodies.emplace_back(rb);
    return true;
  });
}

ItemCoverage::~ItemCoverage() {
  // The callbacks capture this object's address, so they must go before it does. An explosion
  // already destroyed gives null and has nothing to remove.
  for (const State::Listener& l : state_->listeners)
    if (Explosion* e = l.explosion.get()) e->OnExploded.Remove(l.id);
}

const std::vector<std::string>& ItemCoverage::names() const { return state_->names; }
const std::vector<bool>& ItemCoverage::met() const { return state_->met; }

float ItemCoverage::reachX() const { return state_->reachX; }

void ItemCoverage::Touch(const SceneObject* touched) { state_->Touch(touched); }

void ItemCoverage::Exploded(std::size_t index, Vec2 centre, float radius) {
  State& s = *state_;
  if (index >= s.met.size()) return;
  // An item already met skips these tests, but its blast is still recorded below so that the chain
  // can go on from it.
  if (!s.met[index]) {
    for (const Ref<RigidBody>& ref : s.subjectBodies) {
      RigidBody* rb = ref.get();
      // Measured to the body's position, not to its collider's edge: a body 3 across and 4 up from
      // the centre is 5 away and counts at radius 5.
      if (rb && (rb->position() - centre).Length() <= radius) s.met[index] = true;
    }
    // The earlier blast's radius decides, not this one's: after a blast of radius 5 at x 0, a bomb
    // going off at x 4 is met even if its own radius is 1.
    for (const State::Blast& blast : s.metBlasts)
      if ((blast.centre - centre).Length() <= blast.radius) s.met[index] = true;
    if (s.armed[index]) s.met[index] = true;
  }
  // An explosion the subject had no part in is not recorded and arms nothing, so its chain does
  // not count.
  if (!s.met[index]) return;
  s.metBlasts.push_back({centre, radius});
  // What lies in this blast now is set off by it, even if the blast throws it away first.
  for (std::size_t i = 0; i < s.items.size(); ++i)
    if (const SceneObject* item = s.items[i].get();
        item && (item->transform().position().xy() - centre).Length() <= radius)
      s.armed[i] = true;
}
