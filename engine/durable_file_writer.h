// DurableFileWriter: durable writes (durable_file.h) made on a thread of their own, so
// that a frame never waits for the disk to flush. The World owns one when its settings
// ask for background saves, and platform::writeFile hands it the save file's bytes.
//   - The newest bytes win: a write asked for while an older one of the same file still
//     waits takes that one's place (and its turn); a write already under way finishes.
//   - Writes go to disk one at a time, in the order asked, each crash-safe.
//   - finish() (and the destructor) waits until everything asked for is on disk, so a
//     world that ends, or a window that closes, loses nothing it saved.
// What became of each request is collected by takeFinished() on the caller's thread.
// Called by engine::World; tested in tests/save_format.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/durable_file.h"

namespace engine {

class DurableFileWriter {
public:
    struct Finished {
        std::string path;
        std::size_t bytes = 0;
        std::string error;        // empty: on disk
        bool superseded = false;  // newer bytes of the same file took its place unwritten
    };

    // Each write flushed as `flush` says (durable_file.h).
    explicit DurableFileWriter(Flush flush = Flush::Synced);
    ~DurableFileWriter();
    DurableFileWriter(const DurableFileWriter&) = delete;
    DurableFileWriter& operator=(const DurableFileWriter&) = delete;

    void write(std::string path, std::vector<std::uint8_t> bytes);
    // Waits until every write asked for so far has finished.
    void finish();
    // The requests that ended since the last call, in the order they ended (a superseded
    // one ends when newer bytes take its place).
    std::vector<Finished> takeFinished();

private:
    struct Pending {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    void work();
    const Flush flush_;

    std::mutex mutex_;
    std::condition_variable wake_;  // the worker: work to do, or stop
    std::condition_variable idle_;  // finish(): the queue ran dry
    std::deque<Pending> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<Finished> finished_;
    std::thread worker_;
};

}  // namespace engine
