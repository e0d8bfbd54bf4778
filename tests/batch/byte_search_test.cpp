// The word-at-a-time search against a byte-by-byte look, over every length
// up to a few words, every starting point and every place of a stop byte:
// the edges where the whole words end and the bytes after them begin.
#include <gtest/gtest.h>

#include <string>

#include "batch/byte_search.h"

namespace tolvane {
namespace {

std::size_t first_stop_bytewise(std::string_view text, std::size_t from, const StopBytes& stops) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (is_stop_byte(text[i], stops)) return i;
    }
    return text.size();
}

TEST(ByteSearch, FindsTheFirstStopByteAsAByteByByteLookDoes) {
    constexpr StopBytes stops = stop_bytes({',', '"', '\r', '\n'});
    // Text around the stops that is close to them in value, and bytes with
    // the high bit set, where a word's arithmetic could borrow or carry.
    const std::string fillers[] = {"a", "+", "\xAC", "\x80", "-", "#"};
    for (const std::string& filler : fillers) {
        for (std::size_t size = 0; size <= 40; ++size) {
            std::string text;
            for (std::size_t k = 0; k < size; ++k) text += filler[k % filler.size()];
            for (std::size_t from = 0; from <= size; ++from) {
                // No stop at all, then one stop at each place, then two.
                EXPECT_EQ(find_stop_byte(text, from, stops), size) << size << " " << from;
                for (std::size_t at = 0; at < size; ++at) {
                    for (const char stop : {',', '"', '\r', '\n'}) {
                        std::string with_stop = text;
                        with_stop[at] = stop;
                        EXPECT_EQ(find_stop_byte(with_stop, from, stops),
                                  first_stop_bytewise(with_stop, from, stops))
                            << size << " " << from << " " << at;
                        if (at + 3 < size) {
                            with_stop[at + 3] = '"';
                            EXPECT_EQ(find_stop_byte(with_stop, from, stops),
                                      first_stop_bytewise(with_stop, from, stops))
                                << size << " " << from << " " << at << " and " << at + 3;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tolvane
