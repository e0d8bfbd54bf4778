// The batch's table reader over a generated table of 100 000 rows held in
// memory (a memfd, read in the reader's own 64 KiB blocks), against a
// reference doing the same byte work in the same run: the same reads, then
// memchr for the next comma and the next line end, each record's cells copied
// into a reused std::string, a comma apart, with where each ends, and each
// record handed on as those. The
// reference knows nothing of quotes, CR, encodings or limits, which the
// generated table does not need; both must find the same records and cells
// before anything is timed. Counters as bench/paired_ratio.h has them, per
// whole table, plus the reader's nanoseconds per row.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "batch/table_reader.h"
#include "bench/generated_table.h"
#include "bench/paired_ratio.h"

namespace {

constexpr long table_rows = 100000;
constexpr std::size_t read_size = 64 * 1024;

// What a reading found, to see that both sides did the same work.
struct Tally {
    std::size_t records = 0;
    std::size_t cells = 0;
    std::size_t text = 0;
};

void count(Tally& tally, const tolvane::RowCells& cells) {
    ++tally.records;
    tally.cells += cells.size();
    for (const std::string_view cell : cells) tally.text += cell.size();
}

int table_in_memory() {
    std::ostringstream table;
    bench_support::write_generated_table(table, table_rows);
    const std::string bytes = table.str();
    const int handle = ::memfd_create("table", MFD_CLOEXEC);
    if (handle < 0 || ::write(handle, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror("memfd");
        std::exit(1);
    }
    return handle;
}

Tally read_with_table_reader(int handle) {
    ::lseek(handle, 0, SEEK_SET);
    Tally tally;
    tolvane::TableReader reader = tolvane::table_reader(handle, {});
    const tolvane::FileError error = tolvane::read_table(
        reader,
        [](void* context, const tolvane::TableRow& row) {
            count(*static_cast<Tally*>(context), row.cells);
            return true;
        },
        &tally);
    if (error) std::abort();
    return tally;
}

// The reference: comma-separated, LF-ended records and nothing else.
Tally read_with_memchr(int handle) {
    ::lseek(handle, 0, SEEK_SET);
    Tally tally;
    std::array<char, read_size> block;
    std::string record;
    std::vector<std::uint32_t> cell_ends{0};
    for (;;) {
        const ssize_t got = ::read(handle, block.data(), block.size());
        if (got <= 0) break;
        const char* at = block.data();
        const char* const end = at + got;
        const char* comma = static_cast<const char*>(std::memchr(at, ',', end - at));
        const char* line_end = static_cast<const char*>(std::memchr(at, '\n', end - at));
        while (at < end) {
            if (comma != nullptr && comma < at)
                comma = static_cast<const char*>(std::memchr(at, ',', end - at));
            if (line_end != nullptr && line_end < at) {
                line_end = static_cast<const char*>(std::memchr(at, '\n', end - at));
            }
            const char* stop = comma == nullptr      ? line_end
                               : line_end == nullptr ? comma
                                                     : std::min(comma, line_end);
            if (stop == nullptr) {
                record.append(at, end);
                cell_ends.back() = static_cast<std::uint32_t>(record.size());
                break;
            }
            record.append(at, stop);
            cell_ends.back() = static_cast<std::uint32_t>(record.size());
            at = stop + 1;
            if (*stop == '\n') {
                count(tally, {record, cell_ends});
                record.clear();
                cell_ends.clear();
            } else {
                record += ',';
            }
            cell_ends.push_back(static_cast<std::uint32_t>(record.size()));
        }
    }
    return tally;
}

void BM_TableReaderAgainstMemchrSplit(benchmark::State& state) {
    const int handle = table_in_memory();
    const Tally ours = read_with_table_reader(handle);
    const Tally reference = read_with_memchr(handle);
    if (ours.records != reference.records || ours.cells != reference.cells || ours.text != reference.text) {
        state.SkipWithError("the reader and the reference read different tables");
        ::close(handle);
        return;
    }
    bench_support::run_paired(
        state, 1, [handle] { benchmark::DoNotOptimize(read_with_table_reader(handle)); },
        [handle] { benchmark::DoNotOptimize(read_with_memchr(handle)); });
    state.counters["ours_ns_per_row"] = state.counters["ours_ns"] / static_cast<double>(table_rows);
    state.counters["reference_ns_per_row"] = state.counters["reference_ns"] / static_cast<double>(table_rows);
    ::close(handle);
}

BENCHMARK(BM_TableReaderAgainstMemchrSplit)->Iterations(41)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
