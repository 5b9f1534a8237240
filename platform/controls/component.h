// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TComponent: the owner tree. A component may own others; it frees them, newest
// first, when it is destroyed. Components are made only through the factories
// below, never with a bare `new`:
//
//   TButton* b = Create<TButton>(form);           // owned by form
//   std::unique_ptr<TTimer> t = CreateUnowned<TTimer>();  // owned by the caller
//
// Each factory constructs the object with its owner as the first constructor
// argument, hands it to the owner, then calls AfterConstruction() (a form raises
// OnCreate there).
//
// Free() destroys an owned component at once. It is safe from inside the
// component's own event handler: the model's dispatchers hold a TLifeGuard
// across every handler and touch nothing of an object that died meanwhile, and
// every event is raised from a copy of the handler so the running lambda
// survives. An ownerless component is freed by resetting its unique_ptr, which
// is safe in the same way.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../object.h"
#include "kybar_export.h"

namespace kyplat {

class TLifeGuard;

class KYBAR_EXPORT TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // In order of creation. Index must lie in 0 .. ComponentCount() - 1.
  TComponent* Components(int index) const;
  // The owned component with that name, or nullptr.
  TComponent* FindComponent(const std::string& name) const;

  // Destroys this component now; it must have an owner (an ownerless one is
  // freed by its holder's unique_ptr and raises std::logic_error here).
  void Free();

  // Called by the factories once the object is fully built and owned.
  virtual void AfterConstruction() {}

  // True once the component (or its owner) is being freed by Free() or by its
  // owner, before any destructor runs; controls then skip layout work.
  bool Destroying() const { return FDestroying; }

  // Takes ownership of a new component (the factories' half of the job).
  void InsertComponent(std::unique_ptr<TComponent> component);

 private:
  friend class TLifeGuard;
  std::unique_ptr<TComponent> RemoveComponent(TComponent* component);
  void MarkDestroying();

  TComponent* FOwner;
  std::string FName;
  std::vector<std::unique_ptr<TComponent>> FComponents;
  std::shared_ptr<int> FLifeToken = std::make_shared<int>(0);
  bool FDestroying = false;
};

// Tells whether a component still exists after a call that may have freed it.
class KYBAR_EXPORT TLifeGuard {
 public:
  explicit TLifeGuard(const TComponent* component)
      : FToken(component ? component->FLifeToken : nullptr) {}
  bool Alive() const { return !FToken.expired(); }
  explicit operator bool() const { return Alive(); }

 private:
  std::weak_ptr<int> FToken;
};

// A new component owned by owner (not nullptr); returns a plain pointer.
template <class T, class... Args>
T* Create(TComponent* owner, Args&&... args) {
  if (owner == nullptr) throw std::invalid_argument("Create: an owner is required");
  auto object = std::make_unique<T>(owner, std::forward<Args>(args)...);
  T* raw = object.get();
  owner->InsertComponent(std::move(object));
  raw->AfterConstruction();
  return raw;
}

// A new component without an owner; the caller holds it.
template <class T, class... Args>
std::unique_ptr<T> CreateUnowned(Args&&... args) {
  auto object = std::make_unique<T>(nullptr, std::forward<Args>(args)...);
  object->AfterConstruction();
  return object;
}

}  // namespace kyplat
