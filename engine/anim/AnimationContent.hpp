#pragma once
// Registration of the animation and timeline types: components and behaviours by name, and the
// catalog kinds "<Address>.clip.json", "<Address>.controller.json", "<Address>.timeline.json".
namespace puddle {

class Catalog;

// Registers Animator, Animation, PlayableDirector and the state-machine event reporter (once).
void RegisterAnimationTypes();
// Teaches `catalog` the three animation document kinds. Controllers and timelines load the clips
// they name; a clip that cannot be found is warned about and leaves its state or track clip still.
void RegisterAnimationContent(Catalog& catalog);
// The same for the current catalog.
void RegisterAnimationContent();

}  // namespace puddle
