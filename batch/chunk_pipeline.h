#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "batch/row_chunk.h"

namespace tolvane {

// Chunks of rows screened on several threads and written out in the order
// they were given, so that what is written never depends on which thread was
// quicker.
//
// The thread that screens a chunk also writes it out, when its turn comes:
// the bytes it rendered are still in its own cache, and its output buffers
// are its own, reused chunk after chunk, so that no buffer passes from one
// processor to another. Writing is strictly one chunk at a time, in order;
// the writer may keep state of its own without a lock.
//
// The caller fills a chunk (fresh_chunk) and gives it (submit). With `jobs`
// threads at work in all, jobs - 1 run in the background; the caller's thread
// screens and writes too, whenever more than 2 * jobs chunks are
// given and not yet written (then it takes the oldest one nobody has taken).
// One job does every chunk on the caller's thread, in order.
class ChunkPipeline {
public:
    using Screen = void (*)(const void* context, const RowChunk& chunk, ScreenedChunk& screened);
    using Write = void (*)(void* context, ScreenedChunk& screened);

    ChunkPipeline(std::size_t jobs, Screen screen, const void* screen_context, Write write,
                  void* write_context);
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;
    // Finishes every chunk given, then stops the threads.
    ~ChunkPipeline();

    // The chunk to fill next: emptied, its buffers kept from earlier use.
    RowChunk& fresh_chunk();
    // Gives the filled chunk to be screened and written; waits, or does the
    // work itself, while too many are in flight.
    void submit();
    // Returns once every chunk given is screened and written.
    void finish();

private:
    struct Given {
        std::unique_ptr<RowChunk> chunk;
        std::uint64_t sequence = 0;
    };

    // Under the lock, with a chunk queued: screens and writes the oldest
    // queued chunk into `screened`, letting the lock go meanwhile.
    void take_oldest(std::unique_lock<std::mutex>& lock, ScreenedChunk& screened);
    // Under the lock: does the oldest queued chunk, or else waits for a change.
    void work_or_wait(std::unique_lock<std::mutex>& lock);
    void background_work();

    Screen screen_;
    const void* screen_context_;
    Write write_;
    void* write_context_;
    std::size_t limit_;
    std::unique_ptr<RowChunk> filling_;  // the caller's only
    ScreenedChunk callers_screened_;     // the caller's only

    std::mutex mutex_;
    std::condition_variable queued_;   // a chunk was given, or the threads are to stop
    std::condition_variable written_;  // a chunk was written: a turn passed, room for another
    std::deque<Given> queued_chunks_;  // given, nobody has taken them yet; oldest first
    std::vector<std::unique_ptr<RowChunk>> spare_;
    std::uint64_t given_ = 0;          // chunks given so far; the next one's sequence number
    std::uint64_t written_count_ = 0;  // chunks written so far, in order: whose turn it is
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tolvane
