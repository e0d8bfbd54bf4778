// The table reader against its byte-by-byte reference: tricky tables and
// many pseudo-random ones, each read whole, a byte at a time, in 64 KiB
// blocks and cut at random, must give the reference's records, faults and
// counts.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/batch/byte_by_byte_table_reader.h"

namespace tolvane {
namespace {

using batch_testing::ByteByByteTableReader;
using batch_testing::never_stop;
using batch_testing::read_in_blocks;
using batch_testing::TableReading;
using namespace std::string_literals;

// Makes bytes readable in a failure message: printable ASCII stays, anything else becomes \x and
// two hex digits, so C3 is shown as \xC3. The backslash is escaped too, so that it can't be
// mistaken for the start of an escape. At most 80 bytes are shown, followed by the full size if
// there were more.
std::string shown(std::string_view bytes) {
    std::string text;
    for (const char c : bytes.substr(0, 80)) {
        // char may be signed; without this, bytes from 80 up could give negative indexes into hex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            text += c;
        } else {
            constexpr std::string_view hex = "0123456789ABCDEF";
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 15];
        }
    }
    if (bytes.size() > 80) text += "... (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

// What is compared: the bytes taken before a stop depend on the blocks.
TableReading comparable(TableReading reading) {
    // A reading that was not stopped keeps its count, which must then match the reference exactly.
    if (reading.stopped) reading.bytes_read = 0;
    return reading;
}

// Reads `input` with the reference and with the reader in several cuttings;
// returns the reference's reading.
TableReading expect_same_readings(std::string_view input, const TableFormat& format, std::size_t stop_after,
                                  std::mt19937& random, std::string_view what) {
    // The reference reads the input once, in one piece; each cutting below is compared with that
    // single result.
    const TableReading reference = ByteByByteTableReader(format, stop_after).read(input);
    std::uniform_int_distribution<std::size_t> small(1, 17);
    std::uniform_int_distribution<std::size_t> large(1, 5000);
    struct Cutting {
        const char* what;
        // Gives the size of the next block and is asked again for each one. The random cuttings
        // draw from the caller's generator, so adding or reordering them changes the later cuts,
        // and in the random test the later tables too.
        std::function<std::size_t()> next_size;
        bool fine = false;  // many calls a megabyte, skipped for long tables
    };
    const Cutting cuttings[] = {
        {"whole", [&] { return input.size(); }},
        {"byte by byte", [] { return std::size_t{1}; }, true},
        {"64 KiB blocks", [] { return std::size_t{64 * 1024}; }},
        {"small random blocks", [&] { return small(random); }, true},
        {"large random blocks", [&] { return large(random); }},
    };
    for (const Cutting& cutting : cuttings) {
        // Leaves the long tables, such as those at the 1 MiB limit, to the whole, 64 KiB and large
        // random cuttings.
        if (cutting.fine && input.size() > 100000) continue;
        const TableReading ours = read_in_blocks(input, format, stop_after, cutting.next_size);
        EXPECT_EQ(comparable(ours), comparable(reference))
            << what << ", " << cutting.what << ": " << shown(input);
    }
    return reference;
}

struct TrickyTable {
    const char* what;
    std::string input;
    TableFormat format = {};
};

// This and the next two helpers change a single field and leave the others at TableFormat's
// defaults.
TableFormat with_delimiter(Delimiter delimiter) {
    TableFormat format;
    format.delimiter = delimiter;
    return format;
}

TableFormat in_encoding(TextEncoding encoding) {
    TableFormat format;
    format.encoding = encoding;
    return format;
}

TableFormat skipping(std::size_t lines) {
    TableFormat format;
    format.skip_lines = lines;
    return format;
}

TEST(TableReaderBlocks, TrickyTablesReadAsByteByByte) {
    const std::string long_ascii = "abcdefghijklmnopqrstuvwxyz0123456789";
    // No expected records are listed: a table passes when every cutting agrees with the reference.
    // The long cells are built from 36 characters, with lengths of 7, 8, 9, 36 and 72 bytes.
    // Inputs holding NUL bytes need the s suffix, since a plain literal would end at the first
    // NUL. The UTF-16LE table has a surrogate pair (D83D DE00) and later a lone D800.
    const TrickyTable tables[] = {
        {"empty input", ""},
        {"line ends only", "\r\n\n\r\r\n"},
        {"a header alone, no line end", "a,b,c"},
        {"CR, LF, CR LF and LF CR", "h,i\rA,B\nC,D\r\nE,F\n\rG,H"},
        {"quoted cells with separators, line ends and doubled quotes",
         "h,i\n\"a,\"\"b\"\"\r\nc\",\"\"\n\"\",\"x\"\"\"\"\"\n"},
        {"text after a closing quote, and a quote inside a plain cell", "h,i\n\"a\"bc,d\"e\"\n\"x\"  ,y\n"},
        {"a quote left open", "h,i\n\"open,\nstill open"},
        {"a separator last", "h,i\na,"},
        {"empty cells", ",,,\n,,\n,\n"},
        {"long plain cells around every word boundary",
         "h,i\n" + long_ascii + "," + long_ascii.substr(0, 7) + "\n" + long_ascii.substr(0, 8) + "," +
             long_ascii.substr(0, 9) + "\r\n" + long_ascii + long_ascii + "\r"},
        {"UTF-8 and ill-formed bytes at every offset of a long cell",
         "h\n" + long_ascii + "\xC3\xA9" + long_ascii + "\xE2\x82\xAC\xF0\x9F\x98\x80\n" +
             long_ascii.substr(0, 5) + "\xC3" + long_ascii + "\n\x80" + long_ascii +
             "\xED\xA0\x80\xC0\xAF\xFF\n" + long_ascii.substr(0, 15) + "\xF4\x90\x80\x80"},
        {"byte-order mark, sep= line and comment lines",
         "\xEF\xBB\xBFsep=;\r\n# a comment, with commas\n   \nh;i\na;b,c\n"},
        {"SEP= in capitals, and a sep= line that names no delimiter", "SEP=|\na|b\n", {}},
        {"sep=x is the header", "sep=x\na\n"},
        {"a delimiter given over a sep= line", "sep=;\na,b;c\n", with_delimiter(Delimiter::comma)},
        {"title lines skipped", "Title, with commas\r\nSecond\r\n\r\nh;i\n1;2", skipping(2)},
        {"whitespace: blanks and tabs, at the ends too",
         "  name \t value  \n\t a   b\t\tc \r\n \n  \"q u\"  x\n", with_delimiter(Delimiter::whitespace)},
        {"whitespace found on the header", "name value\na  b\n"},
        {"tabs, bars and semicolons given", "a\tb|c;d\n1\t2|3;4\n", with_delimiter(Delimiter::tab)},
        {"bars", "a|b|c\n\"|\"|x|\n", with_delimiter(Delimiter::bar)},
        {"UTF-16LE with its mark",
         "\xFF\xFE"
         "a\0,\0b\0\n\0\x3D\xD8\x00\xDE,\0\x00\xD8\n\0"s},
        {"UTF-16BE with its mark and an odd last byte", "\xFE\xFF\0a\0,\0b\0\n\0c\0"s},
        {"UTF-16LE asked, no mark", "a\0,\0b\0\r\0\n\0"s, in_encoding(TextEncoding::utf16le)},
        {"Windows-1252 with undefined bytes and long ASCII runs",
         "h,i\n" + long_ascii + "\x80\xE9" + long_ascii + ",\x81\x8D\x8F\x90\x9D" + long_ascii + "\n",
         in_encoding(TextEncoding::windows1252)},
        {"a byte-order mark cut short", "\xEF\xBB"},
        {"NUL bytes", "h,i\n\0,\0\0\n"s},
    };
    // A fixed seed repeats the same cuts on each run with a given standard library; the
    // distributions may differ between libraries.
    std::mt19937 random(1);
    for (const TrickyTable& table : tables) {
        // Stopping early must also give the same records and faults in every cutting; only the
        // byte counts of stopped readings are left out, by comparable().
        for (const std::size_t stop_after : {never_stop, std::size_t{1}, std::size_t{2}}) {
            expect_same_readings(table.input, table.format, stop_after, random, table.what);
        }
    }
}

// A table whose second record, of `cell_count` cells, holds `text` bytes
// of cell text, then `after` (its line end, or nothing: the end of the input).
std::string table_with_big_row(std::size_t cell_count, std::size_t text, std::string_view after) {
    std::string table = "h,i\n";
    // For three cells and 100 bytes of text, two cells hold an x and the last holds 98 y's. The
    // text must be at least cell_count - 1 bytes, or this unsigned subtraction wraps round.
    // Separators are not part of the count.
    const std::size_t last_cell = text - (cell_count - 1);  // the others hold a byte each
    for (std::size_t k = 1; k < cell_count; ++k) table += "x,";
    table.append(last_cell, 'y');
    table += after;
    return table;
}

// A row is refused as soon as it passes a limit, the same for every cutting
// of the bytes; a row at the limits is read whole.
TEST(TableReaderBlocks, RowsJustPastTheLimitsAreRefusedWhereverTheBlocksAreCut) {
    struct LimitCase {
        const char* what;
        std::string input;
        // One entry for each record, the header included, and empty where the record is read
        // without a fault. Comparing the whole list thus checks the number of records too.
        std::vector<std::string> faults;  // of each record
        TableFormat format = {};
    };
    // These messages spell the limits out, so changing row_text_limit or row_cell_limit means
    // changing them as well.
    const std::string long_row = "a row longer than 1 MiB";
    const std::string many_cells = "a row of more than 16384 cells";
    // Commas alone make empty cells, one more than there are commas: 16383 commas give 16384
    // cells, exactly at the limit, and one more comma gives 16385.
    const std::string x_cells(row_cell_limit - 1, ',');
    // The three-cell row at exactly 1 MiB has two commas besides and is still accepted, so only
    // cell text counts. A refused row does not end the reading: the z after it is a normal record.
    // In the last two cases the line would have been skipped had it been shorter; past the limit
    // it becomes the faulty first record, and h;i the second.
    const LimitCase cases[] = {
        {"1 MiB of text", table_with_big_row(3, row_text_limit, "\nz\n"), {"", "", ""}},
        {"1 MiB and a byte, a line end after it",
         table_with_big_row(3, row_text_limit + 1, "\nz\n"),
         {"", long_row, ""}},
        {"1 MiB and a byte, the end of the input after it",
         table_with_big_row(1, row_text_limit + 1, ""),
         {"", long_row}},
        {"1 MiB and a byte in quotes",
         "h\n\"" + std::string(row_text_limit + 1, 'q') + "\"\nz\n",
         {"", long_row, ""}},
        {"16384 cells", "h,i\n" + x_cells + "\nz\n", {"", "", ""}},
        {"16385 cells, a line end after them", "h,i\n" + x_cells + ",\nz\n", {"", many_cells, ""}},
        {"16385 cells, the last empty at the end of the input", "h,i\n" + x_cells + ",", {"", many_cells}},
        {"a comment line past 1 MiB is taken as the header",
         "#" + std::string(row_text_limit, 'c') + "\nh;i\n",
         {long_row, ""}},
        {"a title line past 1 MiB is taken as the header",
         "t," + std::string(row_text_limit, 't') + ";;\nh;i\n",
         {long_row, ""},
         skipping(1)},
    };
    std::mt19937 random(2);
    for (const LimitCase& c : cases) {
        // This is the reference's reading. The check of its faults holds for the block reader too,
        // because the call has already compared the two.
        const TableReading reading = expect_same_readings(c.input, c.format, never_stop, random, c.what);
        std::vector<std::string> faults;
        for (const auto& record : reading.records) faults.push_back(record.fault);
        EXPECT_EQ(faults, c.faults) << c.what;
    }
}

// Pseudo-random tables from pieces heavy in separators, quotes, blanks and
// line ends, with UTF-8, ill-formed bytes, marks and "sep=" lines among them.
std::string random_table(std::mt19937& random) {
    // Repeated entries act as weights: the comma fills three of the 39 places, the bar one. The
    // NUL is built with a count because a literal "\0" would convert to an empty string.
    static const std::vector<std::string> pieces = {
        ",",
        ",",
        ",",
        ";",
        ";",
        "|",
        "\t",
        "\t",
        "\"",
        "\"",
        "\"",
        " ",
        " ",
        "\r",
        "\n",
        "\n",
        "\r\n",
        "a",
        "bc",
        "x y",
        "12.5",
        "#",
        "sep=;\n",
        "sep=|\r\n",
        "\xEF\xBB\xBF",
        "\xFF\xFE",
        "\xFE\xFF",
        "\xC3\xA9",
        "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80",
        "\xC3",
        "\x80",
        "\xFF",
        "\xED\xA0\x80",
        "\xC0\xAF",
        "\x81",
        "\x9D",
        std::string(1, '\0'),
        "\"\"",
    };
    // The upper bound is inclusive, so pieces.size() itself can be drawn; it is one past the last
    // index and must be tested before indexing.
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size());  // the last: a run of letters
    std::uniform_int_distribution<std::size_t> run(1, 40);
    std::uniform_int_distribution<int> letter('a', 'z');
    // About one table in 101 gets 3000 pieces, and so at least 3000 bytes; the others get 0 to 120
    // pieces, so empty input occurs as well.
    const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 100)(random) == 0
                                  ? 3000
                                  : std::uniform_int_distribution<std::size_t>(0, 120)(random);
    std::string table;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t chosen = piece(random);
        if (chosen < pieces.size()) {
            table += pieces[chosen];
        } else {
            // The length is drawn once, before the letters, giving runs of 1 to 40.
            for (std::size_t n = run(random); n > 0; --n) table += static_cast<char>(letter(random));
        }
    }
    return table;
}

