// Every level on every screen shape shows what its job needs a player to see or touch
// whole on the screen and clear of the HUD: the pipes and the food, the bottle being
// judged and the two buttons, the cans and the shelf labels, the fence boards, the stops, the grass
// and the flowers, the log, the axe and the strength bar. "On the screen": at least 90%
// of a piece's picture (a piece drawn running in from the edge, as the gate pipe of
// level 24, or a pipe's picture reaching the 9:16 edge by a pixel, is seen and touched
// whole enough). "Clear": under none of the HUD's buttons (those of the menu and the one
// shown while playing; the play button takes a tap anywhere and is left out), nor under
// the customer's head, speech bubble or the progress bar. It is checked as the level
// opens, in its menu, and again just after the tap to play. The big words — "TAP TO
// PLAY" in the menu, "TRY AGAIN" and "NEXT JOB" on the end screens — cover none of it
// either (each shape shows one end screen per system: failed on Android, finished on
// iOS). For inspection the arrow over the judged bottle counts among what must be seen.
// The scene's art fills the screen: its ground, lawn, counter or floor reaches the
// bottom edge and the two side edges near it (no band of sky below the ground, no
// island), and a pipe or a bottle is either whole in view or wholly out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/singleton.h"
#include "engine/physics3d/render_data.h"
#include "hud/hud.h"
#include "jobs/inspection/inspection.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/physics2d.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tests/shapes/screen_shapes.h"
#include "tests/support/screen_box.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;
using platform::Vector2;
using platform::Vector3;
using shapes_testing::PHONE_SYSTEMS;
using shapes_testing::SCREEN_SHAPES;

using Box = testing_support::ScreenBox;

constexpr float SHOWN_SHARE = 0.9f;
// Whole enough: a pipe's picture reaching the 9:16 edge by a pixel.
constexpr float WHOLE_SHARE = 0.98f;

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << int(b.left) << ".." << int(b.right) << " x " << int(b.bottom) << ".." << int(b.top) << "]";
}

Vector3 worldPoint(const Object& object, const Vector3& local) {
    const Vector3 scale = object.lossyScale();
    return object.position() + object.rotation().rotate({local.x * scale.x, local.y * scale.y, local.z * scale.z});
}

// Where the main camera shows these points of an object; a point behind the camera
// makes the picture reach off the screen.
Box pictureOf(const Object& object, const std::vector<Vector3>& localPoints) {
    Box box;
    const platform::Camera* camera = platform::mainCamera();
    for (const Vector3& local : localPoints) {
        const Vector3 p = camera->worldToScreenPoint(worldPoint(object, local));
        if (p.z <= 0.0f)
            return {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        box.add(Vector2{p.x, p.y});
    }
    return box;
}

std::vector<Vector3> boxCorners(const Vector3& centre, const Vector3& size) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({centre.x + size.x * ((i & 1) ? 0.5f : -0.5f), centre.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                           centre.z + size.z * ((i & 4) ? 0.5f : -0.5f)});
    return corners;
}

// What the object and its active descendants draw: meshes and flat pictures; an object
// that draws nothing is seen by its collider (a stop's box on the road).
Box screenBoxOf(const Object& object) {
    Box box;
    for (const auto* holder : object.getComponentsInChildren<platform::MeshHolder>()) {
        const auto* renderer = holder->object().getComponent<platform::Renderer>();
        if (!holder->object().activeInHierarchy() || renderer == nullptr || !renderer->enabled() || !holder->mesh())
            continue;
        box.addBox(pictureOf(holder->object(), engine::readMeshData(*holder->mesh()).vertices));
    }
    for (const auto* sprite : object.getComponentsInChildren<platform::SpriteRenderer>()) {
        if (!sprite->object().activeInHierarchy() || !sprite->enabled() || !sprite->sprite()) continue;
        box.addBox(pictureOf(sprite->object(), boxCorners({0, 0, 0}, {1, 1, 0})));
    }
    if (!box.empty()) return box;
    if (const auto* collider = object.getComponent<platform::BoxCollider>())
        box.addBox(pictureOf(object, boxCorners(collider->center(), collider->size())));
    else if (const auto* flat = object.getComponent<platform::BoxCollider2D>())
        box.addBox(pictureOf(object,
                             boxCorners({flat->offset().x, flat->offset().y, 0}, {flat->size().x, flat->size().y, 0})));
    return box;
}

Box interfaceBoxOf(const Object& object) {
    Box box;
    if (const auto* rect = object.getComponent<platform::RectTransform>()) {
        const auto r = rect->screenRect();
        box.add(Vector2{r.left, r.bottom});
        box.add(Vector2{r.left + r.width, r.bottom + r.height});
    }
    return box;
}

struct Piece {
    std::string name;
    Box box;
};

