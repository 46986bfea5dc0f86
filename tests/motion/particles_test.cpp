// Particle systems as the jobs use them: a play throws its burst and its rate from the
// object, particles fall and die after their lifetime, looping goes on until stopped,
// and a copy spawned from a prefab plays.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "platform/object.h"
#include "platform/particles.h"
#include "platform/resources.h"
#include "tests/motion/component_refusal.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;
using platform::ParticleSystem;
using testing_support::TestGame;

// One frame of game time; runFor divides by it, so it has to match the time that one game step
// covers.
constexpr float FRAME = 1.0f / 60.0f;

// Each test gets a fresh game with the same scene. The member game is built before the constructor
// body runs, so the body can already take the first step, which loads the scene and its objects
// before a test looks them up.
class ParticlesTest : public ::testing::Test {
protected:
    ParticlesTest() { game.step(); }
    // Dereferences both lookups unchecked, so the name must belong to an object in the loaded
    // scene that carries a ParticleSystem.
    ParticleSystem& system(const char* name) { return *platform::findObject(name)->getComponent<ParticleSystem>(); }
    // Rounds to whole frames, because the float quotient can fall just under the whole number and
    // a plain cast would then lose a frame: 0.25 s gives 15 steps, 0.1 s gives 6.
    void runFor(float seconds) { game.step(long(std::lround(seconds / FRAME))); }

    TestGame game{{.firstScene = "motion_particles"}};
};

TEST_F(ParticlesTest, APlayThrowsTheBurstFromTheObject) {
    ParticleSystem& burst = system("Burst");
    EXPECT_FALSE(burst.isPlaying());
    burst.play();
    EXPECT_TRUE(burst.isPlaying());
    // The burst comes out in the step after play() and has not yet moved or fallen, which is why
    // the positions below match the object exactly and the speed is still 2.
    game.step();
    ASSERT_EQ(burst.aliveParticles(), 12u);
    for (const auto& p : burst.particles()) {
        EXPECT_EQ(p.position, (platform::Vector3{1, 2, 0}));
        EXPECT_NEAR(p.velocity.length(), 2.0f, 1e-4f);
        EXPECT_GE(p.velocity.y, 0.0f);
    }
    const auto plays = game.events("particles.play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["object"], "Burst");
}

TEST_F(ParticlesTest, ParticlesFallWithGravityAndDieAfterTheirLifetime) {
    ParticleSystem& burst = system("Burst");
    burst.play();
    game.step();
    // Copied out, so that the launch velocities remain for comparison once later steps have
    // changed the live particles.
    const std::vector<platform::Particle> thrown(burst.particles().begin(), burst.particles().end());
    runFor(0.25f);
    ASSERT_EQ(burst.aliveParticles(), thrown.size());
    for (std::size_t i = 0; i < thrown.size(); ++i) {
        const auto& p = burst.particles()[i];
        // Gravity of 4 over 15 frames takes 4 * 0.25 = 1.0 off the upward speed. Pairing by index
        // relies on the order staying put while none has died.
        EXPECT_NEAR(p.velocity.y, thrown[i].velocity.y - 4.0f * 0.25f, 1e-4f);
        EXPECT_EQ(p.velocity.x, thrown[i].velocity.x);
        EXPECT_NEAR(p.age, 0.25f, 1e-5f);
    }
    runFor(0.2f);
    EXPECT_EQ(burst.aliveParticles(), 12u) << "0.45 s old, lifetime 0.5 s";
    // 15 + 12 + 6 frames make 0.55 s, past the 0.5 s lifetime. The system then ends by itself,
    // without a call to stop().
    runFor(0.1f);
    EXPECT_EQ(burst.aliveParticles(), 0u);
    EXPECT_FALSE(burst.isPlaying());
}

TEST_F(ParticlesTest, TheRateEmitsOverTheDurationOnly) {
    // 30 per second for 0.51 s: 15 particles, all still alive after 1 s.
    ParticleSystem& stream = system("Stream");
    stream.play();
    game.step();
    EXPECT_EQ(stream.aliveParticles(), 0u) << "no burst";
    runFor(0.25f);
    // 30 * 0.25 = 7.5, so either 7 or 8 whole particles pass.
    EXPECT_NEAR(double(stream.aliveParticles()), 7.5, 0.5);
    runFor(0.75f);
    EXPECT_EQ(stream.aliveParticles(), 15u);
    EXPECT_TRUE(stream.isPlaying()) << "its particles are still out";
}

TEST_F(ParticlesTest, ALoopingSystemGoesOnUntilStoppedAndThenDiesOut) {
    // A burst of 3 every 0.25 s, each living 0.1 s.
    ParticleSystem& fountain = system("Fountain");
    fountain.play();
    game.step();
    runFor(1.0f);
    EXPECT_TRUE(fountain.isPlaying());
    // Bursts fall at 0, 0.25, 0.5, 0.75 and 1.0 s. The one from 0.75 s is long dead by now, so
    // only the newest three count.
    EXPECT_EQ(fountain.aliveParticles(), 3u) << "the burst at 1.0 s";
    fountain.stop();
    EXPECT_FALSE(fountain.isPlaying());
    // Ends at 1.5 s, when another burst would be due: a system that was still looping would show 3
    // particles here, not 0.
    runFor(0.5f);
    EXPECT_EQ(fountain.aliveParticles(), 0u);
    EXPECT_EQ(game.count("particles.stop"), 1u);
}

TEST_F(ParticlesTest, ACopyWithTheSameSeedThrowsTheSameParticles) {
    ParticleSystem& burst = system("Burst");
    Object& copy = platform::copyObject(burst.object(), nullptr);
    // Both play in the same frame, so their particles have equal ages and the positions can be
    // compared exactly.
    burst.play();
    copy.getComponent<ParticleSystem>()->play();
    runFor(0.2f);
    const auto a = burst.particles();
    const auto b = copy.getComponent<ParticleSystem>()->particles();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
}

TEST_F(ParticlesTest, PiecesTakeShapesSizesColoursAndTurnsOfTheirOwnUnderTheCap) {
    // "Pieces" is "Burst" with looks and a cap of 8.
    ParticleSystem& burst = system("Burst");
    ParticleSystem& pieces = system("Pieces");
    burst.play();
    pieces.play();
    game.step();
    ASSERT_EQ(pieces.aliveParticles(), 8u) << "no more than the cap";
    std::set<platform::ParticleShape> shapes;
    std::set<int> colours;
    // Both start outside the allowed 0.1 to 0.2, so the first particle replaces each of them.
    float smallest = 1.0f, largest = 0.0f;
    for (std::size_t i = 0; i < pieces.aliveParticles(); ++i) {
        const auto& p = pieces.particles()[i];
        // The looks come from a generator of their own: the flight is Burst's.
        EXPECT_EQ(p.velocity, burst.particles()[i].velocity);
        shapes.insert(p.shape);
        colours.insert(p.colour);
        smallest = std::min(smallest, p.size);
        largest = std::max(largest, p.size);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.2f);
        EXPECT_LE(std::abs(p.spin), 2.0f);
    }
    EXPECT_GE(shapes.size(), 3u);
    EXPECT_EQ(colours, (std::set<int>{0, 1}));
    // The sizes may span 0.1 at most; asking for more than 0.03 shows that they really differ.
    EXPECT_GT(largest - smallest, 0.03f);
    for (const auto& p : burst.particles()) {
        EXPECT_EQ(p.shape, platform::ParticleShape::Square) << "a system with no looks is as it was";
        EXPECT_EQ(p.size, burst.settings.size);
        EXPECT_EQ(p.spin, 0.0f);
    }
}

