#pragma once

#include "check/file_report.hpp"
#include "check/first_appearances.hpp"
#include "check/problem_list.hpp"
#include "input/first_line_tabs.hpp"
#include "input/row_ends.hpp"
#include "table/export_shapes.hpp"
#include "table/field_judging.hpp"

#include "grades/list_format.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records that a list's writer meant: gradecheck pairs the fields line by
// line. A record split over two lines that reads validly stands, as the module
// reads it; a line whose fields do not pair is reported once, with what the
// module makes of it, and the pairing starts afresh on the next line, so that
// one missing field gives one error and later faults are still found. A
// spreadsheet's line is taken cell by cell.
namespace gradecheck {

// A field as the module handed it over, in a record of the module's pairing.
struct HandedField {
    std::string_view text;  // empty when too long
    bool too_long = false;
    grades::FilePosition position;
    Role role = Role::STUDENT_NUMBER;  // in the module's record
    Judgment judgment;  // the module's, in that role
};

class LinePairing {
public:
    // `tabs`, when not null, tells where the tabs of the first lines are;
    // `row_ends`, where a carriage return alone ends a row of line 1.
    LinePairing(ProblemList& problems, const FirstLineTabs* tabs, RowEnds* row_ends)
        : problems_(problems), tabs_(tabs), row_ends_(row_ends)
    {
    }

    // The file's table as its first rows tell it: the lines' separator, their
    // title and header, and whether every line is a spreadsheet's.
    void follow(const TableShape& table, std::span<const SampleRow> sample);

    // Takes the next field of the file.
    void take(const HandedField& field);

    // Takes a valid record of one line, as most records are.
    void take_valid_record(const grades::CheckedRecord& record);

    // The file ended.
    void finish();

private:
    struct Buffered {
        grades::FieldText text;
        bool too_long = false;
        std::int64_t column = 0;
        Role role = Role::STUDENT_NUMBER;
        Judgment judgment;
    };

    // The current line's fields, in storage kept from line to line.
    class LineBuffer {
    public:
        bool empty() const { return size_ == 0; }
        std::size_t size() const { return size_; }
        const Buffered* begin() const { return slots_.data(); }
        const Buffered* end() const { return slots_.data() + size_; }
        const Buffered& operator[](std::size_t i) const { return slots_[i]; }
        const Buffered& front() const { return slots_[0]; }
        const Buffered& back() const { return slots_[size_ - 1]; }
        void clear() { size_ = 0; }

        // Requires size() < MAX_LINE_FIELDS.
        void push(const HandedField& field);
        // Inline: it runs twice for every valid record.
        void push(const grades::CheckedField& field, Role role, const Judgment& judgment)
        {
            Buffered& slot = slots_[size_++];
            slot.text.assign(field.text.view());
            slot.too_long = false;
            slot.column = field.position.column;
            slot.role = role;
            slot.judgment = judgment;
        }

    private:
        std::array<Buffered, MAX_LINE_FIELDS> slots_;
        std::size_t size_ = 0;
    };

    // A cell with where it is, and how it stands as either field of a record.
    struct PairedCell {
        std::string text;  // what the module should see
        std::string written;  // as written, where that differs
        Span where;
        bool too_long = false;
        bool from_module = false;  // the module's field as it is
        Role module_role = Role::STUDENT_NUMBER;
        Judgment module_judgment;
        bool holds_number_blank = false;  // reported as that, not field by field

        Judgment as(Role role) const;
        std::string_view as_written() const { return written.empty() ? std::string_view(text) : written; }
    };
    static RecordJudgment judged(const PairedCell& student_number, const PairedCell& score);

    // The line a record is paired on, for what its problems may say.
    struct RecordLine {
        bool is_export = false;  // a spreadsheet's line
        bool holds_one_record = false;  // two cells, no more
    };

    // A problem held until its line's fate is known.
    struct Held {
        Problem problem;
        bool once = false;
    };

    // A line that ended on a cell without its pair, waiting for the next line.
    struct Pending {
        PairedCell last;
        std::int64_t line = 0;
        std::size_t cells = 0;  // the line's cells, from the first one it kept
        std::vector<PairedCell> first;  // the cells before `last`, for a line of three
        std::vector<Held> problems;  // of the line's records, until the line's fate is known
        Span whole_line;
        std::int64_t first_record = 0;
        std::int64_t last_record = 0;
    };

    // What follows a line that ended on a cell without its pair.
    enum class Next : std::uint8_t {
        PLAIN_CELL,  // the first cell of a plain line, which may be its pair
        OTHER_LINE,  // a line that cannot give it one
        LINE_END,  // nothing: a spreadsheet's line is not continued
        END_OF_FILE,
    };

    void take(const HandedField& field, bool new_row);
    bool ends_row_before(const grades::FilePosition& position);
    void complete_line();
    void make_cells();
    void report_marks();
    void report_number_blank();
    void go_long();
    void take_long(PairedCell cell);
    std::size_t settle_pending();
    void process_line(bool is_plain, bool is_export, std::size_t next);
    bool resolve_pending(const PairedCell* next, Next follows);
    void report_broken(Pending& pending, const PairedCell* next, Next follows);
    Code classify(const Pending& pending) const;
    void pair(const PairedCell& student_number, const PairedCell& score, RecordLine on, std::vector<Held>* held);
    bool pair_beside_text(std::size_t next, bool is_export);
    void pair_valid_fields();
    void check_repeated(std::string_view text, std::int32_t number, const Span& where, std::int64_t record,
                        std::vector<Held>* held);
    void add(Problem problem, std::vector<Held>* held, bool once = false);
    void add_held(std::vector<Held>& held);
    PairedCell cell_of(const Buffered& field) const;
    // The part of its field that a cell of the line's shape is: its written text only where it differs.
    PairedCell part_of(const Cell& cell) const;
    Span span_in(std::size_t field, std::size_t begin, std::size_t end) const;
    Span whole_line() const;
    std::string line_as_written() const;

    ProblemList& problems_;
    const FirstLineTabs* tabs_;
    RowEnds* row_ends_;
    ShapeRecognizer recognizer_;
    LineShape shape_;
    LineBuffer buffer_;
    std::vector<PairedCell> cells_;
    std::int64_t line_ = 0;
    std::int64_t column_shift_ = 0;  // the byte order mark's length, on the first line
    bool long_ = false;
    std::size_t long_cells_ = 0;
    std::optional<PairedCell> long_carry_;
    std::optional<Pending> pending_;
    std::int64_t records_ = 0;
    bool export_file_ = false;  // separated by ';', ',' or tabs: a spreadsheet's
    FirstAppearances first_appearances_;
};

}  // namespace gradecheck
