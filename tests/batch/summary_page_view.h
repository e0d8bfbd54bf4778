/*
 * Runs the checker script on a page and turns its output into lists keyed by kind. Each output
 * line is split at tabs: the first field becomes the key, the rest one item under it, in output
 * order. If the command can't be started, the view stays at its defaults.
 */
#pragma once

// What a reader sees of a summary page, as told by summary_page_check.py
// (which reads the page with Python's XML parser): items by kind, each as
// its fields.

#include <cstdio>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tolvane::batch_testing {

struct PageView {
    bool well_formed = false;
    std::map<std::string, std::vector<std::vector<std::string>>> items;

    // An absent kind gives one shared empty list. Other references point into this view and must
    // not outlive it.
    const std::vector<std::vector<std::string>>& of(const std::string& kind) const {
        static const std::vector<std::vector<std::string>> none;
        const auto found = items.find(kind);
        return found == items.end() ? none : found->second;
    }
};

inline std::vector<std::string> checker_fields(const std::string& line) {
    // Starting with one field makes even an empty line yield one, so front() is valid for
    // view_page.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            fields.emplace_back();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            // Both characters are consumed together, so two backslashes and a t give a backslash
            // and a t, not a tab.
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            fields.back() += line[i];
        }
    }
    return fields;
}

inline PageView view_page(const std::string& page) {
    const std::string command = "/usr/bin/python3 " TOLVANE_SUMMARY_PAGE_CHECK " '" + page + "'";
    PageView view;
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return view;
    std::string text;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    const int status = ::pclose(out);
    // Items are parsed even after a failed exit; only this flag tells the two apart.
    view.well_formed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> fields = checker_fields(text.substr(start, end - start));
        const std::string kind = fields.front();
        fields.erase(fields.begin());
        view.items[kind].push_back(std::move(fields));
        start = end + 1;
    }
    return view;
}

}  // namespace tolvane::batch_testing
