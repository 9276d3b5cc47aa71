#pragma once
// Base of presenters (scene components): like services, they read the store and the registry of the
// run on first use and keep them; both outlive every scene.
#include <memory>

#include "engine/core/Component.hpp"

namespace Quibblo::Trellin {

class PersistentData;
class ServiceContainer;

class PresenterBase : public puddle::Component {
 protected:
  PersistentData& GetPersistentData();
  ServiceContainer& GetServiceContainer();
  const std::shared_ptr<PersistentData>& PersistentDataRef();
  const std::shared_ptr<ServiceContainer>& ServiceContainerRef();

 private:
  std::shared_ptr<PersistentData> persistentData_;
  std::shared_ptr<ServiceContainer> serviceContainer_;
};

}  // namespace Quibblo::Trellin
