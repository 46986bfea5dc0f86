#include "jobs/chop/log_cuts.h"

#include <cstddef>

#include "hud/scene_lookup.h"
#include "platform/animation.h"

namespace chorechamp {

namespace {

// The blade meets the log this long after the swing starts (the "AxCut" clip).
constexpr float BLADE_LANDS = 0.12f;

}  // namespace

void LogCuts::declareFields(platform::FieldDeclarations& fields) {
    fields.field("log", log);
    fields.field("marks", marks);
    fields.field("split", split);
    fields.field("chips", chips);
}

void LogCuts::Cut(int cut, int cutsNeeded) { startRoutine(showAfterTheBlow(cut, cutsNeeded)); }

platform::Routine LogCuts::showAfterTheBlow(int cut, int cutsNeeded) {
    co_await platform::seconds(BLADE_LANDS);
    if (platform::ParticleSystem* thrown = chips.get()) thrown->play();
    if (cut < cutsNeeded) {
        // Extra cuts of a rig with too few notches add none (check-content asks for enough).
        if (cut >= 1 && static_cast<std::size_t>(cut) <= marks.size())
            setActive(marks[std::size_t(cut) - 1].get(), true);
        co_return;
    }
    setActive(log.get(), false);
    setActive(split.get(), true);
    if (split)
        if (auto* apart = split->getComponent<platform::Animation>()) apart->play();
}

}  // namespace chorechamp
