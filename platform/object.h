// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TObject: the root of every class of the platform layer and the component, so
// that an event's Sender can be any object and its class can be asked with
// dynamic_cast. TNotifyEvent is the plain event that carries only the sender.
// As<T> is the checked conversion: it raises EInvalidCast instead of handing
// back an object of another class.

#include <functional>
#include <stdexcept>
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class KYBAR_EXPORT EInvalidCast : public std::runtime_error {
 public:
  EInvalidCast() : std::runtime_error("Invalid class typecast") {}
};

// The object as a T; EInvalidCast when it is null or of another class.
template <class T>
T& As(TObject* object) {
  T* result = dynamic_cast<T*>(object);
  if (!result) throw EInvalidCast();
  return *result;
}

}  // namespace kyplat
