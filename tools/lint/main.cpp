// content-lint: checks every document of the content folders (sources and baked output) and
// prints each problem as "document: name: message". Exit status 1 when there is any.
#include <iostream>
#include <string>
#include <vector>

#include "engine/anim/AnimationContent.hpp"
#include "engine/anim/AnimationSamples.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/samples/AudioSamples.hpp"
#include "engine/samples/PhysicsSamples.hpp"
#include "engine/samples/RenderSamples.hpp"
#include "engine/samples/SampleTypes.hpp"
#include "games/common/CommonTypes.hpp"
#include "games/game01/Game01Types.hpp"
#include "games/game18/Game18Types.hpp"
#include "games/top/TopTypes.hpp"
#include "engine/ui/UiTypes.hpp"
#include "tools/lint/ContentLint.hpp"
#include "trellin/TrellinTypes.hpp"
#include "trellin/UI/TrellinUiTypes.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            roots.push_back(argv[++i]);
        } else {
            std::cerr << "usage: content-lint [--root DIR]...\n";
            return 2;
        }
    }
    if (roots.empty()) roots = {SLIME_CONTENT_SOURCE_DIR, SLIME_CONTENT_BAKED_DIR};
    try {
        // The types and content kinds the game registers (keep in step with app/main.cpp).
        puddle::RegisterSampleTypes();
        puddle::RegisterAudioTypes();
        puddle::RegisterPhysicsTypes();
        puddle::RegisterAudioSampleTypes();
        puddle::RegisterPhysicsSampleTypes();
        puddle::RegisterAnimationTypes();
        puddle::RegisterAnimationSampleTypes();
        Quibblo::Top::RegisterTopTypes();
        puddle::RegisterRenderTypes();
        puddle::RegisterUiTypes();
        puddle::RegisterRenderSampleTypes();
        Quibblo::Trellin::RegisterTrellinTypes();
        Quibblo::Common::RegisterCommonTypes();
        Quibblo::Game01::RegisterGame01Types();
        Quibblo::Game18::RegisterGame18Types();
        Quibblo::Trellin::UI::RegisterTrellinUiTypes();
        puddle::Engine engine;
        puddle::Catalog catalog;
        puddle::RegisterAudioCatalogKinds(catalog);
        puddle::RegisterAnimationContent(catalog);
        // Atlases load for real, so every sprite reference is resolved and every picture decodes.
        puddle::RegisterRenderCatalogKinds(catalog);
        for (const auto& r : roots) catalog.AddRoot(r);
        const auto problems = slime::lint::LintCatalog(catalog);
        for (const auto& p : problems) std::cout << slime::lint::FormatProblem(p) << "\n";
        std::cout << "content-lint: " << catalog.Entries().size() << " addresses checked, " << problems.size()
                  << " problem(s)\n";
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "content-lint: " << e.what() << "\n";
        return 1;
    }
}
