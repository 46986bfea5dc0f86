// A steering job played as a player plays it, for the delivery and mowing tests: a save
// preset so the game boots into a level (or a fixture scene opened after the boot),
// stand-in meshes, materials and the heart sprite in a content folder of their own so
// the tests see which resource the job asked for, and a finger (or the mouse) held on
// world points through their screen positions. Every frame is 1/60 s. The level game of the
// test support boots it and holds the pointer.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "tests/support/level_game.h"

namespace steering_testing {

using platform::Vector2;
using platform::Vector3;

struct JobGameOptions {
    std::string operatingSystem = "iOS 17.2";
    std::int32_t level = 1;
    // A fixture scene opened once the level has booted; empty: play the level itself.
    std::string scene;
    std::int32_t money = 0;
    bool disableVib = false;
    // Resources ("Meshes/van", "Materials/tires", "UI/mower3" ...) written as stand-ins.
    std::vector<std::string> standIns;
};

// What the recorded input files hold: one JSON line per frame with a finger down.
struct RecordedFrame {
    long frame;
    Vector2 point;
};

// The folder of stand-in resources a JobGame searches first, written before its game
// boots (a base, so that it is there before the level game is made).
class StandInFolder {
protected:
    explicit StandInFolder(const std::vector<std::string>& paths) { writeStandIns(paths); }
    testing_support::TemporaryDirectory standIns_;

private:
    void writeStandIns(const std::vector<std::string>& paths) {
        namespace fs = std::filesystem;
        const auto write = [&](const std::string& path, const std::string& extension, const std::string& text) {
            const fs::path file = fs::path(standIns_.path()) / "resources" / (path + extension);
            fs::create_directories(file.parent_path());
            std::ofstream(file) << text;
        };
        write("Sprites/EmojiHeart", ".png", "");
        // The pictures the HUD prefab names: every level loads it.
        for (const char* path :
             {"UI/MenuButton", "UI/ax0", "UI/car0", "UI/mower0", "UI/Settings", "UI/Repeat", "UI/Close", "UI/Coin",
              "UI/ProgressFrame", "UI/ProgressFill", "UI/Wrong", "UI/Reward", "UI/StrengthNeedle", "Sprites/EmojiLike"})
            write(path, ".png", "");
        write("Sounds/Delivered", ".wav", "");
        // The art the levels' scenery names (not the vehicles'): the levels load with it.
        for (const char* path :
             {"Meshes/Ground", "Meshes/Road", "Meshes/House", "Meshes/StopMarker", "Meshes/Tree", "Meshes/Bush",
              "Meshes/Grass", "Meshes/Flower", "Meshes/FencePost", "Meshes/FenceRail"})
            write(path, ".mesh.json", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "submeshes": [[0, 1, 2]]})");
        for (const char* path :
             {"Materials/Ground", "Materials/Grass", "Materials/Road", "Materials/RoadLine", "Materials/Wall",
              "Materials/Roof", "Materials/Wood", "Materials/Glass", "Materials/StopMarker", "Materials/Bark",
              "Materials/Leaves", "Materials/Flower", "Materials/FlowerCenter", "Materials/Metal", "Materials/tires"})
            write(path, ".material.json", R"({"color": [0.5, 0.5, 0.5]})");
        for (const auto& path : paths) {
            if (path.starts_with("Meshes/"))
                write(path, ".mesh.json",
                      R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "submeshes": [[0, 1, 2]]})");
            else if (path.starts_with("Materials/"))
                write(path, ".material.json", R"({"color": [0.5, 0.5, 0.5]})");
            else
                write(path, ".png", "");  // a sprite: the shop's icons
        }
    }
};

class JobGame : private StandInFolder, public testing_support::LevelGame {
public:
    explicit JobGame(JobGameOptions options) : StandInFolder(options.standIns), LevelGame(levelOptions(options)) {}

    // Where a world point is seen on the screen.
    static Vector2 screenPointOf(const Vector3& world) {
        const Vector3 p = platform::mainCamera()->worldToScreenPoint(world);
        return {p.x, p.y};
    }

    // One frame with a finger down at the point (or the mouse button held there).
    void hold(Vector2 point, bool mouse = false) {
        // Recorded in whole pixels, as a touch screen reports them, and played so too.
        if (recording_) point = {std::round(point.x), std::round(point.y)};
        if (recording_) recorded_.push_back({frame() + 1, point});
        LevelGame::hold(point, mouse ? Pointer::Mouse : Pointer::Finger);
        game().step();
    }
    // Frames with nothing held, the pointer left where it was.
    void release(long frames = 1) {
        lift();
        game().step(frames);
    }

    // The menu's tap to play: down (the job's first playing frame), then up.
    void play() {
        hold(game().centreOf("TapToPlayButton"));
        release();
    }

