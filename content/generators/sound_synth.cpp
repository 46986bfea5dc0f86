// sound_synth: writes the game's sounds, music as Ogg Vorbis and effects as WAV. Run by
// the build:
//
//   sound_synth OUTPUT_DIR FILE...
//
// writes OUTPUT_DIR/FILE for each FILE ("background1.ogg", "Tap.wav"). The files must
// be exactly the sounds the catalog knows, each in the format it ships as, so a sound
// added or changed on one side and not the other stops the build instead of going
// missing in the game. A sound's file in another format left by an older build is
// removed, so the game never finds two. Sounds render in parallel; the bytes do not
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
    std::cerr << "usage: sound_synth OUTPUT_DIR FILE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::filesystem::path outputDir = argv[1];
    const std::vector<std::string> wanted(argv + 2, argv + argc);

    std::set<std::string> known;
    for (const SoundEntry& entry : catalog()) known.insert(chorechamp::sound::fileNameOf(entry));
    const std::set<std::string> asked(wanted.begin(), wanted.end());
    bool listsAgree = asked.size() == wanted.size();
    for (const std::string& file : asked) {
        if (known.count(file) != 0) continue;
        const SoundEntry* entry = chorechamp::sound::findSound(std::filesystem::path(file).stem().string());
        if (entry != nullptr) {
            std::cerr << "sound_synth: '" << file << "': that sound ships as " << chorechamp::sound::fileNameOf(*entry)
                      << "\n";
        } else {
            std::cerr << "sound_synth: no sound for the file '" << file << "'\n";
        }
        listsAgree = false;
    }
    for (const std::string& file : known) {
        if (asked.count(file) == 0) {
            std::cerr << "sound_synth: '" << file
                      << "' is missing from the build's list of sounds (CHORECHAMP_MUSIC or CHORECHAMP_EFFECTS in "
                         "content/CMakeLists.txt)\n";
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
                const std::string& file = wanted[index];
                const std::string name = std::filesystem::path(file).stem().string();
                try {
                    const SoundEntry& entry = *chorechamp::sound::findSound(name);
                    const auto path = outputDir / file;
                    chorechamp::sound::writeFile(path.string(), chorechamp::sound::encodeFile(entry, entry.render()));
                    for (const char* older : {".wav", ".ogg"}) {
                        const auto stale = outputDir / (name + older);
                        if (stale != path) std::filesystem::remove(stale);
                    }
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
