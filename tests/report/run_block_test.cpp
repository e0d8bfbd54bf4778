/*
 * Compares the run blocks rendered into a string with the same blocks written record by record
 * through a report file. Edge values and pseudo-random ones are gathered as Block lists, and one
 * comparison function renders each list both ways and describes the first block that differs. Two
 * more tests check that a reserved string is not reallocated and that rendered presses, appended
 * to a file, give the worked report.
 */
#include "report/run_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/press.h"
#include "report/report_writer.h"
#include "tests/platform/test_files.h"
#include "tests/report/expect_done.h"
#include "tests/report/record_path_reference.h"
#include "tests/report/worked_report.h"

namespace tolvane {
namespace {

using test_support::expect_done;
using test_support::file_contents;
using test_support::TempDir;

// The arguments of one run block. Members are filled by position in block_of, so their order
// matters.
struct Block {
    LocalTime now;
    FieldText chemical;
    ScreeningInputs inputs;
    ScreeningResult result;
};

// Makes bytes readable in a failure message: a line feed is shown as \n followed by a real line
// break, which puts each record on its own line, and other bytes outside printable ASCII appear as
// hex, such as \x0D for the carriage return.
std::string shown(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, 0xE9 would be negative and print as FFFFFFE9; the cast keeps it to
        // two hex digits, which fit the buffer.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            text += "\\n\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

// Gives the floats as bit patterns, because neighbouring floats and different NaNs can look alike
// in decimal. The pattern can be put back into a test with bit_cast.
std::string described(const Block& b) {
    // The longest text has 209 characters: 94 fixed ones, six ints of up to 11, six patterns of 8
    // and the flag.
    char numbers[256];
    std::snprintf(
        numbers, sizeof numbers,
        "time %d/%d/%d %d:%d:%d; bits rate %08X applications %08X total_use %08X koc %08X "
        "half_life %08X concentration %08X; beyond %d; name ",
        b.now.month, b.now.day, b.now.year, b.now.hour, b.now.minute, b.now.second,
        std::bit_cast<std::uint32_t>(b.inputs.application_rate),
        std::bit_cast<std::uint32_t>(b.inputs.applications), std::bit_cast<std::uint32_t>(b.result.total_use),
        std::bit_cast<std::uint32_t>(b.inputs.koc), std::bit_cast<std::uint32_t>(b.inputs.half_life),
        std::bit_cast<std::uint32_t>(b.result.concentration), b.result.koc_out_of_range);
    return numbers + shown(trim_trailing_blanks(b.chemical));
}

// Renders the blocks both ways, the reference through a real report file, and
// tells the first block whose bytes differ.
void expect_same_bytes_as_the_record_path(const std::vector<Block>& blocks) {
    TempDir dir;
    const std::string path = dir / "reference.txt";
    TextRecordFile reference;
    expect_done(reference.open_append(report_unit, field_text_from(path)));
    expect_done(reference.hold_records_in_blocks(1 << 20));
    expect_done(test_support::write_banner_by_records(reference));
    std::string rendered(banner_records());
    // The size of the rendered text after each block, kept so that a differing byte can be traced
    // back to its block.
    std::vector<std::size_t> block_ends;
    for (const Block& b : blocks) {
        expect_done(
            test_support::write_run_block_by_records(reference, b.now, b.chemical, b.inputs, b.result));
        append_run_block(rendered, b.now, b.chemical, b.inputs, b.result);
        block_ends.push_back(rendered.size());
    }
    // Closed before the file is read back, so that records still held in memory are in it.
    expect_done(reference.close());
    const std::string expected = file_contents(path);
    if (rendered == expected) return;

    // Stops at the first unequal byte, or at the end of the shorter text when one is the beginning
    // of the other.
    std::size_t differs = 0;
    while (differs < rendered.size() && differs < expected.size() && rendered[differs] == expected[differs]) {
        ++differs;
    }
    // An end equal to the offset belongs to the block before: with ends 1500 and 2300, byte 1500
    // is the first of block 1, so the comparison must be <= and not <.
    std::size_t block = 0;
    while (block < block_ends.size() && block_ends[block] <= differs) ++block;
    if (block == block_ends.size()) {
        ADD_FAILURE() << "the banner or the end differs at byte " << differs;
        return;
    }
    // For a block after the first, everything before the difference agrees, so one offset starts
    // the block in both texts. The reference's own block end is not recorded, so up to 2048 bytes
    // of it are shown, which may run into the blocks that follow.
    const std::size_t start = block == 0 ? banner_records().size() : block_ends[block - 1];
    ADD_FAILURE() << "block " << block << " (" << described(blocks[block]) << ")\nrendered:\n"
                  << shown(rendered.substr(start, block_ends[block] - start)) << "record path:\n"
                  << shown(expected.substr(start, std::min<std::size_t>(expected.size() - start, 2048)));
}

ScreeningInputs worked_inputs() { return {1.5f, 2.0f, 250.0f, 45.5f}; }

Block block_of(const LocalTime& now, std::string_view name, const ScreeningInputs& inputs,
               const ScreeningResult& result) {
    return {now, field_text_from(name), inputs, result};
}

// Floats at the edges of the fields: where a field overflows into asterisks,
// where rounding carries into another digit or exponent, ties, and the
// values that are not numbers; each with its neighbours and its negative.
std::vector<float> edge_floats() {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Two examples of what is decided here: in four columns with one decimal, 99.9 fits but a
    // value rounded up to 100.0 does not. 999999.999f is stored as 1000000, which overflows ten
    // columns with three decimals, while its lower neighbour 999999.9375 rounds to 999999.938 and
    // fits.
    const float bases[] = {
        0.0f,
        1.0f,
        0.5f,
        0.05f,
        0.25f,
        0.0625f,
        0.0005f,
        0.00005f,
        0.0015f,
        0.95f,
        9.95f,
        9.5f,
        99.95f,
        99.94999f,
        999.95f,
        9999.95f,
        99999.9995f,
        999999.9995f,
        999999.999f,
        9999999.0f,
        99999999.5f,
        999999999.0f,
        0.995f,
        9.995f,
        9.9949f,
        1.0e10f,
        1.0e-10f,
        9.995e-10f,
        9.9951e9f,
        123456789.0f,
        1800.0f,
        9995.0f,
        250.0f,
        45.5f,
        3.0f,
        0.1f,
        1.0e-38f,
        1.0e38f,
        3.0e-45f,
        1.4e-45f,
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(),
        infinity,
        std::numeric_limits<float>::quiet_NaN(),
        std::bit_cast<float>(std::uint32_t{0x7F800001}),  // a signalling NaN
        std::bit_cast<float>(std::uint32_t{0x7FFFFFFF}),
    };
    std::vector<float> values;
    for (const float base : bases) {
        // The steps also work at the ends: below infinity lies the largest float, infinity has
        // nothing above it, and a NaN stays a NaN.
        for (const float v : {base, std::nextafter(base, infinity), std::nextafter(base, -infinity)}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    return values;
}

std::vector<std::string> edge_names() {
    std::vector<std::string> names;
    // The lengths lie around the record limits: 70 is the longest name beside the label, and 79,
    // 158 and 237 fill one, two and three continuation records exactly.
    for (const std::size_t length :
         {0, 1, 9, 69, 70, 71, 78, 79, 80, 81, 149, 157, 158, 159, 160, 236, 237, 238, 255, 256}) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i) name += static_cast<char>('a' + i % 26);
        names.push_back(name);
        if (length >= 2) {
            names.push_back(std::string(length / 2, ' ') + name.substr(length / 2));  // leading blanks
            names.push_back(name.substr(0, length - 1) + "\t");                       // a tab is content
            // Trailing blanks are not part of the name, so this one must come out as its first
            // half alone.
            names.push_back(name.substr(0, length / 2) + std::string(length - length / 2, ' '));
            names.push_back(name.substr(0, length - 2) + "\r\n");  // line breaks shown as blanks
            names.push_back(std::string(length, '\xE9'));
        }
    }
    names.push_back(std::string(256, ' '));
    // Built by count, because a literal would end at its first zero byte.
    names.push_back(std::string(3, '\0') + "x");
    names.push_back("line one\r\n time is  1/ 1/1999\rthree\nfour");
    return names;
}

TEST(RunBlock, EdgeCasesGiveTheRecordPathsBytes) {
    const std::vector<float> floats = edge_floats();
    const std::vector<std::string> names = edge_names();
    constexpr int int_min = std::numeric_limits<int>::min(), int_max = std::numeric_limits<int>::max();
    // Two columns hold 99 and -9 but not 100 or -10, and the four of the year hold 9999 and -999
    // but not 10000 or -1000. The smallest int is included because its negation does not fit an
    // int.
    const LocalTime times[] = {
        test_support::worked_first_press_time,
        {0, 0, 0, 0, 0, 0},
        {9999, 12, 31, 23, 59, 59},
        {10000, 100, 100, 100, 100, 100},
        {-999, -9, -9, -9, -9, -9},
        {-1000, -10, -10, -10, -10, -10},
        {int_min, int_min, int_min, int_min, int_min, int_min},
        {int_max, int_max, int_max, int_max, int_max, int_max},
    };
    std::vector<Block> blocks;
    const ScreeningInputs inputs = worked_inputs();
    const ScreeningResult worked = compute_screening(inputs);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float f = floats[i];
        // edge_floats lists a value and then its negative, so the even indexes, which get the
        // notes, are the values before negation. The flag is set by hand and need not agree with
        // the Koc value.
        const ScreeningResult result{f, f, i % 2 == 0, f};
        blocks.push_back(block_of(times[0], "edge", {f, f, f, f}, result));
    }
    for (const std::string& name : names) {
        for (const bool beyond : {false, true}) {
            ScreeningResult result = worked;
            // Sets only the flag, so the two blocks for a name differ just in the mark and the
            // notes.
            result.koc_out_of_range = beyond;
            blocks.push_back(block_of(times[0], name, inputs, result));
        }
    }
    for (const LocalTime& now : times) blocks.push_back(block_of(now, "time", inputs, worked));
    expect_same_bytes_as_the_record_path(blocks);
}

// Draws the inputs of pseudo-random blocks: every float bit pattern as likely
// as any other for part of them (NaNs, infinities, denormals, negatives), and
// the rest where the fields' digits and rounding are decided.
class RandomBlocks {
public:
    // The same seed draws the same blocks again, as long as the order of the draws below is kept.
    explicit RandomBlocks(std::uint64_t seed) : random_(seed) {}

