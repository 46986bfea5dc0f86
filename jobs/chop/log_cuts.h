// LogCuts: what the blows do to the log, on the chop rig beside Choop. Every cut throws
// wood chips where the blade lands; each cut but the last shows the next notch in the
// log; the last one hides the whole log and shows it split in two pieces, which spring
// apart. It only shows and hides objects and plays the chips:
// the cuts are counted, timed and reported by Choop, which calls Cut for each one.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/particles.h"

namespace chorechamp {

class LogCuts : public platform::Behaviour {
public:
    // Scene-set: the whole log, the notches shown one per cut (in order), the split
    // log that replaces the whole one at the last cut, and the chips every cut throws.
    platform::Handle<platform::Object> log;
    std::vector<platform::Handle<platform::Object>> marks;
    platform::Handle<platform::Object> split;
    platform::Handle<platform::ParticleSystem> chips;

    void declareFields(platform::FieldDeclarations& fields) override;

    // Cut number `cut` (from 1) of `cutsNeeded` has just been made.
    void Cut(int cut, int cutsNeeded);

private:
    platform::Routine showAfterTheBlow(int cut, int cutsNeeded);
};

}  // namespace chorechamp
