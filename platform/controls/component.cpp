// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/component.h"

#include <algorithm>

namespace kyplat {

TComponent::TComponent(TComponent* owner) : FOwner(owner) {}

TComponent::~TComponent() {
  // Newest first. Each child is taken out of the list before it dies, so that
  // nothing it does while dying can see itself among its owner's components.
  while (!FComponents.empty()) {
    std::unique_ptr<TComponent> child = std::move(FComponents.back());
    FComponents.pop_back();
    child->FOwner = nullptr;
    child->MarkDestroying();
    child.reset();
  }
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw std::out_of_range("Components: index out of range");
  return FComponents[static_cast<std::size_t>(index)].get();
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (const auto& c : FComponents)
    if (c->FName == name) return c.get();
  return nullptr;
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
  if (!component) return;
  component->FOwner = this;
  FComponents.push_back(std::move(component));
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find_if(FComponents.begin(), FComponents.end(),
                         [component](const auto& c) { return c.get() == component; });
  if (it == FComponents.end()) return nullptr;
  std::unique_ptr<TComponent> out = std::move(*it);
  FComponents.erase(it);
  out->FOwner = nullptr;
  return out;
}

void TComponent::MarkDestroying() {
  FDestroying = true;
  for (auto& c : FComponents) c->MarkDestroying();
}

void TComponent::Free() {
  if (FOwner == nullptr)
    throw std::logic_error("Free: an ownerless component is freed by its holder");
  MarkDestroying();
  std::unique_ptr<TComponent> self = FOwner->RemoveComponent(this);
  self.reset();  // `this` is gone from here on
}

}  // namespace kyplat