bool hasWord(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

void collect(const Object& object, int mode, std::vector<Piece>& found) {
    if (!object.activeSelf() || object.getComponent<platform::Canvas>() != nullptr) return;
    const std::string& n = object.name();
    const Object* parent = object.parent();
    const std::string parentName = parent != nullptr ? parent->name() : "";
    bool wanted = false;
    switch (mode) {
        case 1: wanted = n == "Log" || n == "ax"; break;
        case 2: wanted = n.starts_with("Stop"); break;
        case 3: wanted = parentName == "Pipes" || parentName == "Food"; break;
        case 4: wanted = n == "buttonOK" || n == "buttonBad"; break;
        case 5: wanted = hasWord(n, "Plane"); break;
        case 6: wanted = n.starts_with("can") || n.starts_with("Label"); break;
        case 7: wanted = hasWord(n, "Grass") || hasWord(n, "flower"); break;
        default: break;
    }
    if (wanted) {
        found.push_back({n, screenBoxOf(object)});
        return;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(object.child(i), mode, found);
}

// The bottle standing between the two buttons, the one being judged.
void addBottleUnderInspection(std::vector<Piece>& found) {
    const auto* job = chorechamp::Inspection::Instance();
    const Object* ok = platform::findObject("buttonOK");
    const Object* bad = platform::findObject("buttonBad");
    ASSERT_TRUE(job != nullptr && ok != nullptr && bad != nullptr);
    const float from = std::min(ok->position().x, bad->position().x);
    const float to = std::max(ok->position().x, bad->position().x);
    std::size_t bottles = 0;
    for (const auto& handle : job->bottles) {
        const Object* bottle = handle.get();
        if (bottle == nullptr || !bottle->activeInHierarchy()) continue;
        if (bottle->position().x <= from || bottle->position().x >= to) continue;
        found.push_back({bottle->name(), screenBoxOf(*bottle)});
        ++bottles;
    }
    EXPECT_EQ(bottles, 1u) << "one bottle stands at the inspection place";
}

// What the job needs the player to see or touch, as the screen shows it now.
std::vector<Piece> neededPieces(engine::World& world, int mode, bool playing) {
    std::vector<Piece> found;
    world.tree().forEachRoot([&](const Object& root) { collect(root, mode, found); });
    if (mode == 4) {
        addBottleUnderInspection(found);
        if (const Object* arrow = platform::findObject("JudgedMark/Arrow"))
            found.push_back({"the arrow over the judged bottle", screenBoxOf(*arrow)});
    }
    if (mode == 1 && playing) {
        const Object* bar = chorechamp::HUD::Instance()->strengthBar.get();
        EXPECT_TRUE(bar != nullptr && bar->activeInHierarchy()) << "the strength bar shows while chopping";
        if (bar != nullptr) found.push_back({"StrengthBar", interfaceBoxOf(*bar)});
    }
    return found;
}

// The HUD's buttons on the screen now, the customer's head and speech bubble, and the
// progress bar.
std::vector<Piece> hudObstacles() {
    std::vector<Piece> found;
    const Object& hud = chorechamp::HUD::Instance()->object();
    for (const auto* button : hud.getComponentsInChildren<platform::Button>()) {
        const Object& o = button->object();
        if (!o.activeInHierarchy() || o.name() == "TapToPlayButton") continue;
        found.push_back({o.name(), interfaceBoxOf(o)});
    }
    for (const char* picture : {"Job/Head", "Job/Bubble"})
        if (const Object* o = platform::findObject(picture); o != nullptr && o->activeInHierarchy())
            found.push_back({picture, interfaceBoxOf(*o)});
    if (const Object* progress = platform::findObject("Progress"); progress != nullptr && progress->activeInHierarchy())
        found.push_back({"Progress", interfaceBoxOf(*progress)});
    return found;
}

// The big label, while it shows.
std::vector<Piece> bigLabel() {
    std::vector<Piece> found;
    if (const Object* label = platform::findObject("TapToPlayText"); label != nullptr && label->activeInHierarchy())
        found.push_back({"the big label \"" + label->getComponent<platform::Text>()->text() + "\"", interfaceBoxOf(*label)});
    return found;
}

std::vector<Piece> with(std::vector<Piece> pieces, const std::vector<Piece>& more) {
    pieces.insert(pieces.end(), more.begin(), more.end());
    return pieces;
}

// Each problem on one line: what is off the screen, or under which HUD element.
std::string problems(const std::vector<Piece>& needed, const std::vector<Piece>& hud, int width, int height) {
    std::ostringstream out;
    for (const Piece& p : needed) {
        if (p.box.empty()) {
            out << "  " << p.name << " draws nothing\n";
            continue;
        }
        if (p.box.clippedTo(float(width), float(height)).area() < SHOWN_SHARE * p.box.area())
            out << "  " << p.name << " " << p.box << " lies off the " << width << "x" << height << " screen\n";
        for (const Piece& h : hud) {
            if (p.box.overlaps(h.box))
                out << "  " << p.name << " " << p.box << " lies under " << h.name << " " << h.box << "\n";
        }
    }
    return out.str();
}

// The set's pictures one by one (each mesh or sprite of the ground and below it).
std::vector<Box> setPictures() {
    std::vector<Box> boxes;
    const auto add = [&](const Object& set) {
        for (const auto* holder : set.getComponentsInChildren<platform::MeshHolder>())
            if (holder->object().activeInHierarchy() && holder->mesh())
                boxes.push_back(pictureOf(holder->object(), engine::readMeshData(*holder->mesh()).vertices));
        for (const auto* sprite : set.getComponentsInChildren<platform::SpriteRenderer>())
            if (sprite->object().activeInHierarchy() && sprite->sprite())
                boxes.push_back(pictureOf(sprite->object(), boxCorners({0, 0, 0}, {1, 1, 0})));
    };
    for (const char* name : {"Ground", "Lawn", "Counter", "Counter1", "Conveyor/Floor"})
        if (const Object* set = platform::findObject(name)) add(*set);
    return boxes;
}

// The screen points the set must cover: the bottom corners and middle, and the side
// edges a little above the bottom.
std::string uncoveredEdges(int width, int height) {
    const std::vector<Box> set = setPictures();
    if (set.empty()) return "  no ground, lawn, counter or floor\n";
    std::ostringstream out;
    const float w = float(width), h = float(height);
    for (const Vector2 p : {Vector2{0.5f, 0.5f}, Vector2{w / 2, 0.5f}, Vector2{w - 0.5f, 0.5f},
                            Vector2{0.5f, 0.04f * h}, Vector2{w - 0.5f, 0.04f * h}})
        if (std::none_of(set.begin(), set.end(), [&](const Box& b) { return b.contains(p); }))
            out << "  the sky shows at (" << int(p.x) << ", " << int(p.y) << ")\n";
    return out.str();
}

// Pipes and bottles seen in part only.
std::string halfInView(engine::World& world, int width, int height) {
    std::vector<Piece> found;
    world.tree().forEachRoot([&](const Object& root) { collect(root, 3, found); });
    if (const auto* job = chorechamp::Inspection::Instance())
        for (const auto& handle : job->bottles)
            if (const Object* bottle = handle.get(); bottle != nullptr && bottle->activeInHierarchy())
                found.push_back({bottle->name(), screenBoxOf(*bottle)});
    std::ostringstream out;
    for (const Piece& p : found) {
        const bool pipeOrBottle = p.name.starts_with("Pipe") || p.name.find("Bottle") != std::string::npos;
        if (p.box.empty() || !pipeOrBottle) continue;
        const float shown = p.box.clippedTo(float(width), float(height)).area() / p.box.area();
        if (shown > 0.0f && shown < WHOLE_SHARE) out << "  " << p.name << " " << p.box << " is " << int(100 * shown) << "% in view\n";
    }
    return out.str();
}

class EveryShape : public testing::TestWithParam<int> {};

TEST_P(EveryShape, ShowsWhatTheJobNeedsOnTheScreenAndClearOfTheHud) {
    const int level = GetParam();
    const int mode = chorechamp::Singleton::gameModeOf(chorechamp::Singleton::sceneNumberOf(level));
    for (const char* system : PHONE_SYSTEMS) {
        for (const auto& shape : SCREEN_SHAPES) {
            SCOPED_TRACE(std::string(system) + " " + shapes_testing::sizeText(shape));
            chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
            save.currentLevel = level;
            testing_support::TestGame game{
                {.operatingSystem = system, .screenWidth = shape.width, .screenHeight = shape.height, .save = save}};
            game.step(3);
            ASSERT_EQ(game.world().sceneName(), "Level" + std::to_string(level));
            ASSERT_NE(chorechamp::HUD::Instance(), nullptr);
            ASSERT_NE(platform::mainCamera(), nullptr);
            const int width = platform::screenWidth();
            const int height = platform::screenHeight();

            const auto inMenu = neededPieces(game.world(), mode, false);
            EXPECT_FALSE(inMenu.empty()) << "the check found nothing of the job";
            EXPECT_EQ(bigLabel().size(), 1u) << "the menu shows TAP TO PLAY";
            EXPECT_EQ(problems(inMenu, with(hudObstacles(), bigLabel()), width, height), "") << "in the menu";
            EXPECT_EQ(uncoveredEdges(width, height), "") << "the ground reaches the edges";
            EXPECT_EQ(halfInView(game.world(), width, height), "") << "in the menu";

            game.tapOn("TapToPlayButton");
            game.step(2);
            ASSERT_EQ(chorechamp::HUD::Instance()->flowState(), "IG");
            EXPECT_EQ(problems(neededPieces(game.world(), mode, true), hudObstacles(), width, height), "")
                << "while playing";

            // The end screen shows a second after the job ends.
            const bool fails = std::string(system).starts_with("Android");
            const auto atTheEnd = neededPieces(game.world(), mode, false);
            if (fails)
                chorechamp::HUD::Instance()->GameOver();
            else
                chorechamp::HUD::Instance()->LevelFinished();
            game.step(75);
            ASSERT_EQ(bigLabel().size(), 1u) << "the end screen shows its words";
            EXPECT_EQ(problems(atTheEnd, bigLabel(), width, height), "") << (fails ? "TRY AGAIN" : "NEXT JOB");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryShape, testing::Range(1, 29),
                         [](const auto& row) { return "Level" + std::to_string(row.param); });

}  // namespace
