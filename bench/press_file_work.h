#pragma once

// One accepted press's file work as the run command does it, and the records
// it leaves in a file: what the floors of the press benchmarks write again.
// Free of any system header, so that the Windows benchmarks share it.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "report/report_writer.h"

namespace bench_support {

inline const tolvane::ScreeningInputs press_inputs{1.5f, 2.0f, 250.0f, 45.5f};

// A refusal stops the benchmark: a press that wrote nothing measures nothing.
inline void accepted_press(const tolvane::FieldText& name, const tolvane::ScreeningResult& result) {
    tolvane::TextRecordFile report;
    tolvane::FileOutcome outcome = report.open_append(tolvane::report_unit, name);
    if (!outcome) outcome = tolvane::write_banner(report);
    if (!outcome) {
        outcome = tolvane::write_run_block(report, tolvane::local_time_now(),
                                           tolvane::field_text_from("compound A"), press_inputs, result);
    }
    if (!outcome) outcome = report.close();
    if (outcome) std::abort();
}

// The records of a text file, each with its CR LF, as they were written.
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

}  // namespace bench_support
