/*
 * Keeps the run's current registry and gives services and presenters their lazy access to it and
 * to the store. Each base class looks up Current on first need and caches what it finds; the
 * reference getters pass that cache through one check that throws on null. Services hold the
 * registry weakly, presenters hold it strongly.
 */
#include "trellin/Core/ServiceContainer.hpp"

#include "engine/core/Exception.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Trellin {
namespace {

std::shared_ptr<ServiceContainer>& CurrentRegistry() {
  static std::shared_ptr<ServiceContainer> current;
  return current;
}

template <class T>
T& Required(const std::shared_ptr<T>& p, const char* what) {
  // With "The persistent store" as `what`, the text reads "The persistent store does not exist
  // yet; it is made by the first scene load."
  if (!p) throw puddle::InvalidOperationException(std::string(what) + " does not exist yet; it is made by the first scene load.");
  return *p;
}

}  // namespace

ServiceContainer::ServiceContainer(std::shared_ptr<PersistentData> persistentData) : persistentData_(std::move(persistentData)) {}

std::shared_ptr<ServiceContainer> ServiceContainer::Current() { return CurrentRegistry(); }

void ServiceContainer::SetCurrent(std::shared_ptr<ServiceContainer> container) { CurrentRegistry() = std::move(container); }

void ServiceContainer::InitializeInstance(std::shared_ptr<PersistentData> persistentData) {
  // The first registry wins, so later scene loads keep the services already made.
  if (CurrentRegistry()) return;
  CurrentRegistry() = std::make_shared<ServiceContainer>(std::move(persistentData));
}

void ServiceContainer::Dispose() {
  // The store is disposed before the services are destroyed, so a service's destructor meets a
  // disposed store. References obtained from Resolve dangle after the clear.
  if (persistentData_) persistentData_->Dispose();
  instances_.clear();
}

const std::shared_ptr<PersistentData>& ServiceBase::PersistentDataRef() {
  // A null result is looked up again on the next call; once a store is found, it is kept even if
  // Current changes.
  if (!persistentData_) persistentData_ = PersistentData::Current();
  return persistentData_;
}
std::shared_ptr<ServiceContainer> ServiceBase::ServiceContainerRef() {
  // Looks again while no registry has been found, or when the one found has been destroyed.
  if (!serviceContainerTaken_ || serviceContainer_.expired()) {
    serviceContainer_ = ServiceContainer::Current();
    serviceContainerTaken_ = !serviceContainer_.expired();
  }
  return serviceContainer_.lock();
}
PersistentData& ServiceBase::GetPersistentData() { return Required(PersistentDataRef(), "The persistent store"); }
ServiceContainer& ServiceBase::GetServiceContainer() {
  auto registry = ServiceContainerRef();
  return Required(registry, "The service registry");  // kept alive by ServiceContainer::Current
}

const std::shared_ptr<PersistentData>& PresenterBase::PersistentDataRef() {
  if (!persistentData_) persistentData_ = PersistentData::Current();
  return persistentData_;
}
const std::shared_ptr<ServiceContainer>& PresenterBase::ServiceContainerRef() {
  if (!serviceContainer_) serviceContainer_ = ServiceContainer::Current();
  return serviceContainer_;
}
PersistentData& PresenterBase::GetPersistentData() { return Required(PersistentDataRef(), "The persistent store"); }
ServiceContainer& PresenterBase::GetServiceContainer() { return Required(ServiceContainerRef(), "The service registry"); }

}  // namespace Quibblo::Trellin
