#pragma once
// Playing a timeline to its end from code: "the end" depends on the wrap mode (hold: the time has
// reached the duration; none: the player has torn its graph down and rewound; loop: never).
// Cancelling stops the player unless it already holds its last frame.
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "engine/timeline/PlayableDirector.hpp"

namespace Quibblo::Common {

bool IsTimelineFinished(const puddle::Ref<puddle::PlayableDirector>& player);
puddle::Task<void> PlayTimelineAsync(puddle::Ref<puddle::PlayableDirector> player, puddle::CancellationToken token);

}  // namespace Quibblo::Common
