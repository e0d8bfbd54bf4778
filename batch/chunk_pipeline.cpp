#include "batch/chunk_pipeline.h"

#include "base/check.h"
#include "platform/stop_signals.h"

namespace tolvane {

ChunkPipeline::ChunkPipeline(std::size_t jobs, Work work, const void* context)
    : work_(work), context_(context), limit_(2 * jobs) {
    TOLVANE_CHECK(jobs >= 1);
    for (std::size_t i = 1; i < jobs; ++i) threads_.emplace_back([this] { background_screening(); });
}

ChunkPipeline::~ChunkPipeline() {
    {
        std::unique_lock lock(mutex_);
        // A chunk being screened still refers to this pipeline's context.
        screened_.wait(lock, [this] {
            for (const Slot& slot : in_order_) {
                if (slot.stage == Stage::screening) return false;
            }
            return true;
        });
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

RowChunk& ChunkPipeline::fresh_chunk() {
    if (!filling_) {
        if (spare_.empty()) {
            filling_ = std::make_unique<RowChunk>();
        } else {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
        }
        clear_chunk(*filling_);
    }
    return *filling_;
}

void ChunkPipeline::submit() {
    TOLVANE_CHECK(filling_ != nullptr);
    {
        const std::lock_guard lock(mutex_);
        in_order_.push_back({std::move(filling_), Stage::queued});
    }
    queued_.notify_one();
}

ChunkPipeline::Slot* ChunkPipeline::next_queued() {
    for (Slot& slot : in_order_) {
        if (slot.stage == Stage::queued) return &slot;
    }
    return nullptr;
}

void ChunkPipeline::screen(std::unique_lock<std::mutex>& lock, Slot& slot) {
    // The slot stays where it is while the lock is let go: a deque keeps its
    // elements in place when others are added at the back.
    slot.stage = Stage::screening;
    RowChunk& chunk = *slot.chunk;
    lock.unlock();
    work_(context_, chunk);
    lock.lock();
    slot.stage = Stage::screened;
    screened_.notify_all();
}

RowChunk& ChunkPipeline::oldest_screened() {
    std::unique_lock lock(mutex_);
    TOLVANE_CHECK(!in_order_.empty());
    // Rather than wait, the caller screens the oldest chunk nobody has taken:
    // with one job, this is every chunk.
    while (in_order_.front().stage != Stage::screened) {
        if (Slot* queued = next_queued()) {
            screen(lock, *queued);
        } else {
            screened_.wait(lock);
        }
    }
    return *in_order_.front().chunk;
}

void ChunkPipeline::recycle_oldest() {
    const std::lock_guard lock(mutex_);
    TOLVANE_CHECK(!in_order_.empty() && in_order_.front().stage == Stage::screened);
    spare_.push_back(std::move(in_order_.front().chunk));
    in_order_.pop_front();
}

void ChunkPipeline::background_screening() {
    leave_stop_signals_to_other_threads();
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || next_queued() != nullptr; });
        if (stopping_) return;
        screen(lock, *next_queued());
    }
}

}  // namespace tolvane