    Block next() {
        Block b;
        b.now = time();
        b.chemical = field_text_from(name());
        // A braced list is evaluated from left to right, so the four draws have a fixed order,
        // which function arguments would not guarantee.
        b.inputs = {real(), real(), real(), real()};
        b.result.total_use = real();
        b.result.leaching_index = real();
        b.result.concentration = real();
        b.result.koc_out_of_range = below(2) == 1;
        return b;
    }

private:
    // Keeps the low 32 of the generator's 64 bits.
    std::uint32_t bits() { return static_cast<std::uint32_t>(random_()); }
    // A number from 0 to n - 1; n must not be 0.
    std::uint32_t below(std::uint32_t n) { return bits() % n; }

    float real() {
        switch (below(3)) {
            case 0: return std::bit_cast<float>(bits());
            case 1: {  // any magnitude the fields show, either sign
                // How the distribution turns bits into a number is left to the standard library,
                // so a seed may give other blocks with another library.
                const double exponent = std::uniform_real_distribution<double>(-12.0, 12.0)(random_);
                const double magnitude = std::pow(10.0, exponent);
                return static_cast<float>(below(2) ? -magnitude : magnitude);
            }
            // With scale 100, digits 100 and a draw of 123, floor(12.3) + 0.5 is 12.5 and the tie
            // is 0.125, halfway between 0.12 and 0.13.
            default: {  // a few ulps from a tie of one, two or three decimals
                const double scale = std::pow(10.0, below(4));
                const double digits = std::pow(10.0, below(10));
                const double tie = (std::floor(digits * (below(1000) / 1000.0)) + 0.5) / scale;
                float v = static_cast<float>(below(2) ? -tie : tie);
                // Zero to four steps, each with its own direction, so they may cancel and leave
                // the float nearest the tie itself.
                for (std::uint32_t step = below(5); step > 0; --step) {
                    v = std::nextafter(v, (below(2) ? 1 : -1) * std::numeric_limits<float>::infinity());
                }
                return v;
            }
        }
    }

