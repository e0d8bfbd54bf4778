/*
 * Writes two SVG drawings as text onto the end of a caller's string: ranked horizontal bars and a
 * column histogram. Each opens with append_svg_start, adds its shapes through the line and text
 * helpers, and closes the element itself, so a drawing is complete once its function returns. In
 * the ranked chart the ticks, bars and threshold line all get their x from x_of with the same
 * LogAxis, which keeps them aligned. Nothing is kept between calls.
 */
#include "summary/charts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "summary/markup.h"

namespace tolvane {

namespace {

constexpr double name_right = bar_axis_start - 8;
constexpr double axis_label_y = 16;
constexpr double first_bar_y = 28;
constexpr double row_height = 20;
constexpr double bar_height = 14;
constexpr std::size_t name_characters_shown = 40;

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// At most `characters` characters of a UTF-8 text, an ellipsis for the rest.
std::string shortened(std::string_view text, std::size_t characters) {
    // Counts characters by their first bytes, so in valid UTF-8 the cut at i falls between two
    // characters. The ellipsis appears only once a further character is found: a name of exactly
    // 40 comes back whole, one of 41 as 40 plus the ellipsis.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuation_byte(text[i])) continue;
        if (seen == characters) return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
        ++seen;
    }
    return std::string(text);
}

void append_attribute(std::string& out, std::string_view name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    append_coordinate(out, value);
    out += '"';
}

void append_line(std::string& out, std::string_view css_class, double x1, double y1, double x2, double y2) {
    out += "<line class=\"";
    out += css_class;
    out += '"';
    append_attribute(out, "x1", x1);
    append_attribute(out, "y1", y1);
    append_attribute(out, "x2", x2);
    append_attribute(out, "y2", y2);
    out += "/>\n";
}

// Only the text is escaped; css_class goes out as it is and has to be free of markup characters. y
// is the text's baseline, not its top.
void append_text(std::string& out, std::string_view css_class, double x, double y, std::string_view text) {
    out += "<text class=\"";
    out += css_class;
    out += '"';
    append_attribute(out, "x", x);
    append_attribute(out, "y", y);
    out += '>';
    append_escaped(out, text);
    out += "</text>\n";
}

// The ids of the title and desc are derived from id, which also ties them to aria-labelledby, so
// id must be unique within the page and need no escaping. The element is left open for the caller
// to close.
void append_svg_start(std::string& out, std::string_view id, double width, double height,
                      std::string_view title, std::string_view description) {
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" id=\"";
    out += id;
    out += "\" aria-labelledby=\"";
    out += id;
    out += "-title ";
    out += id;
    out += "-desc\" viewBox=\"0 0 ";
    append_coordinate(out, width);
    out += ' ';
    append_coordinate(out, height);
    out += '"';
    append_attribute(out, "width", width);
    append_attribute(out, "height", height);
    out += ">\n<title id=\"";
    out += id;
    out += "-title\">";
    append_escaped(out, title);
    out += "</title>\n<desc id=\"";
    out += id;
    out += "-desc\">";
    append_escaped(out, description);
    out += "</desc>\n";
}

std::string threshold_text(double threshold) {
    std::string text = "threshold ";
    append_shortest(text, threshold);
    text += " ppb";
    return text;
}

void append_axis(std::string& out, const LogAxis& axis, double bottom) {
    const int step = decades_per_label(axis);
    for (int decade = axis.first_decade; decade <= axis.last_decade; ++decade) {
        const double x = x_of(axis, std::pow(10.0, decade));
        out += "<g class=\"tick\" data-decade=\"";
        out += std::to_string(decade);
        out += "\">";
        append_line(out, "grid", x, axis_label_y + 4, x, bottom);
        // Counted from the first decade, so that one is always labelled, while the last may not
        // be: with 13 decades between the ends the step is 2, and offsets 0, 2 and so on to 12 get
        // labels but 13 does not.
        if ((decade - axis.first_decade) % step == 0) {
            append_text(out, "decade", x, axis_label_y, decade_label(decade));
        }
        out += "</g>\n";
    }
    append_text(out, "unit", name_right - 24, axis_label_y, "ppb");
}

std::string bar_title(std::size_t rank, const ScreenedChemical& chemical, std::optional<double> threshold) {
    std::string title =
        std::to_string(rank) + ". " + chemical.chemical + ": " + chemical.concentration_text + " ppb";
    if (threshold) {
        title += above_threshold(chemical.concentration, *threshold) ? ", above the threshold"
                                                                     : ", not above the threshold";
    }
    if (chemical.beyond_koc_limit) title += ", Koc beyond the limit (fixed factor)";
    // Negated so that a NaN is caught along with zero and negatives.
    if (!(chemical.concentration > 0)) title += ", drawn at the axis start: no place on a log axis";
    return title;
}

void append_bar(std::string& out, std::size_t rank, const ScreenedChemical& chemical, const LogAxis& axis,
                std::optional<double> threshold, double y) {
    // Without a threshold this stays false and the bar gets the below class, hence the first
    // colour.
    const bool above = threshold && above_threshold(chemical.concentration, *threshold);
    // x_of stays within the axis ends, so the width below cannot be negative; a value with no
    // place on the axis gives a bar of width zero.
    const double end = x_of(axis, chemical.concentration);
    out += "<g class=\"bar";
    out += above ? " above" : " below";
    if (chemical.beyond_koc_limit) out += " koc-limit";
    out += "\" data-rank=\"" + std::to_string(rank) + "\" data-row=\"" + std::to_string(chemical.row) +
           "\">\n<title>";
    append_escaped(out, bar_title(rank, chemical, threshold));
    out += "</title>\n";
    append_text(out, "name", name_right, y + bar_height - 3,
                shortened(chemical.chemical, name_characters_shown));
    out += "<rect";
    append_attribute(out, "x", axis.x_start);
    append_attribute(out, "y", y);
    append_attribute(out, "width", end - axis.x_start);
    append_attribute(out, "height", bar_height);
    out += "/>\n";
    std::string value = chemical.concentration_text;
    if (chemical.beyond_koc_limit) value += " *";
    if (!(chemical.concentration > 0)) value += " (not on a log axis)";
    append_text(out, "value", end + 4, y + bar_height - 3, value);
    out += "</g>\n";
}

}  // namespace

