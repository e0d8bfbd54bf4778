#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The records of a text file, each with its CR LF, as they were written:
// what the floor benchmarks write again on an already open descriptor.
inline std::vector<std::string> records_in_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> records;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start) + 2;
        records.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return records;
}