    // Holds the pointer on a world point until the vehicle stands still (arrived, or the
    // job paused it), then lets go and lets the last move land.
    void driveTo(const platform::Object& vehicle, const Vector3& target, bool mouse = false, long most = 1200) {
        const Vector2 point = screenPointOf(target);
        Vector3 last = vehicle.position();
        int still = 0;
        for (long i = 0; i < most && still < 3; ++i) {
            hold(point, mouse);
            const Vector3 now = vehicle.position();
            still = platform::distance(now, last) < 1e-5f ? still + 1 : 0;
            last = now;
        }
        release(2);
    }

    void startRecording() { recording_ = true; }
    // The frames recorded so far as input-file lines.
    std::string recordedLines() const {
        std::string text;
        for (const auto& r : recorded_)
            text += "{\"frame\": " + std::to_string(r.frame) +
                    ", \"touches\": [{\"id\": 0, \"x\": " + std::to_string(int(r.point.x)) +
                    ", \"y\": " + std::to_string(int(r.point.y)) + "}]}\n";
        return text;
    }

private:
    // Not the generated art: the stand-ins say which resource was asked for, whatever
    // the art holds.
    testing_support::LevelGameOptions levelOptions(const JobGameOptions& options) const {
        return {.operatingSystem = options.operatingSystem,
                .level = options.level,
                .money = options.money,
                .disableVib = options.disableVib,
                .contentRoots = {standIns_.path(), CHORECHAMP_FIXTURE_CONTENT_DIR, CHORECHAMP_SOURCE_CONTENT_DIR},
                .scene = options.scene};
    }

    bool recording_ = false;
    std::vector<RecordedFrame> recorded_;
};

// Holds a finger on a ground point through the moment play starts: two frames in the
// menu (paused), then the first frame unpaused, then the next. Whether the vehicle was
// sent anywhere by the end of each. A tap on the menu's button counts on its release,
// when no finger is down, so the flag is cleared here as the button does, with the
// finger already down.
struct StartFrames {
    bool sentWhilePaused = false;
    bool sentOnTheFirstPlayingFrame = false;
    bool sentOnTheNext = false;
};

inline StartFrames holdThroughTheStart(JobGame& game, const platform::Object& vehicle, const Vector3& ground) {
    const auto* body = vehicle.getComponent<platform::RigidBody>();
    const Vector2 point = JobGame::screenPointOf(ground);
    const Vector3 start = vehicle.position();
    const auto sent = [&] { return body->pendingMove().has_value() || !(vehicle.position() == start); };
    StartFrames seen;
    game.hold(point);
    game.hold(point);
    seen.sentWhilePaused = sent();
    game.manager().gamePaused = false;
    game.hold(point);
    seen.sentOnTheFirstPlayingFrame = sent();
    game.hold(point);
    seen.sentOnTheNext = sent();
    return seen;
}

// The distance the vehicle covers while a finger is held on `toward` for some frames.
inline float distanceCovered(JobGame& game, const platform::Object& vehicle, const Vector3& toward, int frames) {
    const Vector3 start = vehicle.position();
    const Vector2 point = JobGame::screenPointOf(toward);
    for (int i = 0; i < frames; ++i) game.hold(point);
    game.release(2);  // the last move lands with the next physics step
    return platform::distance(vehicle.position(), start);
}

// Drives a little toward `ground`, then holds the pointer where the camera's ray meets
// nothing (`beyond`, a point past the ground's edge): the vehicle must not move then.
inline void expectStillOverNothing(JobGame& game, const platform::Object& vehicle, const Vector3& ground,
                                   const Vector3& beyond) {
    const Vector2 nowhere = JobGame::screenPointOf(beyond);
    ASSERT_FALSE(platform::raycastFromCamera(nowhere)) << "the point must show nothing";
    ASSERT_GT(distanceCovered(game, vehicle, ground, 10), 0.0f) << "the vehicle drives over the ground";
    const Vector3 before = vehicle.position();
    const platform::Quaternion heading = vehicle.rotation();
    for (int i = 0; i < 10; ++i) game.hold(nowhere);
    game.release(2);
    EXPECT_EQ(vehicle.position(), before);
    EXPECT_EQ(vehicle.rotation(), heading);
}

// Puts a scene object where the vehicle is and lets physics find the overlap: a contact
// while the job is paused, when the vehicle itself cannot move.
inline void bringOnto(JobGame& game, platform::Object& thing, const platform::Object& vehicle) {
    thing.setPosition(vehicle.position());
    game.release(3);
}

// A game booted into a level and started from its menu's button.
inline std::unique_ptr<JobGame> playing(JobGameOptions options, std::int32_t level) {
    options.level = level;
    options.scene.clear();
    auto game = std::make_unique<JobGame>(options);
    EXPECT_EQ(platform::currentSceneName(), "Level" + std::to_string(level));
    game->play();
    return game;
}