    // Three times in four a value from low to high, both included. The rest is split between
    // arbitrary ints and numbers from -100000 to 99999, to overflow the two and four columns of
    // the time line.
    int clock_value(int low, int high) {
        if (below(4) != 0) return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
        return below(2) ? static_cast<int>(bits()) : static_cast<int>(below(200000)) - 100000;
    }
    LocalTime time() {
        return {clock_value(1900, 2100), clock_value(1, 12), clock_value(1, 31),
                clock_value(0, 23),      clock_value(0, 59), clock_value(0, 59)};
    }

    std::string name() {
        static constexpr std::string_view kinds[] = {
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
            " ",
            "\t",
            "\r\n",
            "\x80\x9F\xA0\xE9\xFF",
            "!\"#*,-./:;?@"};
        // The + 1 lets a name fill the whole field.
        const std::uint32_t length = below(FieldText::size + 1);
        std::string text;
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint32_t kind = below(10);
            // Draws 0 to 4 take the letters and digits, and 5 to 9 take entries 1 to 5. From
            // "\r\n" one character is picked, so lone carriage returns and line feeds occur as
            // well.
            const std::string_view from = kinds[kind < 5 ? 0 : kind - 4];  // letters half the time
            text += from[below(static_cast<std::uint32_t>(from.size()))];
        }
        return text;
    }

