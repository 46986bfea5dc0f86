// sound_synth: writes the game's sounds as WAV files. Run by the build:
//
//   sound_synth OUTPUT_DIR NAME...
//
// writes OUTPUT_DIR/NAME.wav for each NAME. The names must be exactly the sounds the
// catalog knows, so a sound added on one side and not the other stops the build
// instead of going missing in the game. Sounds render in parallel; the bytes do not
// depend on the order or the number of threads.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalog.h"
#include "wav.h"

namespace {

using chorechamp::sound::catalog;
using chorechamp::sound::SoundEntry;

int usage() {
    std::cerr << "usage: sound_synth OUTPUT_DIR NAME...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::filesystem::path outputDir = argv[1];
    const std::vector<std::string> wanted(argv + 2, argv + argc);

    std::set<std::string> known;
    for (const SoundEntry& entry : catalog()) known.insert(entry.name);
    const std::set<std::string> asked(wanted.begin(), wanted.end());
    bool listsAgree = asked.size() == wanted.size();
    for (const std::string& name : asked) {
        if (known.count(name) == 0) {
            std::cerr << "sound_synth: no sound called '" << name << "'\n";
            listsAgree = false;
        }
    }
    for (const std::string& name : known) {
        if (asked.count(name) == 0) {
            std::cerr << "sound_synth: '" << name
                      << "' is missing from the build's list of sounds (CHORECHAMP_SOUNDS in content/CMakeLists.txt)\n";
            listsAgree = false;
        }
    }
    if (!listsAgree) return 1;

    std::error_code ec;
    std::filesystem::create_directories(outputDir, ec);
    if (ec) {
        std::cerr << "sound_synth: cannot create " << outputDir << ": " << ec.message() << "\n";
        return 1;
    }

    std::mutex reportLock;
    bool failed = false;
    std::vector<std::thread> workers;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
    std::size_t nextIndex = 0;
    std::mutex queueLock;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (;;) {
                std::size_t index = 0;
                {
                    const std::lock_guard<std::mutex> lock(queueLock);
                    if (nextIndex >= wanted.size()) return;
                    index = nextIndex++;
                }
                const std::string& name = wanted[index];
                try {
                    const SoundEntry& entry = *chorechamp::sound::findSound(name);
                    const auto path = outputDir / (name + ".wav");
                    chorechamp::sound::writeFile(path.string(), chorechamp::sound::encodeWav(entry.render()));
                } catch (const std::exception& e) {
                    const std::lock_guard<std::mutex> lock(reportLock);
                    std::cerr << "sound_synth: " << name << ": " << e.what() << "\n";
                    failed = true;
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    return failed ? 1 : 0;
}
