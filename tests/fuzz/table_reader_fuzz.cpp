// Any bytes as a table, with any of the reading options: the reader must
// neither crash nor grow past its limits, and every record it hands on must
// be UTF-8 within those limits. The same bytes cut into blocks of other
// sizes, and read byte by byte by the reference, must give the same records.
// The first bytes choose the options and the cutting.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/table_reader.h"
#include "base/utf8.h"
#include "tests/batch/byte_by_byte_table_reader.h"

namespace {

using namespace tolvane;

void require(bool condition) {
    if (!condition) std::abort();
}

using batch_testing::ReadRecord;

bool check_row(void* records, const TableRow& row) {
    require(row.cells.size() <= row_cell_limit);
    std::size_t text = 0;
    for (const std::string_view cell : row.cells) {
        require(is_utf8(cell));
        text += cell.size();
    }
    // U+FFFD for a bad byte may triple a cell's size, nothing more.
    require(text <= 3 * row_text_limit);
    static_cast<std::vector<ReadRecord>*>(records)->push_back(
        {{row.cells.begin(), row.cells.end()}, std::string(row.fault)});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto& delimiters = batch_testing::delimiter_choices;
    const auto& encodings = batch_testing::encoding_choices;
    TableFormat format;
    format.delimiter = delimiters[data[0] % delimiters.size()];
    format.encoding = encodings[(data[0] / delimiters.size()) % encodings.size()];
    format.skip_lines = data[1] % 3;

    const int handle = ::memfd_create("table", MFD_CLOEXEC);
    require(handle >= 0);
    require(::write(handle, data + 2, size - 2) == static_cast<ssize_t>(size - 2));
    ::lseek(handle, 0, SEEK_SET);
    TableReader reader = table_reader(handle, format);
    std::vector<ReadRecord> records;
    require(!read_table(reader, check_row, &records));
    require(reader.bytes_read == size - 2);
    ::close(handle);

    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    std::uint32_t cutting = data[1] / 3u;  // blocks of pseudo-random sizes up to 64 bytes
    const batch_testing::TableReading in_blocks =
        batch_testing::read_in_blocks(bytes, format, batch_testing::never_stop, [&cutting] {
            cutting = cutting * 1103515245u + 12345u;
            return std::size_t{1} + (cutting >> 16) % 64;
        });
    const batch_testing::TableReading by_byte =
        batch_testing::ByteByByteTableReader(format, batch_testing::never_stop).read(bytes);
    require(in_blocks.records == records && in_blocks.empty_lines == reader.empty_lines);
    require(in_blocks == by_byte);
    return 0;
}
