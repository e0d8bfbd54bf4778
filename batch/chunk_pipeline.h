#pragma once

#include <cstddef>

#include "batch/row_chunk.h"

namespace tolvane {

// The steps a chunk of rows goes through. Every thread fills a chunk of its
// own, screens it and writes it out, so that the rows' text and what is made
// of them stay in one processor's cache from the input to the output: a
// chunk handed from one processor to another is read there cold, and its
// buffers written again where the other still holds them.
struct ChunkSteps {
    // Fills the emptied chunk with the next rows of the input. One thread at
    // a time, in input order; false once nothing follows (the chunk may
    // still hold rows).
    bool (*fill)(void* context, RowChunk& chunk) = nullptr;
    void* fill_context = nullptr;
    // Screens a chunk; any number at once.
    void (*screen)(const void* context, const RowChunk& chunk, ScreenedChunk& screened) = nullptr;
    const void* screen_context = nullptr;
    // Writes out a screened chunk: one at a time, in the order the chunks
    // were filled, so that what is written never depends on which thread
    // was quicker; the writer may keep state of its own without a lock.
    void (*write)(void* context, ScreenedChunk& screened) = nullptr;
    void* write_context = nullptr;
    // Whether what is left of the input pays for the other threads, asked
    // with `fill_context` after each chunk the caller fills until it says
    // yes: each thread touches memory of its own for the first time, which
    // in a short run costs more than the thread saves. None: they start at
    // once.
    bool (*more_threads_pay)(const void* fill_context) = nullptr;
};

// Fills, screens and writes chunks on `jobs` threads, the caller's among
// them (the others from when more_threads_pay says so), until `fill` says
// nothing follows; returns once every chunk filled is written out. With one
// job every step runs on the caller's thread, in order.
void run_chunk_pipeline(std::size_t jobs, const ChunkSteps& steps);

}  // namespace tolvane
