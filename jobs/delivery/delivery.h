// Delivery: the package-delivery job, the script on the car of a delivery scene. While
// the player holds a finger on the ground the car drives toward the point under it,
// inside the driving rectangle; every stop the car touches is one package delivered
// (the stop goes, the customer's heart shows a second later, a small effect plays),
// and the packagesCount-th finishes the job with confetti. It also dresses the car as
// the player's chosen one (ChangeCar): at scene start, and when the shop picks another
// car while the job is live — the job hands ChangeCar to the HUD's shop at scene start.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/particles.h"
#include "platform/rendering.h"

namespace chorechamp {

class Delivery : public platform::Behaviour {
public:
    // The live delivery job, or none (also from the finish on).
    static Delivery* Instance();

    // Set in the scene: the packages that finish the job, and the finish's confetti.
    int packagesCount = 1;
    platform::Handle<platform::ParticleSystem> system;

    // The job's state, for anyone to read.
    platform::Vector3 newPosition;  // the last steering target, clamped
    bool once = true;               // the first playing frame is still to come
    int packagesDelivered = 0;
    float SPEED = 150.0f;
    std::string lastStop;  // the name of the stop delivered last

    void declareFields(platform::FieldDeclarations& fields) override;
    void onCreate() override;
    void onSceneStart() override;
    void onFrame() override;
    void onTriggerEnter(platform::Object& other) override;

    // Applies Singleton's currentCar to the car's mesh and materials.
    void ChangeCar();
    // Hides the customer's emoji, and a second later shows the heart on it.
    platform::Routine SetEmoji(platform::Handle<platform::SpriteRenderer> renderer);
    // A quarter of a second after the last delivery: the finish and the confetti.
    platform::Routine PlayConfetti();
};

}  // namespace chorechamp
