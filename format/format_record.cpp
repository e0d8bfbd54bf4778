#include "format/format_record.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string_view>
#include <variant>

#include "base/check.h"
#include "format/render.h"

namespace tolvane {

namespace {

// Renders one value into its w columns. Every list is fixed together with the
// values it takes, so a missing value or one of the wrong kind is a
// programming error: the program stops rather than write a field of
// asterisks that looks like a value too large for its field.
void render_field(const EditDescriptor& d, const FieldValue* value, char* out) {
    TOLVANE_CHECK(value != nullptr);
    switch (d.kind) {
        case DescriptorKind::fixed:
        case DescriptorKind::scientific: {
            const float* f = std::get_if<float>(value);
            TOLVANE_CHECK(f != nullptr);
            if (d.kind == DescriptorKind::fixed) {
                render_fixed(*f, d.width, d.digits, out);
            } else {
                render_scientific(*f, d.width, d.digits, out);
            }
            return;
        }
        case DescriptorKind::integer: {
            const std::int32_t* i = std::get_if<std::int32_t>(value);
            TOLVANE_CHECK(i != nullptr);
            render_integer(*i, d.width, out);
            return;
        }
        case DescriptorKind::text: {
            const std::string_view* s = std::get_if<std::string_view>(value);
            TOLVANE_CHECK(s != nullptr);
            render_text(*s, d.width, out);
            return;
        }
        case DescriptorKind::literal:
        case DescriptorKind::skip: return;
    }
}

}  // namespace

std::string format_record(RecordFormat format, std::span<const FieldValue> values) {
    std::string record;
    std::size_t column = 0;        // current column, counted from 0
    std::size_t last_written = 0;  // columns 1..last_written belong to the record
    std::size_t next_value = 0;
    auto reserve_through = [&record](std::size_t end) {
        if (record.size() < end) record.resize(end, ' ');
    };
    for (const EditDescriptor& d : format) {
        switch (d.kind) {
            case DescriptorKind::literal:
                reserve_through(column + d.literal.size());
                if (!d.literal.empty())
                    std::memcpy(record.data() + column, d.literal.data(), d.literal.size());
                column += d.literal.size();
                break;
            case DescriptorKind::skip: column += static_cast<std::size_t>(std::max(d.width, 0)); continue;
            case DescriptorKind::fixed:
            case DescriptorKind::scientific:
            case DescriptorKind::integer:
            case DescriptorKind::text: {
                const auto width = static_cast<std::size_t>(std::max(d.width, 0));
                reserve_through(column + width);
                const FieldValue* value = next_value < values.size() ? &values[next_value] : nullptr;
                ++next_value;
                render_field(d, value, record.data() + column);
                column += width;
                break;
            }
        }
        last_written = std::max(last_written, column);
    }
    TOLVANE_CHECK(next_value == values.size());  // every value taken
    record.resize(last_written);
    return record;
}

}  // namespace tolvane
