/*
 * Runs file writes on one worker thread; callers and worker share a queue and a results list, both
 * guarded by one mutex. A request is queued, taken off by the worker, written with the lock
 * released, and its outcome kept until a caller collects it.
 */
#include "engine/durable_file_writer.h"

#include <algorithm>
#include <utility>

#include "engine/durable_file.h"

namespace engine {

// worker_ is declared last, so the mutex, conditions and queue exist before the thread first
// touches them.
DurableFileWriter::DurableFileWriter(Flush flush) : flush_(flush), worker_([this] { work(); }) {}

DurableFileWriter::~DurableFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();  // the worker empties the queue before it stops
}

void DurableFileWriter::write(std::string path, std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        // A write already under way has left the queue, so it is not matched here and newer bytes
        // for its path queue behind it.
        auto waiting = std::find_if(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.path == path; });
        if (waiting != queue_.end()) {
            finished_.push_back({path, waiting->bytes.size(), {}, true});
            waiting->bytes = std::move(bytes);
            return;
        }
        queue_.push_back({std::move(path), std::move(bytes)});
    }
    wake_.notify_one();
}

void DurableFileWriter::finish() {
    std::unique_lock lock(mutex_);
    // busy_ covers the request that is off the queue but not yet written.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<DurableFileWriter::Finished> DurableFileWriter::takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void DurableFileWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Released during the disk work so that write() and takeFinished() need not wait for it.
        lock.unlock();
        std::string error = writeFileDurably(next.path, next.bytes, flush_);
        lock.lock();
        busy_ = false;
        finished_.push_back({std::move(next.path), next.bytes.size(), std::move(error), false});
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
