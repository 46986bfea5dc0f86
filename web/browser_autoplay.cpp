// The autoplayer inside the page (`?autoplay=1-7`): the same players as `chorechamp
// autoplay --in-window`, whose fingers become mouse events in SDL's queue, read by the
// GameWindow's pointer input as a person's are. The players' loop runs straight
// through; after each frame it waits for the browser's next animation frame
// (emscripten's asyncify unwinds and rewinds it), so the page draws and stays alive.
// Each level's line goes to the console as it ends, and the exit status to the page
// (Module.chorechampAutoplayDone).
#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/command_line.h"
#include "app/commands.h"
#include "app/game_scripts.h"
#include "core/analytics.h"
#include "core/save_format.h"
#include "core/singleton.h"
#include "engine/durable_file.h"
#include "web/browser_page.h"

namespace chorechamp::web {

namespace {

// JavaScript bodies: the C++ formatter would break them.
// clang-format off
EM_ASYNC_JS(void, nextAnimationFrame, (), {
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
});

EM_JS(void, autoplayDone, (int status, const char* why), {
    if (Module.chorechampAutoplayDone) Module.chorechampAutoplayDone(status, UTF8ToString(why));
});
// clang-format on

// The frame times of one level, for --benchmark: from one animation frame the game
// stepped in to the next (what a player sees: the browser's own drawing and the GPU
// process's work included, as the animation frames wait for them), and the game's own
// update and draw calls inside each.
struct LevelTimes {
    int level = 0;
    std::vector<double> between;
    std::vector<double> inside;
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size() - 1) + 0.5))];
}

class PageStage : public AutoplayStage {
public:
    PageStage(engine::WorldSettings settings, desktop::GameWindow::Options options) : settings_(std::move(settings)) {
        timed_ = options.finishEachFrame;
        registerGameScripts(scripts_);
        Analytics::startNewRun();
        options.paced = false;
        options.heard = hearFrame;
        const desktop::WorldMaker makeWorld = [this](int width, int height) {
            return makeWindowWorld(settings_, scripts_, width, height, "");
        };
        game_ = desktop::GameWindow::open(options, makeWorld, error_);
        shownGame = game_.get();
    }
    // Why the game's window did not open, or nothing when it did.
    const std::string& error() const { return error_; }
    engine::World& world() override { return game_->world(); }
    bool step(const engine::InputFrame& input) override {
        const bool held = !input.touches.empty() || input.primaryButtonHeld;
        game_->sendMouse(input.touches.empty() ? input.pointer : input.touches.front().position, held);
        for (;;) {
            nextAnimationFrame();
            const int level = Singleton::Instance() != nullptr ? Singleton::Instance()->currentLevel : 0;
            applyPageLayout();
            const double start = emscripten_get_now();
            auto frame = game_->frame();
            if (!frame) return false;
            if (!frame->stepped) continue;
            if (timed_) {
                if (times_.empty() || times_.back().level != level) times_.push_back({level, {}, {}});
                if (lastStart_ > 0) times_.back().between.push_back(start - lastStart_);
                times_.back().inside.push_back(emscripten_get_now() - start);
                lastStart_ = start;
            }
            return true;
        }
    }

    // One line per level asked for: the median and 99th percentile of its frames.
    std::string frameTimes(std::pair<int, int> levels) const {
        std::ostringstream out;
        out.precision(3);
        const auto& world = game_->world();
        for (const auto& level : times_) {
            if (level.level < levels.first || level.level > levels.second) continue;
            out << "frame times level " << level.level << " at " << world.resolution().width << "x"
                << world.resolution().height << ": frame to frame median " << percentile(level.between, 0.5)
                << " ms, p99 " << percentile(level.between, 0.99) << " ms; the game's own work median "
                << percentile(level.inside, 0.5) << " ms, p99 " << percentile(level.inside, 0.99) << " ms; "
                << level.inside.size() << " frames\n";
        }
        return out.str();
    }

private:
    bool timed_ = false;
    double lastStart_ = 0;
    std::string error_;
    std::vector<LevelTimes> times_;
    engine::WorldSettings settings_;
    platform::ScriptRegistry scripts_;
    std::unique_ptr<desktop::GameWindow> game_;
};

}  // namespace

std::pair<int, int> parseLevelRange(const std::string& text) {
    const auto dash = text.find('-');
    const long first = parseCount("--autoplay", text.substr(0, dash));
    const long last = dash == std::string::npos ? first : parseCount("--autoplay", text.substr(dash + 1));
    if (first < 1 || last < first || last > 100000) throw UsageError("autoplay takes A-B with 1 <= A <= B, e.g. 1-7");
    return {int(first), int(last)};
}

int autoplayInPage(const std::string& operatingSystem, desktop::GameWindow::Options options,
                   std::pair<int, int> levels) {
    // The page's own save is played on from where it is; a new player's starts at the
    // first level asked for.
    engine::WorldSettings settings = pageSettings(operatingSystem);
    const std::string saveFile = settings.dataDirectory + "/gamesave.save";
    std::error_code ec;
    if (!std::filesystem::exists(saveFile, ec)) {
        Save save = Singleton::newPlayerSave();
        save.currentLevel = levels.first;
        if (auto error = engine::writeFileDurably(saveFile, encodeSave(save)); !error.empty()) {
            reportFailure(error);
            return 1;
        }
    }
    AutoplayOptions autoplayOptions;
    autoplayOptions.firstLevel = levels.first;
    autoplayOptions.lastLevel = levels.second;
    // Kept: the page goes on showing (and telling) the game as the players left it.
    auto* stage = new PageStage(settings, options);
    if (!stage->error().empty()) {
        reportFailure("the game cannot start: " + stage->error());
        autoplayDone(1, stage->error().c_str());
        return 1;
    }
    const int status = autoplay(*stage, autoplayOptions, std::cout);
    if (options.finishEachFrame) std::cout << stage->frameTimes(levels) << std::flush;
    autoplayDone(status, "");
    return status;
}

}  // namespace chorechamp::web
