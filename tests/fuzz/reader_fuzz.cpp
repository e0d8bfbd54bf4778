// Any bytes a keyboard (or a paste) can put into a numeric field: the reader
// must neither crash nor read outside the field, and its outcome must keep to
// the statuses and stored values the run command relies on.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "base/shortest_float.h"
#include "input/field_text.h"
#include "input/convert_number_token.h"
#include "input/number_token.h"
#include "input/plain_decimal.h"
#include "input/read_free_form_real.h"
#include "tests/base/shortest_float_reference.h"
#include "tests/input/reference_number_token.h"

namespace {

using tolvane::FieldText;

constexpr std::uint32_t sentinel_bits = 0x7FC0BEEFu;
constexpr std::uint32_t other_sentinel_bits = 0xFFD0CAFEu;

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t used = size < FieldText::size ? size : FieldText::size;
    // The field lives in its own heap block of exactly 256 bytes so that any
    // read past its end is caught by the address sanitizer.
    auto* field = static_cast<FieldText*>(std::malloc(sizeof(FieldText)));
    new (field) FieldText();
    std::memcpy(field->chars.data(), data, used);

    float first = std::bit_cast<float>(sentinel_bits);
    float second = std::bit_cast<float>(other_sentinel_bits);
    const tolvane::ReadStatus status = tolvane::read_free_form_real(*field, first);
    require(tolvane::read_free_form_real(*field, second) == status);

    const bool untouched_first = std::bit_cast<std::uint32_t>(first) == sentinel_bits;
    const bool untouched_second = std::bit_cast<std::uint32_t>(second) == other_sentinel_bits;
    require(untouched_first == untouched_second);
    const bool stored = !untouched_first;
    if (stored) require(std::bit_cast<std::uint32_t>(first) == std::bit_cast<std::uint32_t>(second));

    const std::string_view text = field->view();
    const std::size_t start = text.find_first_not_of(" \t\n");
    switch (status) {
        case tolvane::ReadStatus::ok:
            if (stored) require(std::isfinite(first));
            break;
        case tolvane::ReadStatus::end_of_field: require(!stored); break;
        case tolvane::ReadStatus::syntax_error:
            // Only a pair with a wrong closing part keeps its first number.
            if (stored) require(std::isfinite(first) && text.find('(') != std::string_view::npos);
            break;
        case tolvane::ReadStatus::conversion_error:
            // A malformed number stores +0.0, one too large an infinity.
            if (stored) require(std::bit_cast<std::uint32_t>(first) == 0u || std::isinf(first));
            break;
        default: require(false);
    }

    // A stored number as the results table writes it: the reference's text.
    if (stored) {
        char shortest[tolvane::shortest_float_buffer_size];
        const std::string ours(shortest, tolvane::write_shortest(shortest, first));
        require(ours == tolvane::test_support::reference_shortest(first));
    }

    // What the first character alone decides.
    if (start == std::string_view::npos) require(status == tolvane::ReadStatus::end_of_field);
    if (start != std::string_view::npos) {
        const char c = text[start];
        if (c == ',' || c == '/') require(status == tolvane::ReadStatus::ok && !stored);
        if (c == 'T' || c == 't') require(status == tolvane::ReadStatus::ok && stored && first == -1.0f);
        if (c == 'F' || c == 'f') {
            require(status == tolvane::ReadStatus::ok && std::bit_cast<std::uint32_t>(first) == 0u);
        }
        if (c == ')') require(status == tolvane::ReadStatus::syntax_error && !stored);
    }

    // The shortcut for plain numbers, where it gives a value, gives the full
    // reading's: the reader's own status and stored value.
    if (start != std::string_view::npos) {
        if (const std::optional<float> plain = tolvane::read_plain_decimal(*field, start)) {
            require(status == tolvane::ReadStatus::ok && stored);
            const tolvane::NumberToken token = tolvane::scan_number_token(*field, start);
            require(token.well_formed && !token.ends_in_asterisk);
            const tolvane::NumberConversion full = tolvane::convert_number_token(token, *field);
            require(full.status == tolvane::ReadStatus::ok);
            require(std::bit_cast<std::uint32_t>(full.value) == std::bit_cast<std::uint32_t>(*plain));
            require(std::bit_cast<std::uint32_t>(first) == std::bit_cast<std::uint32_t>(*plain));
        }
    }

    // The scanner's description of every token must agree with a plain
    // reading of the grammar, from every place a token can start (the
    // field's start or after a character no number holds), and again with
    // the token moved to the end of the field, where digits are read one at a
    // time instead of eight.
    for (std::size_t start = 0; start < FieldText::size; ++start) {
        if (start > 0 &&
            std::string_view("0123456789+-.eEdDqQ").find(text[start - 1]) != std::string_view::npos) {
            continue;
        }
        require(tolvane::testing_support::token_mismatch(*field, start).empty());
        const tolvane::NumberToken token = tolvane::scan_number_token(*field, start);
        if (!token.well_formed) continue;
        auto* moved = static_cast<FieldText*>(std::malloc(sizeof(FieldText)));
        new (moved) FieldText();
        const std::size_t moved_start = FieldText::size - (token.end - start);
        std::memcpy(moved->chars.data() + moved_start, field->chars.data() + start, token.end - start);
        require(tolvane::testing_support::token_mismatch(*moved, moved_start).empty());
        moved->~FieldText();
        std::free(moved);
    }

    field->~FieldText();
    std::free(field);
    return 0;
}
