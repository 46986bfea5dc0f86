// Behaviour: the base of every script. A script is plain per-object state plus the
// engine callbacks it overrides; it derives from Behaviour and nothing else. The
// engine calls, on enabled scripts of active objects:
//   onCreate            once, when the object is first active (for a scene's objects:
//                       all creations of the scene run before any scene start);
//   onSceneStart        once, before the object's first frame;
//   onFrame             every frame, in hierarchy order;
//   onTriggerEnter      when this object's 3D collider starts to overlap another and
//                       one of the two is a trigger volume (both objects are told);
//   onCollisionBegin2D / onCollisionStay2D   2D contacts, on both objects;
//   onPress             when the pointer goes down over this object's collider;
//   onApplicationPause  true when the application goes to the background, false when
//                       it comes back;
//   onAnimationEvent    an animation clip playing on this object reached an event
//                       naming one of this script's methods, with an int argument.
// Scripts are made by type name through the ScriptRegistry.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/routine.h"

namespace platform {

class Object;

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override = default;

    virtual void onCreate() {}
    virtual void onSceneStart() {}
    virtual void onFrame() {}
    virtual void onTriggerEnter(Object& /*other*/) {}
    virtual void onCollisionBegin2D(Object& /*other*/) {}
    virtual void onCollisionStay2D(Object& /*other*/) {}
    virtual void onPress() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    // True when this script has the named method (and ran it).
    virtual bool onAnimationEvent(std::string_view /*method*/, int /*argument*/) { return false; }

    // The fields a scene file may set; see FieldDeclarations.
    virtual void declareFields(FieldDeclarations& /*fields*/) {}

    // Runs the routine up to its first wait now; the engine resumes it later. It ends
    // when this script's object is destroyed or its scene is left.
    void startRoutine(Routine routine);

    // The name the script type was registered under.
    const std::string& typeName() const { return typeName_; }

    std::unique_ptr<Component> copy() const final;

private:
    friend class engine::ObjectTree;
    friend class ScriptRegistry;
    std::string typeName_;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace platform
