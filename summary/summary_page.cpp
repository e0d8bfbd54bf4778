/*
 * Renders the screening results as a single HTML page held in one string. summary_page obtains the
 * ranked rows first, then calls the section writers in page order; each appends to the same
 * string, so the order of calls is the order on the page. The same ranked list feeds the chart,
 * which takes at most its first 50 entries, and the table, which takes them all, so ranks agree
 * between the two. Cell and heading text goes through append_escaped, while tag and class names
 * are written raw.
 */
#include "summary/summary_page.h"

#include <algorithm>
#include <span>
#include <vector>

#include "summary/charts.h"
#include "summary/log_axis.h"
#include "summary/markup.h"
#include "summary/page_style.h"

namespace tolvane {

namespace {

// The element argument may carry attributes, as the p of the heading does: the end tag takes only
// the part before the first space, or the whole when there is none. It is written unescaped, so
// only fixed text belongs in it.
void append_element(std::string& out, std::string_view element, std::string_view text) {
    out += '<';
    out += element;
    out += '>';
    append_escaped(out, text);
    out += "</";
    out += element.substr(0, element.find(' '));
    out += ">\n";
}

void append_count_item(std::string& out, std::string_view css_class, unsigned long long count,
                       std::string_view what) {
    out += "<li class=\"";
    out += css_class;
    out += "\"><strong>";
    append_count(out, count);
    out += "</strong> ";
    append_escaped(out, what);
    out += "</li>\n";
}

std::string threshold_words(double threshold) {
    std::string words;
    append_shortest(words, threshold);
    return words + " ppb";
}

void append_heading(std::string& out, const SummaryHeading& heading, const SummaryRows& rows) {
    append_element(out, "h1", "Screening summary: " + heading.input_name);
    append_element(out, "p class=\"meta\"",
                   heading.date + " \xC2\xB7 tolvane3 " + heading.model_version +
                       " \xC2\xB7 concentrations in ppb (\xC2\xB5g/L)");
    out += "<ul class=\"counts\">\n";
    append_count_item(out, "read", rows.read, "rows read");
    append_count_item(out, "screened", rows.screened, "screened");
    append_count_item(out, "rejected", rows.rejected, "rejected");
    append_count_item(out, "skipped", rows.skipped, "empty lines skipped");
    if (rows.threshold) {
        const std::string limit = threshold_words(*rows.threshold);
        append_count_item(out, "above", rows.above, "above the threshold of " + limit);
        // Taken as the remainder, so that this item and the one before it add up to the screened
        // total.
        append_count_item(out, "below", rows.screened - rows.above, "at or below " + limit);
    }
    out += "</ul>\n";
}

void append_legend(std::string& out, const SummaryRows& rows) {
    out += "<p class=\"legend\">";
    if (rows.threshold) {
        out += "<span class=\"swatch below\"></span>at or below the threshold";
        out += "<span class=\"swatch above\"></span>above the threshold (dashed line: ";
        append_escaped(out, threshold_words(*rows.threshold));
        out += ")";
    } else {
        out += "<span class=\"swatch below\"></span>screened concentration (no threshold given)";
    }
    out +=
        "; * and a dashed outline: Koc beyond the limit of the regression, where its fixed factor applies; "
        "zero and negative concentrations have no place on a log axis and are drawn at its start.</p>\n";
}

void append_ranking(std::string& out, std::span<const ScreenedChemical> ranked, const SummaryRows& rows) {
    // first() must not be asked for more than the span holds, hence the min with the limit of 50.
    const std::span<const ScreenedChemical> top = ranked.first(std::min(ranked.size(), chart_bar_limit));
    // The axis is fitted to the drawn bars and the threshold alone; a value ranked below the bar
    // limit does not stretch it.
    std::vector<float> drawn;
    for (const ScreenedChemical& c : top) drawn.push_back(c.concentration);
    const double* threshold = rows.threshold ? &*rows.threshold : nullptr;
    const LogAxis axis = log_axis_for(drawn, threshold, bar_axis_start, bar_axis_end);
    append_element(out, "h2",
                   rows.screened > top.size() ? "The " + std::to_string(top.size()) + " highest of " +
                                                    std::to_string(rows.screened) + " screened chemicals"
                                              : "Screened chemicals, highest first");
    append_legend(out, rows);
    append_ranking_chart(out, top, axis, rows.threshold, rows.screened);
    // The histogram brings in the rows that the bars leave out, so it is skipped when the chart
    // already shows everything: 50 screened rows, all ranked, give no histogram, while 51 do.
    if (rows.screened > top.size()) {
        append_element(out, "h2", "All " + std::to_string(rows.screened) + " concentrations by decade");
        append_decade_histogram(out, rows.decades, rows.threshold);
    }
}

void append_header_cell(std::string& out, std::string_view text) {
    out += "<th scope=\"col\">";
    append_escaped(out, text);
    out += "</th>";
}

void append_cell(std::string& out, std::string_view css_class, std::string_view text) {
    out += "<td";
    if (!css_class.empty()) {
        out += " class=\"";
        out += css_class;
        out += '"';
    }
    out += '>';
    append_escaped(out, text);
    out += "</td>";
}

void append_number_cell(std::string& out, float value) {
    out += "<td class=\"number\">";
    append_shortest(out, value);
    out += "</td>";
}

void append_ranked_table(std::string& out, std::span<const ScreenedChemical> ranked,
                         const SummaryRows& rows) {
    // summary_page already prints a sentence for this case, so no empty table follows it.
    if (ranked.empty()) return;
    append_element(out, "h2", "Ranking");
    out += "<table id=\"ranking-table\">\n";
    // The ranked list may hold fewer rows than were screened, and this comparison picks the
    // caption that says so.
    append_element(out, "caption",
                   ranked.size() < rows.screened
                       ? "The " + std::to_string(ranked.size()) + " highest of " +
                             std::to_string(rows.screened) +
                             " screened chemicals; the results table holds every row."
                       : "Every screened chemical, highest concentration first.");
    out += "<thead><tr>";
    for (const char* name : {"Rank", "Chemical", "Concentration (ppb)", "Koc (mL/g)", "Half-life (days)",
                             "Koc beyond the limit", "Row"}) {
        append_header_cell(out, name);
    }
    // This column and its cell in the loop depend on the same condition; change both together or
    // headers and cells no longer line up.
    if (rows.threshold) append_header_cell(out, "Above the threshold");
    out += "</tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const ScreenedChemical& c = ranked[i];
        // The same above_threshold test as the chart uses, so a row's flag and its bar's colour
        // agree.
        const bool above = rows.threshold && above_threshold(c.concentration, *rows.threshold);
        out += above ? "<tr class=\"above\">" : "<tr>";
        append_cell(out, "number", std::to_string(i + 1));
        out += "<th scope=\"row\">";
        append_escaped(out, c.chemical);
        out += "</th>";
        // The stored text, not a newly formatted number, so the table shows the same digits as the
        // bar's value.
        append_cell(out, "number", c.concentration_text);
        append_number_cell(out, c.koc);
        append_number_cell(out, c.half_life);
        append_cell(out, "", c.beyond_koc_limit ? "yes" : "no");
        append_cell(out, "number", std::to_string(c.row));
        if (rows.threshold) append_cell(out, "flag-above", above ? "yes" : "no");
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
}

void append_rejected_table(std::string& out, const SummaryRows& rows) {
    if (rows.rejected == 0) return;
    append_element(out, "h2", "Rejected rows");
    out += "<table id=\"rejected-table\">\n";
    // The rejected count may exceed the number of rows kept in the list; 200 rejected with 100
    // kept reads as the first 100 of 200.
    append_element(out, "caption",
                   rows.rejected_rows.size() < rows.rejected
                       ? "The first " + std::to_string(rows.rejected_rows.size()) + " of " +
                             std::to_string(rows.rejected) +
                             " rejected rows; the results table holds every row."
                       : "Rows that were not screened, and why.");
    out += "<thead><tr>";
    for (const char* name : {"Row", "Chemical", "Reason"}) append_header_cell(out, name);
    out += "</tr></thead>\n<tbody>\n";
    for (const RejectedRow& r : rows.rejected_rows) {
        out += "<tr>";
        append_cell(out, "number", std::to_string(r.row));
        out += "<th scope=\"row\">";
        append_escaped(out, r.chemical);
        out += "</th>";
        append_cell(out, "", r.reason);
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
}

}  // namespace

std::string summary_page(const SummaryHeading& heading, SummaryRows& rows) {
    const std::vector<ScreenedChemical>& ranked = ranked_rows(rows);
    std::string out;
    // An estimate that spares reallocations, not a limit: 100 ranked rows reserve 4096 + 40000 =
    // 44096 bytes, and the string still grows past that when needed.
    out.reserve(4096 + ranked.size() * 400);
    // Empty elements are self-closed and the XHTML namespace is declared, so that an XML parser
    // can read the page as well as an HTML one.
    out +=
        "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
        "<meta charset=\"utf-8\"/>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n";
    append_element(out, "title", "Screening summary: " + heading.input_name);
    out += "<style>";
    // Appended raw, since HTML does not decode character references inside a style element; the
    // sheet must therefore stay free of < and & for an XML parser.
    out += summary_page_style;
    out += "</style>\n</head>\n<body>\n";
    append_heading(out, heading, rows);
    if (ranked.empty()) {
        append_element(out, "p", "No row was screened, so there is nothing to rank.");
    } else {
        append_ranking(out, ranked, rows);
    }
    append_ranked_table(out, ranked, rows);
    append_rejected_table(out, rows);
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace tolvane
