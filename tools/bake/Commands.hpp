#pragma once
// The subcommands of slime-bake, one per bake step.
#include "tools/bake/common/Arguments.hpp"

namespace slime::bake {

void RunRenderSvg(const Arguments& args);
void RunPackAtlas(const Arguments& args);
void RunRecipe(const Arguments& args);
void RunScore(const Arguments& args);
void RunSpeak(const Arguments& args);
void RunSpeakNames(const Arguments& args);
void RunContactSheet(const Arguments& args);
void RunSoundSheet(const Arguments& args);

}  // namespace slime::bake
