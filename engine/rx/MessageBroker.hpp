/*
 * Routes messages by their compile-time type: Publish and Receive of the same type meet at one
 * subject, made by whichever asks first.
 */
#pragma once
// Process-wide publish/receive by message type.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/rx/Subject.hpp"

namespace puddle {

class MessageBroker {
 public:
  static MessageBroker& Default();

  template <class T>
  void Publish(const T& message) {
    SubjectFor<T>().OnNext(message);
  }
  template <class T>
  Observable<T> Receive() {
    return SubjectFor<T>().AsObservable();
  }
  // Drops every subscription (between test cases).
  void Clear() { subjects_.clear(); }

 private:
  template <class T>
  Subject<T>& SubjectFor() {
    auto& slot = subjects_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<Subject<T>>();
    // The slot's type is erased, but its key is the type it was made for, so the cast back
    // matches.
    return *std::static_pointer_cast<Subject<T>>(slot);
  }
  std::unordered_map<std::type_index, std::shared_ptr<void>> subjects_;
};

}  // namespace puddle
