#pragma once

// The table the batch benchmarks read: rows with varied values, some Koc
// beyond the regression, every hundredth row rejected for an empty Koc.
#include <cstdio>
#include <ostream>
#include <string>

namespace bench_support {

inline constexpr const char* generated_table_header = "chemical,rate,applications,koc,half_life,registrant\n";

// The header and `rows` rows, written to `out`.
inline void write_generated_table(std::ostream& out, long rows) {
    out << generated_table_header;
    char line[160];
    for (long i = 1; i <= rows; ++i) {
        const int length = std::snprintf(line, sizeof line, "compound %ld,%.2f,%ld,%s,%.1f,Registrant %ld\n",
                                         i, 0.05 * (1 + i % 50), 1 + i % 4,
                                         i % 100 == 0 ? "" : std::to_string(10 + (i * 37) % 15000).c_str(),
                                         1 + static_cast<double>((i * 13) % 20000) / 10, i % 7);
        out.write(line, length);
    }
}

}  // namespace bench_support
