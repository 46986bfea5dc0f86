// Sound effects and touch feedback: each effect plays its sound on the one effects
// player unless sounds are off, the chop and pin sounds alternate, and the haptic cue
// vibrates on Android, gives the system feedback on iOS and nothing on Windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio_effects.h"
#include "core/haptic_cue.h"
#include "core/singleton.h"
#include "platform/audio.h"
#include "platform/scenes.h"
#include "tests/core/core_test_support.h"

namespace {

using chorechamp::AndroidVibration;
using chorechamp::AudioEffects;
using chorechamp::hapticCue;
using chorechamp::IosHaptic;
using chorechamp::Singleton;
using core_tests::audioOn;
using core_tests::clipSet;
using core_tests::EFFECTS_PLAYER;
using core_tests::played;
using core_tests::TestGame;
using core_tests::TestGameOptions;
using nlohmann::json;
using platform::HapticFeedback;

// A game in its first level, with the effects player ready.
void startFirstLevel(TestGame& game) {
    // Two steps bring the first level up before the singletons are looked at. The fatal asserts
    // return from this helper alone, not from the test that called it, and they need a function
    // returning void.
    game.step(2);
    ASSERT_NE(Singleton::Instance(), nullptr);
    ASSERT_NE(AudioEffects::Instance(), nullptr);
}

// Builds the two events one sounding effect leaves on the effects player, in order: the clip is
// set, then played. Both clip fields come from clipField, so they are null in a build without the
// sound and the comparison still holds.
std::vector<json> playing(TestGame& game, const std::string& sound) {
    return {clipSet(game, sound), played(game, sound)};
}

// Each row runs its effect twice in the same game, sounding and then muted, so the muted call
// finds the clip the sounding one left and has to leave it there.
TEST(Effects, EachEffectPlaysItsSoundAndWithSoundsOffTouchesNothing) {
    struct Case {
        const char* name;
        void (AudioEffects::*effect)();
        const char* sound;  // none: no sound is fixed for it, only its silence is
    };
    // Pointers to members let one loop drive all the effects; a row needs only the effect and the
    // path of its sound.
    const Case cases[] = {
        {"Success", &AudioEffects::Success, "Sounds/Success"},
        {"Tap", &AudioEffects::Tap, "Sounds/Tap"},
        {"Delivered", &AudioEffects::Delivered, "Sounds/Delivered"},
        {"Food", &AudioEffects::Food, "Sounds/Food"},
        {"Fail", &AudioEffects::Fail, "Sounds/Fail"},
        {"Paint", &AudioEffects::Paint, "Sounds/Paint"},
    };
    TestGame game;
    startFirstLevel(game);
    Singleton& manager = *Singleton::Instance();
    AudioEffects& effects = *AudioEffects::Instance();
    const platform::AudioSource& player = *effects.object().getComponent<platform::AudioSource>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sound != nullptr) {
            manager.disableSound = false;
            // audioOn reads the whole trace, so it is emptied before each call; otherwise the
            // events of earlier rows would be counted too.
            game.clearTrace();
            (effects.*c.effect)();
            EXPECT_EQ(audioOn(game, EFFECTS_PLAYER), playing(game, c.sound));
        }

        manager.disableSound = true;
        // The trace shows only requests; comparing the clip before and after also checks the state
        // of the source itself.
        const auto clipBefore = player.clip();
        game.clearTrace();
        (effects.*c.effect)();
        EXPECT_EQ(audioOn(game, EFFECTS_PLAYER), std::vector<json>{});
        EXPECT_EQ(player.clip(), clipBefore);
    }
}

