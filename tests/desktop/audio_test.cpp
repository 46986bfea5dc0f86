// The speakers follow the game's audio sources frame by frame: what plays is heard,
// and what stops, changes clip, is switched off, ends or goes away falls silent.
// SDL's dummy audio driver stands in for a sound card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "desktop/audio_output.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "tests/support/test_game.h"

namespace {

platform::AudioSource& source(const char* name) {
    return *platform::findObject(name)->getComponent<platform::AudioSource>();
}

// The sound fixture scene with the speakers following it, as the front end runs them;
// or, with speakersLater, the scene alone until openSpeakers().
struct SoundScene {
    explicit SoundScene(bool speakersLater = false) {
        if (!speakersLater) openSpeakers();
        game.step();
    }
    void openSpeakers() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        audio = desktop::AudioOutput::open(error);
        EXPECT_TRUE(audio) << error;
    }
    // One frame: the world steps, the speakers hear what it recorded.
    void frame(long frames = 1) {
        game.step(frames);
        if (audio) audio->follow(game.world(), game.world().trace().events());
        game.clearTrace();
    }
    std::size_t sounding() const { return audio ? audio->soundingCount() : 0; }

    std::unique_ptr<desktop::AudioOutput> audio;
    testing_support::TestGame game{
        {.firstScene = "desktop_sounds",
         .contentRoots = {CHORECHAMP_DESKTOP_FIXTURE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR}}};
};

struct Step {
    const char* what;
    std::function<void(SoundScene&)> act;  // after the effect started
    bool stillSounding;
};

class Speakers : public ::testing::TestWithParam<Step> {};

TEST_P(Speakers, FollowTheSource) {
    SoundScene scene;
    ASSERT_TRUE(scene.audio);
    EXPECT_EQ(scene.sounding(), 0u) << "nothing plays by itself";
    source("Effects").play();
    scene.frame();
    ASSERT_EQ(scene.sounding(), 1u) << "a played clip is heard";
    GetParam().act(scene);
    scene.frame();
    EXPECT_EQ(scene.sounding(), GetParam().stillSounding ? 1u : 0u) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Speakers,
    ::testing::Values(
        Step{"nothing happens", [](auto&) {}, true}, Step{"stop", [](auto&) { source("Effects").stop(); }, false},
        Step{"disable", [](auto&) { source("Effects").setEnabled(false); }, false},
        Step{"a new clip",
             [](auto&) { source("Effects").setClip(platform::load<platform::AudioClip>("Sounds/Chop0")); }, false},
        Step{"played again", [](auto&) { source("Effects").play(); }, true},
        Step{"its object hidden", [](auto&) { platform::findObject("Effects")->setActive(false); }, false},
        Step{"its object destroyed", [](auto&) { platform::destroy(*platform::findObject("Effects")); }, false},
        // Headless frames take no real time: the clip is still coming out.
        Step{"the clip's time is over",
             [](SoundScene& s) { s.game.step(long(source("Effects").clip()->duration() * 60) + 2); }, false}),
    [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(Speakers, MusicLoopsPastTheEndOfItsClip) {
    SoundScene scene;
    ASSERT_TRUE(scene.audio);
    source("Music").play();
    scene.frame();
    scene.frame(long(source("Music").clip()->duration() * 60) + 30);
    EXPECT_EQ(scene.sounding(), 1u);
}

// The speakers open after the game's first frames: what plays then is heard from its
// start, and what has already ended stays silent.
TEST(Speakers, WhatPlaysBeforeTheyOpenIsHeardOnceTheyDo) {
    SoundScene scene(/*speakersLater=*/true);
    source("Music").play();
    source("Effects").play();
    scene.frame(long(source("Effects").clip()->duration() * 60) + 2);
    scene.openSpeakers();
    ASSERT_TRUE(scene.audio);
    EXPECT_EQ(scene.sounding(), 0u) << "nothing sounds before it is started";
    scene.audio->startWhatPlays(scene.game.world());
    EXPECT_EQ(scene.sounding(), 1u) << "the looping music, not the effect whose clip is over";
    scene.frame();
    EXPECT_EQ(scene.sounding(), 1u) << "the music goes on with the frames";
}

struct UnusableMixer {
    const char* library;
    const char* said;  // what the message tells of it
};

class AMixerLibrary : public ::testing::TestWithParam<UnusableMixer> {};

// A mixer library that cannot be used is as no audio device: no speakers, and one
// line that names the library and what is wrong with it.
TEST_P(AMixerLibrary, ThatCannotBeUsedGivesNoSpeakersAndSaysWhyInOneLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    EXPECT_FALSE(desktop::AudioOutput::open(error, GetParam().library));
    EXPECT_NE(error.find(GetParam().library), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // A good library after a bad one still gives speakers.
    EXPECT_TRUE(desktop::AudioOutput::open(error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Table, AMixerLibrary,
                         ::testing::Values(UnusableMixer{"libchorechamp-no-such-mixer.so.0", "cannot be opened"},
                                           // SDL itself opens, but has none of the mixer's functions.
                                           UnusableMixer{"libSDL2-2.0.so.0", "lacks Mix_OpenAudio"}),
                         [](const auto& tested) { return "case" + std::to_string(tested.index); });

}  // namespace