std::string decade_label(int decade) {
    // The range checks also keep the repeat counts from going negative, which the cast would turn
    // into huge sizes. -3 gives two zeros and so 0.001, 4 gives 10000, and 5 falls through to 1E5.
    if (decade >= -3 && decade < 0) {
        return "0." + std::string(static_cast<std::size_t>(-decade - 1), '0') + "1";
    }
    if (decade >= 0 && decade <= 4) return "1" + std::string(static_cast<std::size_t>(decade), '0');
    return "1E" + std::to_string(decade);
}

void append_ranking_chart(std::string& out, std::span<const ScreenedChemical> top, const LogAxis& axis,
                          std::optional<double> threshold, unsigned long long screened) {
    // An empty list still gets the height of one row; three rows end at 28 + 3 * 20 = 88.
    const double bottom =
        first_bar_y + static_cast<double>(std::max<std::size_t>(top.size(), 1)) * row_height;
    // The extra height under a threshold holds its label, whose baseline is at bottom + 18.
    const double height = bottom + (threshold ? 24 : 8);
    std::string description = "Horizontal bars on a logarithmic ppb axis, highest concentration first: ";
    description += std::to_string(top.size()) + " of " + std::to_string(screened) + " screened chemicals.";
    if (threshold) {
        description += " A vertical line marks the " + threshold_text(*threshold) +
                       "; bars beyond it are in the second colour.";
    }
    append_svg_start(out, "ranking", chart_width, height, "Screened chemicals ranked by concentration",
                     description);
    append_axis(out, axis, bottom);
    for (std::size_t i = 0; i < top.size(); ++i) {
        // The offset of 3 centres the 14-unit bar in its 20-unit row.
        append_bar(out, i + 1, top[i], axis, threshold,
                   first_bar_y + static_cast<double>(i) * row_height + 3);
    }
    // Drawn after the bars, because SVG paints later shapes on top and the line has to stay
    // visible across them.
    if (threshold) {
        const double x = x_of(axis, *threshold);
        out += "<g class=\"threshold\" data-ppb=\"";
        append_shortest(out, *threshold);
        out += "\">\n";
        append_line(out, "threshold-line", x, axis_label_y + 4, x, bottom + 4);
        append_text(out, "threshold-label", x, bottom + 18, threshold_text(*threshold));
        out += "</g>\n";
    }
    out += "</svg>\n";
}

