/*
 * Matches a table's header against the required fields and records where each one stands, which
 * cells are carried along and which fields have a text set for the run. Names are compared without
 * surrounding blanks or letter case, both for header cells and for the field names given on the
 * command line. Problems come back as text, and an empty string means success.
 */
#include "batch/table_columns.h"

#include <algorithm>

namespace tolvane {

namespace {

// The largest size_t, so field_cell's test against the record's length fails for it and gives an
// empty text.
constexpr std::size_t not_found = static_cast<std::size_t>(-1);

std::string_view without_blanks(std::string_view name) {
    const std::size_t first = name.find_first_not_of(" \t");
    // A name of blanks alone must stop here, as substr would throw when started at npos.
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

// Only ASCII letters are folded, so bytes of UTF-8 characters must match exactly and the locale
// plays no part.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view header_name, std::string_view wanted) {
    const std::string_view name = without_blanks(header_name);
    const std::string_view want = without_blanks(wanted);
    // Given both ends of each range, std::equal also refuses names of different lengths: "koc"
    // does not match "koc2".
    return std::equal(name.begin(), name.end(), want.begin(), want.end(),
                      [](char a, char b) { return lower(a) == lower(b); });
}

// The header that the field is looked for under.
std::string_view wanted_header(const ColumnChoices& choices, std::size_t field) {
    return choices.headers[field].empty() ? required_column_names[field] : choices.headers[field];
}

// "koc", or "\"Koc (mL/g)\" (for koc)" when --column names another header.
std::string missing_name(const ColumnChoices& choices, std::size_t field) {
    if (choices.headers[field].empty()) return std::string(required_column_names[field]);
    return "\"" + choices.headers[field] + "\" (for " + std::string(required_column_names[field]) + ")";
}

std::string header_list(std::span<const std::string> header) {
    std::string list;
    for (const std::string& name : header) {
        if (!list.empty()) list += ", ";
        list += without_blanks(name);
    }
    return list;
}

}  // namespace

std::optional<Column> column_named(std::string_view field) {
    for (std::size_t r = 0; r < required_column_names.size(); ++r) {
        if (same_name(field, required_column_names[r])) return static_cast<Column>(r);
    }
    return std::nullopt;
}

// On a problem `columns` may be left partly filled, so use it only when the returned text is
// empty.
std::string find_columns(std::span<const std::string> header, const ColumnChoices& choices,
                         TableColumns& columns) {
    columns = TableColumns{};
    columns.count = header.size();
    columns.required.fill(not_found);
    columns.set_texts = choices.set_texts;
    for (std::size_t cell = 0; cell < header.size(); ++cell) {
        bool required = false;
        // The loop goes on after a match: when two fields are given the same header, one cell
        // serves both.
        for (std::size_t r = 0; r < required_column_names.size(); ++r) {
            if (!same_name(header[cell], wanted_header(choices, r))) continue;
            // A set text and a matching column would be two sources for one field, so the table is
            // refused rather than one of them silently winning.
            if (choices.set_texts[r]) {
                return "--set " + std::string(required_column_names[r]) +
                       " given, but the table has a column " + std::string(without_blanks(header[cell])) +
                       " too";
            }
            if (columns.required[r] != not_found) {
                return "more than one column named " + std::string(wanted_header(choices, r));
            }
            columns.required[r] = cell;
            required = true;
        }
        // Cells matching no field keep their header order here; with "note,koc,rate", `carried`
        // gets 0 while koc is 1 and rate 2.
        if (!required) columns.carried.push_back(cell);
    }
    std::vector<std::string> missing;
    for (std::size_t r = 0; r < required_column_names.size(); ++r) {
        // A set field needs no column, so it is not missing even though its position stays
        // not_found.
        if (columns.required[r] == not_found && !choices.set_texts[r])
            missing.push_back(missing_name(choices, r));
    }
    if (missing.empty()) return {};
    std::string problem = missing.size() == 1 ? "no column named " : "no columns named ";
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) problem += ", ";
        problem += missing[i];
    }
    return problem + " (the header has: " + header_list(header) + ")";
}

}  // namespace tolvane
