#include "batch/chunk_pipeline.h"

#include "base/check.h"
#include "platform/stop_signals.h"

namespace tolvane {

ChunkPipeline::ChunkPipeline(std::size_t jobs, Screen screen, const void* screen_context, Write write,
                             void* write_context)
    : screen_(screen),
      screen_context_(screen_context),
      write_(write),
      write_context_(write_context),
      limit_(2 * jobs) {
    TOLVANE_CHECK(jobs >= 1);
    for (std::size_t i = 1; i < jobs; ++i) threads_.emplace_back([this] { background_work(); });
}

ChunkPipeline::~ChunkPipeline() {
    finish();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

RowChunk& ChunkPipeline::fresh_chunk() {
    if (!filling_) {
        {
            const std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                filling_ = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        if (!filling_) filling_ = std::make_unique<RowChunk>();
        clear_chunk(*filling_);
    }
    return *filling_;
}

void ChunkPipeline::submit() {
    TOLVANE_CHECK(filling_ != nullptr);
    std::unique_lock lock(mutex_);
    queued_chunks_.push_back({std::move(filling_), given_++});
    queued_.notify_one();
    while (given_ - written_count_ > limit_) work_or_wait(lock);
}

void ChunkPipeline::finish() {
    std::unique_lock lock(mutex_);
    while (written_count_ < given_) work_or_wait(lock);
}

void ChunkPipeline::work_or_wait(std::unique_lock<std::mutex>& lock) {
    if (queued_chunks_.empty()) {
        written_.wait(lock);
    } else {
        take_oldest(lock, callers_screened_);
    }
}

void ChunkPipeline::take_oldest(std::unique_lock<std::mutex>& lock, ScreenedChunk& screened) {
    // Chunks are taken oldest first, so every chunk before this one is
    // already someone's: the turns always come round.
    Given given = std::move(queued_chunks_.front());
    queued_chunks_.pop_front();
    lock.unlock();
    screen_(screen_context_, *given.chunk, screened);
    lock.lock();
    spare_.push_back(std::move(given.chunk));
    written_.wait(lock, [&] { return written_count_ == given.sequence; });
    lock.unlock();
    write_(write_context_, screened);
    lock.lock();
    ++written_count_;
    written_.notify_all();
}

void ChunkPipeline::background_work() {
    leave_stop_signals_to_other_threads();
    ScreenedChunk screened;  // this thread's own buffers
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !queued_chunks_.empty(); });
        if (stopping_) return;
        take_oldest(lock, screened);
    }
}

}  // namespace tolvane
