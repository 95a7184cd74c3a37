#pragma once

#include "rendering.hpp"

#include <cstdint>
#include <string>
#include <vector>

// A list as a spreadsheet exports it: cells between separators, quoted as
// RFC 4180 quotes them or not at all, under a header and a title, with other
// columns beside the two that matter.
namespace fix_property {

enum class Quoting : std::uint8_t { none, needed, all };
enum class Column : std::uint8_t { student_number, score, name, group, test };

struct Dialect {
    std::string separator;
    bool decimal_comma = false;
    Quoting quoting = Quoting::none;

    bool commas_separate() const { return separator.find(',') != std::string::npos; }
    // The byte that makes a cell need quotes.
    char special() const { return commas_separate() ? ',' : separator[0]; }
};

struct Cell {
    std::string text;
    std::string written;
    bool quoted = false;
};

struct Words {
    const char* student_number;
    const char* score;
    const char* name;
    const char* group;
    const char* test;
    const char* title;
    const char* average;
};

// Bytes a kept line must hold of a cell: as written or unquoted, and with a
// decimal comma made a point where that is certain.
Core core_of(const Cell& cell, bool comma_certain);

// The words of a header row, a title and a summary row, in one language.
const Words& draw_words(Random& random);

class SeparatedWriter {
public:
    explicit SeparatedWriter(Renderer& renderer);

    void write();

private:
    void draw_columns();
    Cell cell(std::string text) const;
    std::string row(const std::vector<std::string>& cells) const;
    void write_front();
    void write_record();
    std::string student_number_cell(const Record& record, LineKind& kind, std::vector<Core>& cores);
    std::string score_cell(const std::string& score_text, LineKind& kind, std::vector<Core>& cores);
    LineKind comma_kind(const std::string& text, bool quoted);
    std::string joined(const std::vector<std::string>& cells, bool only_two, LineKind& kind, std::vector<Core>& cores);
    void write_summary();
    std::string test_score() const;

    Renderer& r_;
    Dialect dialect_;
    const Words& words_;
    std::vector<Column> columns_;
    std::size_t quoted_ = 0;  // on the line being written
    bool comma_ = false;  // a cell with a comma, on that line
};

}  // namespace fix_property
