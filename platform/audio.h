// AudioSource: a player of one clip at a time on a scene object — the music player,
// the effects player, the HUD's own sounds. Setting a clip, playing, stopping and
// enabling are what the game asks; the engine's audio back end makes the sound (or,
// headless, records the request).
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/resources.h"

namespace platform {

class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip);
    // Plays the clip from its start, cutting off whatever this source was playing. A
    // disabled source plays nothing.
    void play();
    void stop();
    bool isPlaying() const;
    void setEnabled(bool enabled) override;

    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }

    std::unique_ptr<Component> copy() const override;

private:
    friend class engine::ObjectTree;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool playing_ = false;
    double startedAt_ = 0.0;
};

}  // namespace platform
