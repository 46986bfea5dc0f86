// What a player sees after a failed job: a ring with a cross on the thing that failed
// it — around the can on the wrong shelf and the bottle judged wrongly, and around a
// picture of the flower the mower cut and of the bad food an animal ate, which the
// jobs remove — and the customer's face turned sad; after a finish, delighted. Each
// recorded failing session is replayed in-process through the real input path.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/input_script.h"
#include "core/save_format.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "jobs/inspection/inspection.h"
#include "jobs/shelves/regal.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;

// The recorded sessions were played on this phone screen.
constexpr int SCREEN_W = 1080;
constexpr int SCREEN_H = 1920;
// Half the ring's outer width, as drawn on its square sprite (112 of 256 pixels).
constexpr float RING_OUTER = 112.0f / 256.0f;

class RecordedLevel {
public:
    RecordedLevel(int level, const std::string& input)
        : script_(chorechamp::InputScript::read(CHORECHAMP_FIXTURES "/input/" + input)) {
        chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
        save.currentLevel = level;
        game_ = std::make_unique<testing_support::TestGame>(testing_support::TestGameOptions{
            .operatingSystem = "iOS 17.2",
            .screenWidth = SCREEN_W,
            .screenHeight = SCREEN_H,
            .contentRoots = {CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR},
            .save = save,
        });
    }
    testing_support::TestGame& game() { return *game_; }
    // One recorded frame, as `run --input` plays it.
    void step() {
        script_.apply(game_->world(), game_->world().frame() + 1);
        game_->step();
    }
    std::string flow() const {
        const chorechamp::HUD* hud = chorechamp::HUD::Instance();
        return hud != nullptr ? hud->flowState() : "";
    }

private:
    chorechamp::InputScript script_;
    std::unique_ptr<testing_support::TestGame> game_;
};

void everyObject(const Object& o, const std::function<void(const Object&)>& visit) {
    if (!o.activeSelf()) return;
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) everyObject(o.child(i), visit);
}

std::vector<const Object*> shownObjects(testing_support::TestGame& game,
                                        const std::function<bool(const Object&)>& keep) {
    std::vector<const Object*> out;
    game.world().tree().forEachRoot([&](const Object& root) {
        everyObject(root, [&](const Object& o) {
            if (keep(o)) out.push_back(&o);
        });
    });
    return out;
}

platform::Vector2 onScreen(const platform::Vector3& world) {
    const platform::Vector3 p = platform::mainCamera()->worldToScreenPoint(world);
    return {p.x, p.y};
}

