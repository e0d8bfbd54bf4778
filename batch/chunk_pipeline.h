#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "batch/row_chunk.h"

namespace tolvane {

// Chunks of rows screened on several threads and handed back in the order
// they were given, so that what is written never depends on which thread was
// quicker.
//
// The caller fills a chunk (fresh_chunk), gives it (submit), and takes the
// oldest given chunk back once it is screened (oldest_screened), writes it out
// and returns it for reuse (recycle_oldest); at most `chunks_in_flight` are
// given and not yet returned. With `jobs` threads screening in all, jobs - 1
// run in the background: the caller's thread screens too, whenever it would
// otherwise wait. One job screens every chunk on the caller's thread, in order.
class ChunkPipeline {
public:
    using Work = void (*)(const void* context, RowChunk& chunk);

    ChunkPipeline(std::size_t jobs, Work work, const void* context);
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;
    // Waits for the chunks being screened, then stops the threads.
    ~ChunkPipeline();

    // The chunk to fill next: emptied, its buffers kept from earlier use.
    RowChunk& fresh_chunk();
    // Gives the filled chunk for screening.
    void submit();

    std::size_t in_flight() const { return in_order_.size(); }
    std::size_t chunks_in_flight() const { return limit_; }
    // The oldest chunk given, once screened. Only when in_flight() > 0.
    RowChunk& oldest_screened();
    // The oldest chunk, written out or dropped, back for reuse.
    void recycle_oldest();

private:
    enum class Stage : unsigned char { queued, screening, screened };
    struct Slot {
        std::unique_ptr<RowChunk> chunk;
        Stage stage = Stage::queued;
    };

    // Under the lock: the oldest queued chunk, or nullptr.
    Slot* next_queued();
    void screen(std::unique_lock<std::mutex>& lock, Slot& slot);
    void background_screening();

    Work work_;
    const void* context_;
    std::size_t limit_;
    std::unique_ptr<RowChunk> filling_;
    std::vector<std::unique_ptr<RowChunk>> spare_;

    std::mutex mutex_;
    std::condition_variable queued_;    // a chunk was given, or the threads are to stop
    std::condition_variable screened_;  // a chunk is screened
    std::deque<Slot> in_order_;         // given and not yet recycled, oldest first
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tolvane