void append_decade_histogram(std::string& out, const DecadeCounts& counts, std::optional<double> threshold) {
    struct Column {
        std::string label;  // under the column
        std::string range;  // in its title
        std::string key;    // data-decade
        unsigned long long count;
        bool above;
    };
    std::vector<Column> columns;
    if (counts.zero_or_less > 0) {
        columns.push_back({"0 or less", "0 or less", "zero-or-less", counts.zero_or_less, false});
    }
    if (!counts.by_decade.empty()) {
        const int first = counts.by_decade.begin()->first;
        const int last = counts.by_decade.rbegin()->first;
        // Walks each decade between the extremes, not just the stored ones, so gaps show as zero
        // columns: keys -2 and 1 give four columns.
        for (int decade = first; decade <= last; ++decade) {
            const auto found = counts.by_decade.find(decade);
            // A column counts as above only if its lower end exceeds the threshold. With a
            // threshold of 5 the column from 1 to 10 stays below although some of its values may
            // be above; the one from 10 to 100 is above.
            columns.push_back({decade_label(decade),
                               "from " + decade_label(decade) + " to " + decade_label(decade + 1),
                               std::to_string(decade), found == counts.by_decade.end() ? 0 : found->second,
                               threshold && std::pow(10.0, decade) > *threshold});
        }
    }
    if (counts.infinite > 0) {
        columns.push_back({"infinite", "infinite", "infinite", counts.infinite, threshold.has_value()});
    }
    if (counts.not_a_number > 0) {
        columns.push_back({"NaN", "not a number", "not-a-number", counts.not_a_number, false});
    }

    constexpr double column_width = 64;
    constexpr double left = 16;
    constexpr double top = 24;
    constexpr double plot_height = 140;
    // Starts at 1 so that the division for the column height is never by zero.
    unsigned long long most = 1;
    for (const Column& c : columns) most = std::max(most, c.count);
    // Up to 14 columns fit into 960 units; a fifteenth widens the drawing to 32 + 15 * 64 = 992.
    const double width = std::max(chart_width, left * 2 + column_width * static_cast<double>(columns.size()));
    const double baseline = top + plot_height;
    append_svg_start(out, "decades", width, baseline + 44, "Every screened concentration, counted by decade",
                     "Columns of counts, one per decade of ppb from the lowest to the highest, each labelled "
                     "with its lower end; the columns wholly above the threshold are in the second colour.");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        const double x = left + column_width * static_cast<double>(i);
        // Linear in the count: with a maximum of 200, a count of 50 is 35 units high. y grows
        // downwards in SVG, so the rect starts at baseline - h.
        const double h = plot_height * static_cast<double>(c.count) / static_cast<double>(most);
        out += "<g class=\"decade-count";
        out += c.above ? " above" : " below";
        out += "\" data-decade=\"" + c.key + "\" data-count=\"" + std::to_string(c.count) + "\">\n<title>";
        append_escaped(out, c.range + " ppb: " + std::to_string(c.count));
        out += "</title>\n<rect";
        append_attribute(out, "x", x + 6);
        append_attribute(out, "y", baseline - h);
        append_attribute(out, "width", column_width - 12);
        append_attribute(out, "height", h);
        out += "/>\n";
        append_text(out, "count", x + column_width / 2, baseline - h - 4, std::to_string(c.count));
        append_text(out, "decade-range", x + column_width / 2, baseline + 16, c.label);
        out += "</g>\n";
    }
    append_line(out, "baseline", left, baseline, left + column_width * static_cast<double>(columns.size()),
                baseline);
    out += "</svg>\n";
}

}  // namespace tolvane
