/*
 * Checks that a service registry hands out one instance per type and how the persistent store is
 * shared with services and presenters. Some tests build a registry directly, others go through the
 * process-wide current registry and store, which the base fixture clears around each test. The
 * small service and presenter classes republish accessors of their bases, so that the tests can
 * compare addresses.
 */
#include "trellin/Core/ServiceContainer.hpp"

#include <gtest/gtest.h>

#include "../TestRecords.hpp"
#include "../TrellinTestSupport.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace trellin_test {
namespace {

using namespace Quibblo::Trellin;

class CounterService : public ServiceBase {
 public:
  int value = 0;
  PersistentData& Store() { return GetPersistentData(); }
  ServiceContainer& Registry() { return GetServiceContainer(); }
};
class DerivedCounterService : public CounterService {};

class ProbePresenter : public PresenterBase {
 public:
  PersistentData* Store() { return PersistentDataRef().get(); }
};

class ServiceContainerTest : public FrameworkTest {};

TEST_F(ServiceContainerTest, ResolveGivesOneInstancePerExactType) {
  // A null store is enough, because nothing in this test reads it.
  ServiceContainer registry(nullptr);
  CounterService& a = registry.Resolve<CounterService>();
  a.value = 4;
  EXPECT_EQ(&registry.Resolve<CounterService>(), &a);
  // The lookup goes by the exact type and not by base class: with a CounterService of value 4
  // already present, the derived type still gets an instance of its own with value 0, which makes
  // the count 2.
  CounterService& derived = registry.Resolve<DerivedCounterService>();
  EXPECT_NE(&derived, &a);
  EXPECT_EQ(derived.value, 0);
  EXPECT_EQ(registry.Count(), 2u);
}

TEST_F(ServiceContainerTest, InitializeInstanceKeepsTheFirstRegistryAndStore) {
  auto first = std::make_shared<PersistentData>(DataFile());
  auto second = std::make_shared<PersistentData>(DataFile());
  ServiceContainer::InitializeInstance(first);
  auto registry = ServiceContainer::Current();
  // A second initialization changes nothing: the registry object stays, and it keeps the first
  // store.
  ServiceContainer::InitializeInstance(second);
  EXPECT_EQ(ServiceContainer::Current(), registry);
  EXPECT_EQ(registry->GetPersistentData(), first);
}

TEST_F(ServiceContainerTest, ServicesAndPresentersKeepTheStoreTheyFirstRead) {
  auto store = std::make_shared<PersistentData>(DataFile());
  PersistentData::SetCurrent(store);
  ServiceContainer::InitializeInstance(store);
  CounterService& service = ServiceContainer::Current()->Resolve<CounterService>();
  EXPECT_EQ(&service.Store(), store.get());
  EXPECT_EQ(&service.Registry(), ServiceContainer::Current().get());

  engine.CreateScene("T");
  auto object = puddle::SceneObject::Create("Presenter");
  auto* presenter = object->AddComponent<ProbePresenter>();
  EXPECT_EQ(presenter->Store(), store.get());
  // The service and the presenter have both read the store by now, so replacing the current one no
  // longer reaches them.
  PersistentData::SetCurrent(std::make_shared<PersistentData>(DataFile()));
  EXPECT_EQ(presenter->Store(), store.get());
  EXPECT_EQ(&service.Store(), store.get());
}

TEST_F(ServiceContainerTest, DisposeDisposesTheStoreButKeepsCurrent) {
  RegisterTestRecords();
  auto store = std::make_shared<PersistentData>(DataFile());
  store->Load();
  store->Set(Tutorial{true});
  PersistentData::SetCurrent(store);
  ServiceContainer::InitializeInstance(store);
  auto registry = ServiceContainer::Current();
  registry->Resolve<CounterService>();
  // Disposing drops the services, empties the store and leaves no current store. The registry
  // itself stays current, so Current() afterwards gives an emptied registry and not null.
  registry->Dispose();
  EXPECT_EQ(registry->Count(), 0u);
  EXPECT_FALSE(store->Has<Tutorial>());
  EXPECT_EQ(PersistentData::Current(), nullptr);
  EXPECT_EQ(ServiceContainer::Current(), registry);
}

}  // namespace
}  // namespace trellin_test
