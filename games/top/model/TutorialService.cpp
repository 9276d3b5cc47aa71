/*
 * Keeps the first-run confirmation as one flag in the persistent store. Reading leaves a missing
 * record missing; saving creates it when needed.
 */
#include "games/top/model/TutorialService.hpp"

#include "games/top/model/Tutorial.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/PersistentRecordTypes.hpp"

namespace Quibblo::Top::Model {

void RegisterTutorialRecord() {
  if (!Quibblo::Trellin::PersistentRecordTypes::Find(std::type_index(typeid(Tutorial)))) {
    Quibblo::Trellin::PersistentRecordTypes::Register<Tutorial>(Tutorial::kTypeName, Tutorial::kAssembly);
  }
}

bool TutorialService::GetIsTutorial() {
  auto& store = GetPersistentData();
  if (!store.Has<Tutorial>()) return Tutorial{}.isTutorial;
  return store.Get<Tutorial>().isTutorial;
}

void TutorialService::SaveTutorial() {
  auto& store = GetPersistentData();
  // This is a local copy, so the changed flag reaches the store only through Set, which must come
  // before the save starts.
  Tutorial record = store.GetOrCreate<Tutorial>();
  record.isTutorial = true;
  store.Set<Tutorial>(record);
  store.SaveAsync().Forget();
}

}  // namespace Quibblo::Top::Model
