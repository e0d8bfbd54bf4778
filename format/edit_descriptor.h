#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace tolvane {

enum class DescriptorKind : unsigned char {
    literal,     // quoted text, written unchanged
    skip,        // nX: moves n columns right, writes nothing
    fixed,       // Fw.d
    scientific,  // ESw.d
    integer,     // Iw
    text,        // Aw
};

// One element of an edit-descriptor list. `width` is w for F, ES, I and A and
// the count n for a skip; `digits` is d for F and ES; `literal` is the text of
// a literal.
struct EditDescriptor {
    DescriptorKind kind = DescriptorKind::literal;
    int width = 0;
    int digits = 0;
    std::string_view literal = {};
};

namespace descriptor {
constexpr EditDescriptor lit(std::string_view t) { return {DescriptorKind::literal, 0, 0, t}; }
constexpr EditDescriptor X(int n) { return {DescriptorKind::skip, n, 0, {}}; }
constexpr EditDescriptor F(int w, int d) { return {DescriptorKind::fixed, w, d, {}}; }
constexpr EditDescriptor ES(int w, int d) { return {DescriptorKind::scientific, w, d, {}}; }
constexpr EditDescriptor I(int w) { return {DescriptorKind::integer, w, 0, {}}; }
constexpr EditDescriptor A(int w) { return {DescriptorKind::text, w, 0, {}}; }
}  // namespace descriptor

// Lists are fixed when the system is built: a constexpr array viewed as a span.
using RecordFormat = std::span<const EditDescriptor>;

// The value a data descriptor takes: floats for F and ES, integers for I,
// strings for A.
using FieldValue = std::variant<float, std::int32_t, std::string_view>;

}  // namespace tolvane
