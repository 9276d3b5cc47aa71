#pragma once
// The service registry of the run: one instance per service type, made on first request and kept
// until the run ends. Lookup is by the exact requested type.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "trellin/Core/ServiceBase.hpp"

namespace Quibblo::Trellin {

class PersistentData;

class ServiceContainer {
 public:
  explicit ServiceContainer(std::shared_ptr<PersistentData> persistentData);
  ServiceContainer(const ServiceContainer&) = delete;
  ServiceContainer& operator=(const ServiceContainer&) = delete;

  // The registry of the run, or null before the first scene load.
  static std::shared_ptr<ServiceContainer> Current();
  static void SetCurrent(std::shared_ptr<ServiceContainer> container);
  // Makes a registry with `persistentData` current, unless one already is (then nothing happens).
  static void InitializeInstance(std::shared_ptr<PersistentData> persistentData);

  template <class T>
  requires std::is_base_of_v<ServiceBase, T> && std::is_default_constructible_v<T> T& Resolve() {
    auto& slot = instances_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
  }

  const std::shared_ptr<PersistentData>& GetPersistentData() const { return persistentData_; }
  size_t Count() const { return instances_.size(); }

  // Disposes the store it was given and forgets every service; Current stays as it is.
  void Dispose();

 private:
  std::unordered_map<std::type_index, std::unique_ptr<ServiceBase>> instances_;
  std::shared_ptr<PersistentData> persistentData_;
};

}  // namespace Quibblo::Trellin