// Draws the delimiter, the encoding and then 0 to 2 lines to skip, independently of the table's
// content, so many tables are read in an encoding or with a delimiter that does not suit them.
// Both lists of choices must be non-empty, or size() - 1 wraps round.
TableFormat random_format(std::mt19937& random) {
    const auto& delimiters = batch_testing::delimiter_choices;
    const auto& encodings = batch_testing::encoding_choices;
    TableFormat format;
    format.delimiter =
        delimiters[std::uniform_int_distribution<std::size_t>(0, delimiters.size() - 1)(random)];
    format.encoding = encodings[std::uniform_int_distribution<std::size_t>(0, encodings.size() - 1)(random)];
    format.skip_lines = std::uniform_int_distribution<std::size_t>(0, 2)(random);
    return format;
}

TEST(TableReaderBlocks, RandomTablesReadAsByteByByte) {
    // One generator serves the tables, formats, stops and cuts, so a table depends on all the
    // draws before it and can't be rebuilt from its number alone.
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> stop(0, 9);
    for (int k = 0; k < 4000; ++k) {
        const std::string input = random_table(random);
        const TableFormat format = random_format(random);
        // About one table in ten is stopped early, with a stop_after from 1 to 10; the others are
        // read to the end.
        const std::size_t stop_after = stop(random) == 0 ? 1 + stop(random) : never_stop;
        expect_same_readings(input, format, stop_after, random, "table " + std::to_string(k));
        // HasFailure() also sees the expectations that failed inside expect_same_readings, which
        // itself returns normally.
        if (HasFailure()) break;  // one table shown is enough
    }
}

}  // namespace
}  // namespace tolvane
