#include "tests/support/test_game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/game_scripts.h"
#include "core/analytics.h"

namespace testing_support {

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "chorechamp-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> testContentRoots() {
    return {CHORECHAMP_TEST_FIXTURE_CONTENT_DIR, CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR};
}

TestGame::TestGame(TestGameOptions options) {
    if (options.dataDirectory.empty()) {
        ownDirectory_ = std::make_unique<TemporaryDirectory>();
        dataDirectory_ = ownDirectory_->path();
    } else {
        dataDirectory_ = options.dataDirectory;
    }
    chorechamp::registerGameScripts(scripts_);
    if (options.extraScripts) options.extraScripts(scripts_);
    // Each TestGame is a new run of the game.
    chorechamp::Analytics::startNewRun();
    engine::WorldSettings settings;
    settings.contentRoots = testContentRoots();
    settings.dataDirectory = dataDirectory_;
    settings.operatingSystem = options.operatingSystem;
    settings.screenWidth = options.screenWidth;
    settings.screenHeight = options.screenHeight;
    settings.firstScene = options.firstScene;
    settings.socialInitialiseFrames = options.socialInitialiseFrames;
    world_ = std::make_unique<engine::World>(settings, scripts_);
}

void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
