/*
 * Stores attachments under one 64-bit key packed from slot index and name id, as plain pointers it
 * does not free.
 */
#include "engine/anim/Skin.h"

namespace engine::anim {

void Skin::SetAttachment(int slotIndex, int nameId, const Attachment* attachment) {
  if (slotIndex < 0 || nameId < 0) return;
  // Null removes the entry, so no null is ever stored and ForEach can dereference each value.
  if (!attachment) {
    RemoveAttachment(slotIndex, nameId);
    return;
  }
  entries_[Key(slotIndex, nameId)] = attachment;
}

const Attachment* Skin::GetAttachment(int slotIndex, int nameId) const {
  if (slotIndex < 0 || nameId < 0) return nullptr;
  auto it = entries_.find(Key(slotIndex, nameId));
  return it == entries_.end() ? nullptr : it->second;
}

void Skin::RemoveAttachment(int slotIndex, int nameId) {
  entries_.erase(Key(slotIndex, nameId));
}

void Skin::AddSkin(const Skin& other) {
  if (&other == this) return;
  for (const auto& [key, att] : other.entries_) entries_[key] = att;
}

}  // namespace engine::anim