float apart(platform::Vector2 a, platform::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Where the ring is seen and how far its outer edge reaches, in screen pixels.
struct RingSeen {
    platform::Vector2 centre;
    float radius;
};

RingSeen ringOnScreen(const Object& ring) {
    const platform::Vector3 middle = ring.position();
    const float half = ring.lossyScale().x * RING_OUTER;
    const platform::Vector3 right = platform::mainCamera()->object().rotation().rotate({1.0f, 0.0f, 0.0f});
    return {onScreen(middle), apart(onScreen(middle), onScreen(middle + right * half))};
}

const Object* ringOf(const char* rig) { return platform::findObject(std::string(rig) + "/FailureMark/Ring"); }

std::string headSprite() {
    const Object* head = platform::findObject("Job/Head");
    const auto* image = head != nullptr ? head->getComponent<platform::Image>() : nullptr;
    return image != nullptr && image->sprite() ? image->sprite()->path() : "<none>";
}

// Jobs that leave the culprit in place: the ring goes around it, nearer to it than to
// any of its kind, from the frame the job fails.
struct StayingCulprit {
    int level;
    const char* input;
    const char* rig;
    // The thing the job is judging in the frame to come, and all things of its kind.
    std::function<const Object*()> judged;
    std::function<std::vector<const Object*>(testing_support::TestGame&)> kind;
    const char* sadHead;
};

TEST(FailureMark, TheRingGoesAroundTheCanOrBottleThatFailedTheJob) {
    const StayingCulprit cases[] = {
        {6, "shelves_level6_wrong.jsonl", "Regal",
         [] {
             auto* regal = platform::findObject("Regal")->getComponent<chorechamp::Regal>();
             return regal->activatedCan >= 0 ? regal->cans[std::size_t(regal->activatedCan)].get() : nullptr;
         },
         [](testing_support::TestGame&) {
             std::vector<const Object*> out;
             for (const auto& can : platform::findObject("Regal")->getComponent<chorechamp::Regal>()->cans)
                 out.push_back(can.get());
             return out;
         },
         "UI/head1Sad"},
        {4, "inspection_level4_wrong.jsonl", "Inspection",
         [] {
             const auto* job = chorechamp::Inspection::Instance();
             return static_cast<const Object*>(job->bottles[std::size_t(job->currentBottle)].get());
         },
         [](testing_support::TestGame&) {
             std::vector<const Object*> out;
             for (const auto& bottle : chorechamp::Inspection::Instance()->bottles) out.push_back(bottle.get());
             return out;
         },
         "UI/head5Sad"},
    };
    for (const StayingCulprit& c : cases) {
        SCOPED_TRACE(c.input);
        RecordedLevel level(c.level, c.input);
        const Object* culprit = nullptr;
        for (int frame = 0; frame < 1200 && level.flow() != "GameOver"; ++frame) {
            if (level.flow() == "IG") culprit = c.judged();
            ASSERT_EQ(ringOf(c.rig), nullptr) << "no mark while the job is going well";
            level.step();
        }
        ASSERT_EQ(level.flow(), "GameOver");
        ASSERT_NE(culprit, nullptr);
        const Object* ring = ringOf(c.rig);
        ASSERT_NE(ring, nullptr) << "the mark is shown in the frame the job fails";
        level.game().step(90);  // the ring has popped in; the end screen is up
        const RingSeen seen = ringOnScreen(*ring);
        EXPECT_LT(apart(seen.centre, onScreen(culprit->position())), seen.radius) << "the culprit is inside the ring";
        for (const Object* other : c.kind(level.game())) {
            if (other == culprit || other == nullptr) continue;
            EXPECT_GT(apart(seen.centre, onScreen(other->position())),
                      apart(seen.centre, onScreen(culprit->position())))
                << other->name() << " looks nearer the ring than the culprit";
        }
        EXPECT_EQ(headSprite(), c.sadHead);
    }
}

// Jobs that remove the culprit: the ring holds its picture, its very mesh or sprite,
// in the frame the culprit goes.
struct RemovedCulprit {
    int level;
    const char* input;
    const char* rig;
    std::function<bool(const Object&)> candidate;  // what could fail the job
    const char* sadHead;
};

std::string looksOf(const Object& o) {
    for (auto* holder : o.getComponentsInChildren<platform::MeshHolder>())
        if (holder->mesh()) return holder->mesh()->path();
    if (auto* sprite = o.getComponentInChildren<platform::SpriteRenderer>(); sprite != nullptr && sprite->sprite())
        return sprite->sprite()->path();
    return "<nothing>";
}

TEST(FailureMark, TheRingHoldsAPictureOfTheFlowerCutOrTheBadFoodEaten) {
    const RemovedCulprit cases[] = {
        {7, "mowing_level7_flower.jsonl", "Mower",
         [](const Object& o) { return o.name().find("flower") != std::string::npos; }, "UI/head7Sad"},
        {3, "feeding_level3_bad.jsonl", "Animals",
         [](const Object& o) {
             auto* sprite = o.getComponent<platform::SpriteRenderer>();
             return sprite != nullptr && sprite->sprite() && sprite->sprite()->path().find("Bad") != std::string::npos;
         },
         "UI/head3Sad"},
    };
    for (const RemovedCulprit& c : cases) {
        SCOPED_TRACE(c.input);
        RecordedLevel level(c.level, c.input);
        std::map<const Object*, std::string> before;
        for (int frame = 0; frame < 1200 && level.flow() != "GameOver"; ++frame) {
            before.clear();
            for (const Object* o : shownObjects(level.game(), c.candidate)) before[o] = looksOf(*o);
            level.step();
        }
        ASSERT_EQ(level.flow(), "GameOver");
        // The culprit is the candidate that went in the failing frame.
        const auto now = shownObjects(level.game(), c.candidate);
        std::vector<std::string> gone;
        for (const auto& [o, looks] : before)
            if (std::find(now.begin(), now.end(), o) == now.end()) gone.push_back(looks);
        ASSERT_EQ(gone.size(), 1u);
        const Object* picture = platform::findObject(std::string(c.rig) + "/FailureMark/Culprit");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(looksOf(*picture), gone.front());
        EXPECT_EQ(picture->getComponent<platform::Collider>(), nullptr) << "the picture is nothing to run into";
        level.game().step(90);
        const Object* ring = ringOf(c.rig);
        ASSERT_NE(ring, nullptr);
        const RingSeen seen = ringOnScreen(*ring);
        EXPECT_LT(apart(seen.centre, onScreen(picture->position())), seen.radius * 0.7f)
            << "the picture is inside the ring";
        EXPECT_EQ(headSprite(), c.sadHead);
    }
}

TEST(CustomerFace, ShowsDelightAtAFinishAndSadnessWhenAFailureFollows) {
    RecordedLevel level(1, "chop_level1.jsonl");
    for (int frame = 0; frame < 1200 && level.flow() != "Finish"; ++frame) {
        if (level.flow() == "IG") {
            EXPECT_EQ(headSprite(), "UI/head2") << "the plain face while the job goes on";
        }
        level.step();
    }
    ASSERT_EQ(level.flow(), "Finish");
    EXPECT_EQ(headSprite(), "UI/head2Happy");
    // A failure reported after the finish is not refused, and the face follows it.
    chorechamp::HUD::Instance()->GameOver();
    EXPECT_EQ(headSprite(), "UI/head2Sad");
}

}  // namespace
