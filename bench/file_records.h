#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/press_file_work.h"

// One write call per record on a descriptor that is already open.
inline void write_records(int fd, const std::vector<std::string>& records) {
    for (const std::string& record : records) {
        benchmark::DoNotOptimize(::write(fd, record.data(), record.size()));
    }
}

// The least file work that a press must do for its report: open or create the
// file for writing without waiting, take the sharing lock, move to the end,
// write each record in one call, close.
inline void append_records_as_a_press_must(const std::string& path, const std::vector<std::string>& records) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    struct flock whole_file {};
    whole_file.l_type = F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    benchmark::DoNotOptimize(::fcntl(fd, F_OFD_SETLK, &whole_file));
    benchmark::DoNotOptimize(::lseek(fd, 0, SEEK_END));
    write_records(fd, records);
    ::close(fd);
}