// The second tap comes one frame after the first and must set and play the clip afresh, with no
// stop request in between.
TEST(Effects, ASecondQuickTapRestartsTheTapSound) {
    TestGame game;
    startFirstLevel(game);
    game.clearTrace();
    AudioEffects::Instance()->Tap();
    game.step();
    AudioEffects::Instance()->Tap();
    const auto tap = playing(game, "Sounds/Tap");
    EXPECT_EQ(audioOn(game, EFFECTS_PLAYER), (std::vector<json>{tap[0], tap[1], tap[0], tap[1]}));
    // This list covers every audio source in the game, not just the effects player, so a count of
    // two also shows that nothing else played.
    const auto plays = game.events("audio.play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1]["frame"].get<long>(), plays[0]["frame"].get<long>() + 1);
}

TEST(Effects, ChopAndPinAlternateTheirTwoSoundsOnOneSharedFlag) {
    // 'C' Chop, 'P' Pin, 'c' Chop with sounds off, 'N' the next level opens (the
    // effects player goes along with the game manager).
    struct Case {
        const char* calls;
        std::vector<const char*> sounds;  // one per Chop or Pin; "" for none
    };
    // The expected sound follows the call's place in the row: odd calls get the sound ending in 1,
    // even calls the one ending in 0, whichever of Chop or Pin is called. Muted calls count as
    // well: in "cccC" three silent chops use up places 1 to 3, so the fourth plays Chop0. In "CNC"
    // the count carries over the level change, so the second chop plays Chop0.
    const Case cases[] = {
        {"CCC", {"Sounds/Chop1", "Sounds/Chop0", "Sounds/Chop1"}},
        {"PPP", {"Sounds/Pin1", "Sounds/Pin0", "Sounds/Pin1"}},
        {"CPC", {"Sounds/Chop1", "Sounds/Pin0", "Sounds/Chop1"}},
        {"cccC", {"", "", "", "Sounds/Chop0"}},
        {"CcP", {"Sounds/Chop1", "", "Sounds/Pin1"}},
        {"CNC", {"Sounds/Chop1", "Sounds/Chop0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        // A new game for each row puts the alternation back at its start; "CCC" makes an odd
        // number of calls, yet "PPP" after it begins with Pin1 again.
        TestGame game;
        startFirstLevel(game);
        Singleton& manager = *Singleton::Instance();
        std::size_t next = 0;
        for (const char* call = c.calls; *call != '\0'; ++call) {
            // Opening a level takes no entry from the sounds list, so next stays put. The steps
            // let the new level come up before the following call.
            if (*call == 'N') {
                manager.currentLevel += 1;
                manager.OpenLevel();
                game.step(2);
                continue;
            }
            ASSERT_LT(next, c.sounds.size());
            const std::string sound = c.sounds[next++];
            SCOPED_TRACE("call " + std::to_string(next));
            // Set anew for each call, so a muted chop does not silence the one after it.
            manager.disableSound = *call == 'c';
            game.clearTrace();
            if (*call == 'P')
                AudioEffects::Instance()->Pin();
            else
                AudioEffects::Instance()->Chop();
            EXPECT_EQ(audioOn(game, EFFECTS_PLAYER), sound.empty() ? std::vector<json>{} : playing(game, sound));
        }
        // Catches a row that lists more sounds than it has calls; the assert inside the loop
        // catches the opposite.
        EXPECT_EQ(next, c.sounds.size());
    }
}

// The first Chop uses Chop1, so hearing Chop0 after the scene change proves that the same player,
// with its alternation intact, is still the one in use.
TEST(Effects, AnEffectsPlayerALaterSceneCarriesOfItsOwnGivesWayToTheFirst) {
    TestGame game;
    startFirstLevel(game);
    AudioEffects* first = AudioEffects::Instance();
    first->Chop();
    platform::loadScene("core_effects_player");
    // Cleared after the load request but before the step, so the newcomer's removal must be
    // recorded during that one step.
    game.clearTrace();
    game.step();
    EXPECT_EQ(AudioEffects::Instance(), first);
    const auto destroyed = game.events("object.destroyed");
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0]["object"], "EffectsPlayer");
    // The first player carries on where it was in the alternation.
    AudioEffects::Instance()->Chop();
    // The trace still includes the step above, so this also shows that the scene change asked
    // nothing of the first player.
    EXPECT_EQ(audioOn(game, EFFECTS_PLAYER), playing(game, "Sounds/Chop0"));
    EXPECT_EQ(audioOn(game, "EffectsPlayer"), std::vector<json>{});
}

// The vibrations and system haptics recorded, each without its frame.
std::vector<json> touchFeedback(TestGame& game) {
    std::vector<json> found;
    // Each event is taken by value, so erasing its frame leaves the game's trace as it was.
    for (auto event : game.world().trace().events()) {
        const std::string name = event["event"].get<std::string>();
        if (name != "vibrate" && name != "vibrate.pattern" && name != "haptic") continue;
        event.erase("frame");
        found.push_back(std::move(event));
    }
    return found;
}

// A braced list of pairs that each start with a string becomes a JSON object, which is how this
// matches a recorded event once its frame is erased.
json pulse(long milliseconds) { return {{"event", "vibrate"}, {"milliseconds", milliseconds}}; }
// A 25 ms wait, then six 25 ms pulses with 25 ms pauses between: 300 ms, played once.
const json SUCCESS_PATTERN = {
    {"event", "vibrate.pattern"}, {"durations", {25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25}}, {"repeat", -1}};
json systemHaptic(const char* type) { return {{"event", "haptic"}, {"type", type}}; }

TEST(HapticCue, VibratesOnAndroidGivesTheSystemFeedbackOnIosAndNothingOnWindows) {
    constexpr const char* ANDROID = "Android OS 14 / API-34";
    constexpr const char* IOS = "iOS 17.2";
    constexpr const char* WINDOWS = "Windows 11  (10.0.22631) 64bit";
    struct Case {
        const char* system;
        bool vibrationsOff;
        AndroidVibration android;
        IosHaptic ios;
        std::vector<json> feedback;
    };
    // The rows with a null iOS haptic show that iOS then stays silent and does not fall back on
    // the Android pulse, while Android pulses regardless. The subsystem row names both Windows and
    // Android and has to vibrate as Android does.
    const Case cases[] = {
        {ANDROID, false, AndroidVibration::pulse(35), HapticFeedback::ImpactLight, {pulse(35)}},
        {ANDROID, false, AndroidVibration::success(), HapticFeedback::Success, {SUCCESS_PATTERN}},
        {ANDROID, false, AndroidVibration::pulse(10), std::nullopt, {pulse(10)}},
        {IOS, false, AndroidVibration::pulse(20), HapticFeedback::ImpactLight, {systemHaptic("ImpactLight")}},
        {IOS, false, AndroidVibration::success(), HapticFeedback::Success, {systemHaptic("Success")}},
        {IOS, false, AndroidVibration::pulse(55), HapticFeedback::Failure, {systemHaptic("Failure")}},
        {IOS, false, AndroidVibration::pulse(20), std::nullopt, {}},
        {"iPadOS 17.2", false, AndroidVibration::pulse(20), HapticFeedback::Success, {systemHaptic("Success")}},
        {WINDOWS, false, AndroidVibration::success(), HapticFeedback::Success, {}},
        {WINDOWS, false, AndroidVibration::pulse(35), HapticFeedback::ImpactLight, {}},
        {"Windows Subsystem for Android 2311",
         false,
         AndroidVibration::pulse(35),
         HapticFeedback::ImpactLight,
         {pulse(35)}},
        {ANDROID, true, AndroidVibration::success(), HapticFeedback::Success, {}},
        {ANDROID, true, AndroidVibration::pulse(55), HapticFeedback::Failure, {}},
        {IOS, true, AndroidVibration::pulse(20), HapticFeedback::Success, {}},
        {WINDOWS, true, AndroidVibration::pulse(20), HapticFeedback::Success, {}},
    };
    for (const Case& c : cases) {
        // Several rows share a system name, so the expected feedback is added to tell them apart
        // when one fails.
        SCOPED_TRACE(std::string(c.system) + (c.vibrationsOff ? ", vibrations off" : "") + ", expecting " +
                     json(c.feedback).dump());
        TestGameOptions options;
        // The operating system is an option given when the game is built, so each row needs a game
        // of its own.
        options.operatingSystem = c.system;
        TestGame game(options);
        startFirstLevel(game);
        Singleton::Instance()->disableVib = c.vibrationsOff;
        // Drops whatever starting the level recorded, leaving only the cue's own feedback to
        // compare.
        game.clearTrace();
        hapticCue(c.android, c.ios);
        EXPECT_EQ(touchFeedback(game), c.feedback);
    }
}

}  // namespace
