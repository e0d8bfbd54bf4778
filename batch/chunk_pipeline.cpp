#include "batch/chunk_pipeline.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "base/check.h"
#include "platform/stop_signals.h"

namespace tolvane {

namespace {

struct Pipeline {
    Pipeline(const ChunkSteps& given, std::size_t jobs) : steps(given), helpers_wanted(jobs - 1) {}

    const ChunkSteps& steps;
    const std::size_t helpers_wanted;
    std::vector<std::thread> helpers;  // started by the caller's thread, joined at the end

    std::mutex reading;  // one thread fills at a time
    bool input_ended = false;
    std::uint64_t filled = 0;  // chunks filled so far: the next one's place in the order

    std::mutex turns;
    std::condition_variable turn_passed;
    std::uint64_t written = 0;  // chunks written so far, in order: whose turn it is
};

// A chunk of a thread's own, with what screening made of it.
struct Slot {
    RowChunk chunk;
    ScreenedChunk screened;
    std::uint64_t place = 0;  // in the order of filling
    bool waiting = false;     // screened, not yet written
};

void work(Pipeline& pipeline, bool caller);

void start_helpers(Pipeline& pipeline) {
    for (std::size_t i = 0; i < pipeline.helpers_wanted; ++i) {
        pipeline.helpers.emplace_back([&pipeline] {
            leave_stop_signals_to_other_threads();
            work(pipeline, false);
        });
    }
}

// Fills and screens a chunk in the slot, unless the input has ended. The
// caller's thread starts the others once the input left pays for them.
bool fill_and_screen(Pipeline& pipeline, Slot& slot, bool caller) {
    const ChunkSteps& steps = pipeline.steps;
    bool helpers_due = false;
    {
        const std::lock_guard lock(pipeline.reading);
        if (pipeline.input_ended) return false;
        clear_chunk(slot.chunk);
        pipeline.input_ended = !steps.fill(steps.fill_context, slot.chunk);
        slot.place = pipeline.filled++;
        helpers_due = caller && pipeline.helpers.size() < pipeline.helpers_wanted && !pipeline.input_ended &&
                      (steps.more_threads_pay == nullptr || steps.more_threads_pay(steps.fill_context));
    }
    if (helpers_due) start_helpers(pipeline);
    steps.screen(steps.screen_context, slot.chunk, slot.screened);
    slot.waiting = true;
    return true;
}

void write_out(Pipeline& pipeline, Slot& slot) {
    pipeline.steps.write(pipeline.steps.write_context, slot.screened);
    slot.waiting = false;
    {
        const std::lock_guard lock(pipeline.turns);
        ++pipeline.written;
    }
    pipeline.turn_passed.notify_all();
}

// A thread's work: chunks in its own slots, reused, until the input has
// ended and every one is written out. A chunk's turn to be written comes
// once every chunk filled before it is written, each by the thread that
// filled it. A thread whose oldest chunk waits for its turn fills and
// screens the next in another slot meanwhile: where one processor runs
// slower than the other, the quicker one is not held to its pace.
void work(Pipeline& pipeline, bool caller) {
    std::array<Slot, 2> slots;
    bool input_left = true;
    for (;;) {
        Slot* oldest = nullptr;
        for (Slot& slot : slots) {
            if (slot.waiting && (oldest == nullptr || slot.place < oldest->place)) oldest = &slot;
        }
        Slot* const free_slot = std::ranges::find(slots, false, &Slot::waiting);
        if (oldest != nullptr) {
            std::unique_lock lock(pipeline.turns);
            if (pipeline.written == oldest->place || free_slot == slots.end() || !input_left) {
                pipeline.turn_passed.wait(lock, [&] { return pipeline.written == oldest->place; });
                lock.unlock();
                write_out(pipeline, *oldest);
                continue;
            }
        }
        if (!input_left) return;
        input_left = fill_and_screen(pipeline, *free_slot, caller);
    }
}

}  // namespace

void run_chunk_pipeline(std::size_t jobs, const ChunkSteps& steps) {
    TOLVANE_CHECK(jobs >= 1 && steps.fill != nullptr && steps.screen != nullptr && steps.write != nullptr);
    Pipeline pipeline{steps, jobs};
    work(pipeline, true);
    // Only the caller's thread starts helpers, and it is done.
    for (std::thread& helper : pipeline.helpers) helper.join();
}

}  // namespace tolvane
