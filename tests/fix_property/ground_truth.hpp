#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A list as its writer meant it, rendered as people and spreadsheets write it,
// with what --fix may and must do to each line of the rendering.
//
// What counts as certain (the rules the generator follows):
// - A record line is certain when each of its cells has one reading: the
//   separator is the file's (';', ',', tab, ', ' or ',<TAB>'), a decimal comma
//   stands where no comma of the file's separator can (a ';' or tab file, a
//   quoted cell, or between digits in a file whose separating commas all have
//   a blank after them), and blanks, quotes, a byte order mark and foreign
//   blanks stand between fields or at the line's end.
// - A line is doubtful, and must stay as written (its cores unchanged) and be
//   named, where a comma may be a separator or a decimal comma with a digit
//   lost (`1034512, ,5`, `1034512\t,5`, `1034512 ,5`, `1034512,6,5`), where a foreign blank
//   stands inside what is written as one number (a thousands separator in
//   `1 034 512`, a zero-width space in `6\u200b.5`; the trailing comma of
//   `1\u200b0,` may still go, and one just before that comma, `9\u200b,`,
//   stands at the score's edge: nine either way), and where a decimal comma
//   ends a record split over two lines (`1034512\n6,5`): pairing fields
//   across lines, the comma may separate two of them.
// - A line is "either" where fixing it has one right result but a careful
//   fixer may still leave it, named: columns beside the ID and the score (a
//   name, a class, other tests; the score is the last column), a leading
//   apostrophe (`'1034512`), a trailing decimal comma (`7,`: seven either way),
//   a leading one in a quoted cell or a ';' file, a '<TAB>,' separator (in a
//   tab file `1034512<TAB>,5` may be 0,5), an empty cell or a blank before the
//   separator in a ',' file (`1034512,,6.5`, `1034512 ,7.5`).
// - A header row (words, no run of 5 digits), a title row above it, Excel's
//   `sep=` line are certainly no records and go; an empty row may go or stay;
//   a summary row below the records (`Gemiddelde;;5,8`) may go, or stays
//   named. A line with a run of 5 or more digits is never a header.
// - Whatever a line is, no record read from the fixed list may be one the
//   list does not hold: a partial fix that leaves a line reading as another
//   record (a student number with another test's score) is a fault.
namespace fix_property {

// What the fixer may do to a line, and what it must then hold.
enum class LineKind : std::uint8_t {
    record,  // one certain form: it reads as exactly its records
    either,  // reads as exactly its records, or kept (its cores there) and named
    doubtful,  // kept as written or with only its certain parts fixed (its cores there), and named
    removed,  // no record, certainly: gone
    blank,  // an empty row: may go or stay
    summary,  // a row below the records without a student number: gone, or kept and named
};

// Bytes that a kept line must still hold: any one of the alternatives (as
// written, or with a decimal comma made a point where that is certain).
struct Core {
    std::vector<std::string> alternatives;
};

struct Line {
    std::string text;  // without its line end
    std::string end;  // "\n", "\r\n", "\r", or "" for a last line without one
    LineKind kind = LineKind::record;
    std::size_t first_record = 0;  // the records this line completes, in Case::records
    std::size_t record_count = 0;
    std::vector<Core> cores;
    bool continues = false;  // a record goes on on the next line
};

struct Record {
    std::int32_t student_number = 0;
    float score = 0.0f;  // as the module reads its text
    std::string student_number_text;  // the exact decimal texts the writer meant
    std::string score_text;
};

// What a rendering does, so that the generator's cases can say which they hold.
enum class Feature : std::uint32_t {
    cr_line_ends = 1u << 0,
    tab_comma = 1u << 1,  // "\t," between cells
    title_row = 1u << 2,
    extra_columns = 1u << 3,
    name_first = 1u << 4,
    quotes_in_name = 1u << 5,  // Piet "PJ" Jansen
    thousands_separator = 1u << 6,
    blank_in_score = 1u << 7,
    lone_comma_score = 1u << 8,  // ",5" or "7,"
    split_decimal_comma = 1u << 9,
    foreign_blank_at_end = 1u << 10,
    apostrophe = 1u << 11,
    summary_row = 1u << 12,
    empty_cell = 1u << 13,
    byte_order_mark_only = 1u << 14,
    ambiguous_commas = 1u << 15,  // "1034512,6,5"
    plain = 1u << 16,
    header_row = 1u << 17,
    separator_line = 1u << 18,
    byte_order_mark = 1u << 19,
    decimal_comma_beside_doubt = 1u << 20,  // 6,5 on a line that needs a guess
};

struct Case {
    std::uint64_t seed = 0;
    std::uint64_t index = 0;
    std::vector<Record> records;
    std::vector<Line> lines;
    std::uint32_t features = 0;  // of the whole rendering
    // What a certain fix must report, when every line is certain.
    std::int64_t decimal_commas = 0;
    std::int64_t separated_lines = 0;
    std::int64_t quoted_fields = 0;

    bool has(Feature feature) const { return (features & static_cast<std::uint32_t>(feature)) != 0; }
    void add(Feature feature) { features |= static_cast<std::uint32_t>(feature); }
    std::string bytes() const;
    // Every line is certain: a record line, or one that goes.
    bool all_certain() const;
};

// Case `index` of the run seeded with `seed`.
Case generate_case(std::uint64_t seed, std::uint64_t index);

}  // namespace fix_property