    std::mt19937_64 random_;
};

TEST(RunBlock, PseudoRandomBlocksGiveTheRecordPathsBytes) {
    constexpr std::uint64_t seed = 20261217;
    constexpr std::size_t rounds = 20, blocks_per_round = 10000;
    RandomBlocks random(seed);
    // 20 rounds of 10000 blocks keep only one round's texts in memory. The generator runs on
    // through the rounds, so repeating a later round means drawing the earlier ones first.
    for (std::size_t round = 0; round < rounds; ++round) {
        std::vector<Block> blocks;
        for (std::size_t i = 0; i < blocks_per_round; ++i) blocks.push_back(random.next());
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        expect_same_bytes_as_the_record_path(blocks);
        // A difference is reported without ending the test, so this return keeps later rounds from
        // adding more of the same.
        if (HasFailure()) return;
    }
}

TEST(RunBlock, AReusedStringTakesBlocksWithoutGrowing) {
    const ScreeningInputs inputs = worked_inputs();
    ScreeningResult result = compute_screening(inputs);
    result.koc_out_of_range = true;  // the largest block
    const FieldText longest = field_text_from(std::string(FieldText::size, 'x'));
    std::string blocks;
    blocks.reserve(100 * max_run_block_size);
    // An unchanged address after 300 appended blocks shows that the reserve was enough and that
    // clear() kept the storage.
    const char* const storage = blocks.data();
    for (int round = 0; round < 3; ++round) {
        blocks.clear();
        for (int i = 0; i < 100; ++i)
            append_run_block(blocks, test_support::worked_first_press_time, longest, inputs, result);
        EXPECT_EQ(blocks.data(), storage);
    }
    EXPECT_EQ(blocks.size(), 100 * run_block_size(longest, true));
    // Ties the constant to the computed size: the longest name with the notes must fit
    // max_run_block_size, or the reserve above would be too small.
    EXPECT_LE(run_block_size(longest, true), max_run_block_size);
}

// The batch's two steps give the dialog's press byte for byte: the worked
// example rendered into one string and appended as one group.
TEST(RunBlock, RenderedPressesAreTheWorkedReport) {
    TempDir dir;
    const std::string path = dir / "report.txt";
    std::string presses;
    // Only the first press carries the banner, as in the worked report.
    render_press(presses, true, test_support::worked_first_press_time, field_text_from("compound A"),
                 worked_inputs(), compute_screening(worked_inputs()));
    const ScreeningInputs second{0.5f, 4.0f, 12000.0f, 1800.0f};
    render_press(presses, false, test_support::worked_second_press_time, field_text_from("compound B"),
                 second, compute_screening(second));
    // The bytes must not depend on the block size: 64 is less than one hyphen record, which takes
    // 75 bytes with its line end, and 65536 holds the whole report.
    for (const std::size_t block_size : {std::size_t{0}, std::size_t{64}, std::size_t{1} << 16}) {
        std::filesystem::remove(path);
        TextRecordFile report;
        expect_done(report.open_append(report_unit, field_text_from(path)));
        expect_done(report.hold_records_in_blocks(block_size));
        expect_done(append_rendered_presses(report, presses));
        expect_done(report.close());
        EXPECT_EQ(file_contents(path), test_support::worked_report) << block_size;
    }
}

}  // namespace
}  // namespace tolvane
