// Inspection: the bottle-inspection job, one per inspection scene. It holds the queue
// of bottles, judges each answer the player gives with the two buttons standing in the
// scene (ButtonIG, through Singleton::buttonHandler), sends judged bottles away and
// reports progress, the failure and the finish to the level's HUD. The button routing
// reaches it through Inspection::Instance().
#pragma once

#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/routine.h"

namespace chorechamp {

class Inspection : public platform::Behaviour {
public:
    // The live job, or none; set when its scene starts.
    static Inspection* Instance();

    int bottlesCount = 0;
    int matches = 0;
    int currentBottle = 0;
    // In queue order; a good bottle's object name holds "OK", a bad one's "Bad".
    std::vector<platform::Handle<platform::Object>> bottles;
    // The small burst after each right answer but the last.
    platform::Handle<platform::ParticleSystem> sys;
    std::vector<platform::Handle<platform::ParticleSystem>> confetti;

    void declareFields(platform::FieldDeclarations& fields) override;
    void onSceneStart() override;

    // The player's answer for the bottle under inspection.
    void OnOkPressed();
    void OnBadPressed();

private:
    void judge(std::string_view word);
    void Match();
    platform::Routine MoveInspectedBottle(int index);
    platform::Object* bottle(int index) const;
};

}  // namespace chorechamp