// Plays a level along a route from the menu's tap on and writes what was held as a
// recorded input file; the level must end in `state` ("Finish", "GameOver").
inline void recordRoute(const JobGameOptions& options, std::int32_t level, const std::function<void(JobGame&)>& route,
                        const char* state, const std::string& file) {
    JobGameOptions at = options;
    at.level = level;
    at.scene.clear();
    JobGame game(at);
    game.startRecording();
    game.play();
    route(game);
    ASSERT_EQ(game.hud().flowState(), state);
    std::ofstream(file) << game.recordedLines();
}

// The events of one kind about one object (its trace path) or the objects below it.
inline std::vector<nlohmann::json> eventsAbout(testing_support::TestGame& game, std::string_view event,
                                               std::string_view path) {
    std::vector<nlohmann::json> found;
    for (const auto& e : game.events(event)) {
        const std::string object = e.value("object", "");
        if (object == path || object.starts_with(std::string(path) + "/")) found.push_back(e);
    }
    return found;
}

// The values the HUD's progress bar was given, in order.
inline std::vector<float> progressShown(testing_support::TestGame& game) {
    std::vector<float> shown;
    for (const auto& e : eventsAbout(game, "image.fill", "HUD/Progress/ProgressBar/Fill")) shown.push_back(e["amount"]);
    return shown;
}

// The mesh and the material of each slot an object is drawn with, by resource path.
inline std::string meshOf(const platform::Object& o) {
    const auto& mesh = o.getComponent<platform::MeshHolder>()->mesh();
    return mesh ? mesh->path() : "<none>";
}

inline std::vector<std::string> materialsOf(const platform::Object& o) {
    std::vector<std::string> paths;
    for (const auto& m : o.getComponent<platform::Renderer>()->materials()) paths.push_back(m ? m->path() : "<none>");
    return paths;
}

// What the player felt: each vibration as its milliseconds ("pattern" for the success
// pattern) and each iOS haptic by its type, in order.
struct Feedback {
    std::vector<std::string> vibrations;
    std::vector<std::string> haptics;
    bool operator==(const Feedback&) const = default;
};

inline Feedback feedback(testing_support::TestGame& game) {
    Feedback felt;
    for (const auto& e : game.world().trace().events()) {
        if (e["event"] == "vibrate")
            felt.vibrations.push_back(std::to_string(e["milliseconds"].get<long>()));
        else if (e["event"] == "vibrate.pattern")
            felt.vibrations.push_back("pattern");
        else if (e["event"] == "haptic")
            felt.haptics.push_back(e["type"].get<std::string>());
    }
    return felt;
}

inline std::ostream& operator<<(std::ostream& out, const Feedback& f) {
    out << "vibrations [";
    for (const auto& v : f.vibrations) out << v << " ";
    out << "] haptics [";
    for (const auto& h : f.haptics) out << h << " ";
    return out << "]";
}

// Runs the chorechamp command; its standard output and error together.
struct CommandResult {
    int exitCode = -1;
    std::string out;
};

inline CommandResult runChorechamp(const std::string& binary, const std::string& arguments) {
    const std::string command = binary + " " + arguments + " 2>&1";
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::vector<nlohmann::json> traceFile(const std::string& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A recorded input file played by the chorechamp command, from a save at `level`, on the
// phone the recordings were made on; what it traced and the save it left.
struct RecordedRun {
    CommandResult run;
    std::vector<nlohmann::json> trace;
    std::string save;  // as `chorechamp save show` prints it
};

inline RecordedRun playRecording(const std::string& binary, const std::string& file, std::int32_t level) {
    testing_support::TemporaryDirectory dir;
    RecordedRun result;
    long lastFrame = 0;
    for (const auto& line : traceFile(file)) lastFrame = std::max(lastFrame, line["frame"].get<long>());
    const std::string save = dir.path() + "/gamesave.save";
    result.run = runChorechamp(binary, "save set " + save + " currentLevel=" + std::to_string(level));
    if (result.run.exitCode != 0) return result;
    // Long enough for the finish's quarter second and the end screen's second.
    result.run = runChorechamp(binary, "run --headless --os \"iOS 17.2\" --screen 1080x1920 --frames " +
                                           std::to_string(lastFrame + 120) + " --data-dir " + dir.path() + " --input " +
                                           file + " --trace " + dir.path() + "/trace.jsonl");
    result.trace = traceFile(dir.path() + "/trace.jsonl");
    result.save = runChorechamp(binary, "save show " + save).out;
    return result;
}

// The texts the tap-to-play label was given, in order.
inline std::vector<std::string> tapToPlayTexts(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> texts;
    for (const auto& e : trace)
        if (e["event"] == "text.set" && e["object"].get<std::string>().ends_with("TapToPlayText"))
            texts.push_back(e["text"]);
    return texts;
}

}  // namespace steering_testing
