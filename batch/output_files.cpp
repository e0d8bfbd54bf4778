#include "batch/output_files.h"

#include <array>
#include <string_view>

#include "platform/streams.h"

namespace tolvane {

namespace {

// One of the files as the clash check sees it.
struct NamedFile {
    std::string_view role;  // "input", "report", "results", "summary"
    std::string name;       // as given, or the standard stream's name
    FileIdentity identity;  // what it leads to, when that is a file or pipe
    std::string absolute;   // for a name that leads nowhere yet
};

NamedFile named(std::string_view role, const std::string& name) {
    return {role, name, identity_of_path(name), absolute_path(name)};
}

NamedFile standard(std::string_view role, std::string_view stream_name, StandardStream stream) {
    return {role, std::string(stream_name), identity_of_handle(standard_handle(stream)), {}};
}

bool same_file(const NamedFile& a, const NamedFile& b) {
    if (a.identity.known && b.identity.known) return a.identity == b.identity;
    return !a.absolute.empty() && a.absolute == b.absolute;
}

std::string label(const NamedFile& file) { return std::string(file.role) + " " + file.name; }

}  // namespace

std::string same_file_clash(const BatchOptions& options, FileHandle input) {
    std::array<NamedFile, 4> files{};
    files[0] = options.input == standard_stream
                   ? standard("input", input_label(options), StandardStream::input)
                   : named("input", options.input);
    files[0].identity = identity_of_handle(input);
    std::size_t count = 1;
    // A report named "-" is a file of that name: only the results use the
    // standard stream.
    if (!options.report.empty()) files[count++] = named("report", options.report);
    files[count++] = options.results == standard_stream
                         ? standard("results", results_label(options), StandardStream::output)
                         : named("results", options.results);
    if (!options.summary.empty()) files[count++] = named("summary", options.summary);
    for (std::size_t later = 1; later < count; ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            if (same_file(files[earlier], files[later])) {
                return label(files[later]) + " is the same file as the " + label(files[earlier]) +
                       ": nothing written";
            }
        }
    }
    return {};
}

}  // namespace tolvane
