/*
 * Keeps one process-wide table of slots that turns an id into a live object pointer. Construction
 * claims a slot, reusing freed ones first, and copies its generation into the id. Invalidation
 * empties the slot and bumps the generation, so Resolve rejects older ids by comparing the two.
 * The table has no lock.
 */
#include "engine/core/Object.hpp"

#include <typeinfo>
#include <vector>

namespace puddle {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 is reserved so that a zero handle is null.
struct Slots {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> free;
  size_t live = 0;
};

Slots& Table() {
  static Slots table;
  return table;
}

}  // namespace

Object::Object() {
  Slots& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() { Invalidate(); }

void Object::Invalidate() {
  if (id_.IsNull()) return;
  Slots& t = Table();
  Slot& slot = t.slots[id_.index];
  if (slot.object == this && slot.generation == id_.generation) {
    slot.object = nullptr;
    ++slot.generation;
    // A wrapped counter skips 0, the generation a default id carries.
    if (slot.generation == 0) slot.generation = 1;
    t.free.push_back(id_.index);
    --t.live;
  }
  // Clearing the id lets a second call, such as the destructor's, return at once.
  id_ = {};
}

Object* Object::Resolve(ObjectId id) {
  if (id.index == 0) return nullptr;
  Slots& t = Table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveObjectCount() { return Table().live; }

std::string Object::DebugName() const { return typeid(*this).name(); }

}  // namespace puddle
