// Any text as a numeric cell: a cell that the whole-cell gate lets through
// must be one the dialog's reader reads to a value on its own (status ok, or
// a number too large), and the gate's text for the reader is the cell
// without its blanks (a decimal comma made a point). A cell read in one pass
// gets the reader's very bits, and the shortest decimal it takes from the
// cell's digits is the value's own.
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/shortest_float.h"
#include "batch/number_cell.h"
#include "input/field_text.h"
#include "input/read_free_form_real.h"

namespace {

using namespace tolvane;

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const DecimalMark mark = data[0] % 2 == 0 ? DecimalMark::point : DecimalMark::comma;
    const std::string_view cell(reinterpret_cast<const char*>(data + 1), size - 1);
    const NumberCell read = read_number_cell(cell, mark);
    require(read.number.has_value() != !read.problem.empty());
    float one_pass_value = std::numeric_limits<float>::quiet_NaN();
    DecimalFloat one_pass_shortest{0, 0};
    const bool one_pass = read_plain_number(cell, mark, one_pass_value, one_pass_shortest);
    require(!one_pass || read.number);
    if (!read.number) return 0;
    const std::string text = read.number->reader_text();
    require(!text.empty() && text.size() <= FieldText::size);
    require(text.front() != ' ' && text.back() != ' ');
    require(text.find(',') == std::string::npos);
    float value = std::numeric_limits<float>::quiet_NaN();  // no plain number reads as NaN
    const ReadStatus status = read_free_form_real(field_text_from(text), value);
    require(status == ReadStatus::ok || status == ReadStatus::conversion_error);
    require(!std::isnan(value));
    if (one_pass) {
        require(status == ReadStatus::ok);
        if (one_pass_shortest.significand != 0) {
            const DecimalFloat shortest = shortest_decimal(value);
            DecimalFloat shown = one_pass_shortest;
            while (shown.significand % 10 == 0) {
                shown.significand /= 10;
                ++shown.exponent;
            }
            require(shown.significand == shortest.significand && shown.exponent == shortest.exponent);
        }
        require(std::bit_cast<std::uint32_t>(one_pass_value) == std::bit_cast<std::uint32_t>(value));
    }
    return 0;
}
