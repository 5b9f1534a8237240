#pragma once
// TObject: the root of every class of the platform layer and the component, so
// that an event's Sender can be any object and its class can be asked with
// dynamic_cast. TNotifyEvent is the plain event that carries only the sender.

#include <functional>

namespace kyplat {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace kyplat
