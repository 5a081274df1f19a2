// Slot table behind Ref: a generation per slot and a free list, so handles stay valid-or-null.
#include "engine/core/object.h"

#include <vector>

namespace tw {
namespace {

struct SlotTable {
  std::vector<uint32_t> generations;
  std::vector<uint32_t> freeSlots;
  int nextId = 1;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  instanceId_ = t.nextId++;
  if (!t.freeSlots.empty()) {
    slot_ = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(1);
  }
  generation_ = t.generations[slot_];
}

Object::~Object() {
  SlotTable& t = Table();
  ++t.generations[slot_];
  t.freeSlots.push_back(slot_);
  ++freed_;
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
  const SlotTable& t = Table();
  return slot < t.generations.size() && t.generations[slot] == generation;
}

}  // namespace tw
