// art_gen OUT_DIR FILE...: writes every sprite, mesh and material of the catalog
// under OUT_DIR (the build's content/resources). FILE... is the build's own list of
// the files it expects (relative to OUT_DIR); the tool refuses to run when that list
// and the catalog differ, so the build's outputs can never go stale or be missing.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalog.h"

namespace fs = std::filesystem;
using chorechamp::art::artCatalog;
using chorechamp::art::ArtEntry;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: art_gen OUT_DIR FILE...\n");
        return 2;
    }
    const fs::path outDir = argv[1];
    const std::set<std::string> expected(argv + 2, argv + argc);
    std::set<std::string> made;
    for (const ArtEntry& entry : artCatalog()) made.insert(entry.file());
    if (made != expected) {
        for (const auto& f : made)
            if (!expected.count(f))
                std::fprintf(stderr, "art_gen: %s is made but not in the build's list\n", f.c_str());
        for (const auto& f : expected)
            if (!made.count(f))
                std::fprintf(stderr, "art_gen: %s is in the build's list but nothing makes it\n", f.c_str());
        return 1;
    }

    // The pictures are independent of each other: share them out over a few threads.
    const auto& catalog = artCatalog();
    for (const ArtEntry& entry : catalog) fs::create_directories((outDir / entry.file()).parent_path());
    std::atomic<std::size_t> next{0};
    std::mutex failMutex;
    std::string failure;
    auto work = [&] {
        for (std::size_t i = next++; i < catalog.size(); i = next++) {
            try {
                const ArtEntry& entry = catalog[i];
                const std::vector<std::uint8_t> data = entry.make();
                const fs::path file = outDir / entry.file();
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
                if (!out) throw std::runtime_error("cannot write " + file.string());
            } catch (const std::exception& e) {
                const std::lock_guard lock(failMutex);
                failure = catalog[i].path + ": " + e.what();
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    if (!failure.empty()) {
        std::fprintf(stderr, "art_gen: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