TEST_F(ParticlesTest, ASpawnedCopyOfAPrefabPlays) {
    struct Case {
        const char* prefab;
        bool played;  // by the caller, or by itself on start
    };
    for (const Case& c : {Case{"Prefabs/motion_Sparkle", true}, Case{"Prefabs/motion_SparkleOnStart", false}}) {
        auto prefab = platform::load<platform::Prefab>(c.prefab);
        ASSERT_TRUE(prefab) << c.prefab;
        Object* spawned = platform::spawn(*prefab);
        ASSERT_NE(spawned, nullptr);
        // Moved before its first step, so that a system starting by itself also throws from the
        // new place. The height stays the prefab's own.
        spawned->setPosition({3.0f, spawned->position().y, -1.0f});
        auto* effect = spawned->getComponent<ParticleSystem>();
        if (c.played) effect->play();
        // Wipes the event of the explicit play() above, and those of the previous case, which ran
        // in the same game. What is counted below can only come from the coming step.
        game.clearTrace();
        game.step();
        ASSERT_EQ(effect->aliveParticles(), 5u) << c.prefab;
        EXPECT_EQ(effect->particles()[0].position, (platform::Vector3{3.0f, 0.5f, -1.0f}));
        EXPECT_EQ(game.count("particles.play"), c.played ? 0u : 1u) << "a start of its own is traced in its first step";
    }
}

TEST(ParticleContent, BrokenLooksAreRefusedWithTheirPlace) {
    // Each row pairs broken settings with the word that the refusal must contain.
    const char* const cases[][2] = {
        {R"({"type": "ParticleSystem", "shapes": ["star"]})", "shapes"},
        {R"({"type": "ParticleSystem", "shapes": []})", "shapes"},
        {R"({"type": "ParticleSystem", "colors": [[1, 0]]})", "colors"},
        {R"({"type": "ParticleSystem", "sizeSpread": 1.5})", "sizeSpread"},
        {R"({"type": "ParticleSystem", "spin": -1})", "spin"},
    };
    TestGame game;
    for (const auto& [component, place] : cases) {
        // Settings that are accepted give an empty string, in which the word is not found, so a
        // missing refusal fails here too.
        const std::string why = motion_test::refusal(game.world(), component);
        EXPECT_NE(why.find(place), std::string::npos) << component << " gave: \"" << why << "\"";
    }
    // The counterpart: valid looks pass, so the refusals above are not simply given to every
    // ParticleSystem.
    EXPECT_EQ(motion_test::refusal(game.world(), R"({"type": "ParticleSystem", "shapes": ["disc"], "spin": 1})"), "");
}

}  // namespace
