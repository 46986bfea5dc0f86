// The fence-painting player: keeps a finger on the screen and draws it over the boards
// of the fence's side that faces the camera, one unpainted board after the other,
// resting on each until it shows the paint. When the fence turns it lifts the finger,
// waits for the turn and for the tool's second of rest, and then paints the side that
// has come round. It reads the boards as a player sees them: where they stand, which
// side faces it, and whether they still wear the colour they started with.
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "jobs/job_player.h"
#include "jobs/painting/paint.h"
#include "platform/camera.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/rendering.h"

namespace chorechamp {

namespace {

// How far the finger moves in a frame, in pixels: slow enough that the tool meets every
// board on its way in some physics step.
constexpr float FINGER_STEP = 40.0f;
// After the fence starts to turn, the tool rests for a second; a few frames more so the
// first board after the rest is taken for sure.
constexpr int REST_FRAMES = 60 + 6;
// A board that does not take the paint while the finger rests on it is left for later.
constexpr int PATIENCE_FRAMES = 30;

std::string materialName(const platform::Object& board) {
    const auto* renderer = board.getComponent<platform::Renderer>();
    const auto material = renderer != nullptr ? renderer->material() : nullptr;
    return material != nullptr ? material->name() : std::string();
}

class PaintingPlayer : public JobPlayer {
public:
    platform::PlayerInput next(bool) override {
        ++frame_;
        const Singleton* game = Singleton::Instance();
        if (game == nullptr || game->gamePaused) return lift();
        if (!fence_.get() && !lookAtFence()) return lift();
        platform::Object& fence = *fence_;

        // While the fence turns, and through the tool's rest after that, the finger is up.
        const platform::Quaternion turn = fence.rotation();
        if (!(turn == lastTurn_)) {
            if (turnStarted_ < 0) turnStarted_ = frame_;
            lastTurn_ = turn;
            return lift();
        }
        if (turnStarted_ >= 0 && frame_ - turnStarted_ < REST_FRAMES) return lift();

        platform::Object* board = nextBoard();
        if (board == nullptr) return lift();
        const auto target = boardPoint(*board);
        if (!target) {
            skip(*board);
            return lift();
        }
        if (!down_) {
            // A finger can come down anywhere: straight onto the board.
            finger_ = *target;
        } else {
            const float dx = target->x - finger_.x;
            const float dy = target->y - finger_.y;
            const float d = std::hypot(dx, dy);
            if (d <= FINGER_STEP) {
                finger_ = *target;
                if (++restingOn_ > PATIENCE_FRAMES) skip(*board);
            } else {
                finger_ = {finger_.x + dx / d * FINGER_STEP, finger_.y + dy / d * FINGER_STEP};
                restingOn_ = 0;
            }
        }
        down_ = true;
        return play::touchAt(finger_);
    }

private:
    platform::PlayerInput lift() {
        down_ = false;
        restingOn_ = 0;
        return play::released(finger_);
    }

    // The fence the painting tool works on, its boards (the pieces that take paint:
    // a renderer and a trigger) and the colour each shows before any paint.
    bool lookAtFence() {
        const auto tools =
            platform::activeObjects([](const platform::Object& o) { return o.getComponent<Paint>() != nullptr; });
        if (tools.empty()) return false;
        platform::Object* fence = tools.front()->getComponent<Paint>()->fence.get();
        if (fence == nullptr) return false;
        fence_ = fence;
        lastTurn_ = fence->rotation();
        for (platform::Object* board : platform::activeObjectsBelow(*fence, [](const platform::Object& o) {
                 return o.getComponent<platform::Renderer>() != nullptr && play::hasTrigger(o);
             }))
            boards_.push_back({board, materialName(*board), 0});
        return true;
    }

    struct Board {
        platform::Handle<platform::Object> object;
        std::string rawColour;
        int skipped;  // times it was passed over
    };

    // The unpainted board on the near side that was passed over least, leftmost first.
    platform::Object* nextBoard() const {
        const platform::Camera* camera = platform::mainCamera();
        if (camera == nullptr) return nullptr;
        const float fenceDepth = camera->worldToScreenPoint(fence_->position()).z;
        const Board* best = nullptr;
        float bestX = 0.0f;
        for (const Board& b : boards_) {
            const platform::Object* board = b.object.get();
            if (board == nullptr || !board->activeInHierarchy() || materialName(*board) != b.rawColour) continue;
            const platform::Vector3 seen = camera->worldToScreenPoint(board->position());
            if (seen.z >= fenceDepth) continue;
            if (best == nullptr || b.skipped < best->skipped || (b.skipped == best->skipped && seen.x < bestX)) {
                best = &b;
                bestX = seen.x;
            }
        }
        return best != nullptr ? best->object.get() : nullptr;
    }

    void skip(const platform::Object& board) {
        for (Board& b : boards_)
            if (b.object.get() == &board) ++b.skipped;
        restingOn_ = 0;
    }

    // A point of the board, its middle first, where the pointer's ray meets the board
    // itself and no interface element is in the way.
    static std::optional<platform::Vector2> boardPoint(const platform::Object& board) {
        return play::pressPoint(
            board,
            play::boxFacePoints(board, {{0.0f, 0.0f}, {0.0f, -0.25f}, {0.0f, 0.25f}, {0.0f, -0.4f}, {0.0f, 0.4f}}));
    }

    platform::Handle<platform::Object> fence_;
    std::vector<Board> boards_;
    platform::Quaternion lastTurn_;
    long frame_ = 0;
    long turnStarted_ = -1;
    bool down_ = false;
    int restingOn_ = 0;
    platform::Vector2 finger_;
};

}  // namespace

std::unique_ptr<JobPlayer> makePaintingPlayer() { return std::make_unique<PaintingPlayer>(); }

}  // namespace chorechamp
