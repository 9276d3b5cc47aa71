#pragma once
// Base of services: plain objects made by the registry. They get nothing at construction and read
// the store and the registry of the run when they first need them.
#include <memory>

namespace Quibblo::Trellin {

class PersistentData;
class ServiceContainer;

class ServiceBase {
 public:
  virtual ~ServiceBase() = default;

 protected:
  // The current store and registry, taken on first read and kept.
  PersistentData& GetPersistentData();
  ServiceContainer& GetServiceContainer();
  // Null when there is none yet.
  const std::shared_ptr<PersistentData>& PersistentDataRef();
  std::shared_ptr<ServiceContainer> ServiceContainerRef();

 private:
  std::shared_ptr<PersistentData> persistentData_;
  // Weak: the registry owns its services, and it outlives them anyway.
  std::weak_ptr<ServiceContainer> serviceContainer_;
  bool serviceContainerTaken_ = false;
};

}  // namespace Quibblo::Trellin
