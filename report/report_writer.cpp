/*
 * Sends the report's fixed banner and its rendered run blocks to a TextRecordFile and returns that
 * file's refusal unchanged.
 */
#include "report/report_writer.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "report/run_block.h"

namespace tolvane {

FileOutcome write_banner(TextRecordFile& report) { return report.write_records(banner_records()); }

FileOutcome write_run_block(TextRecordFile& report, const LocalTime& now, const FieldText& chemical,
                            const ScreeningInputs& inputs, const ScreeningResult& result) {
    // Left uninitialized, so only the bytes up to the returned end may be written.
    std::array<char, max_run_block_size> block;
    const char* const end = render_run_block(block.data(), now, chemical, inputs, result);
    return report.write_records(std::string_view(block.data(), static_cast<std::size_t>(end - block.data())));
}

}  // namespace tolvane
