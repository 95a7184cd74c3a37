#include "fix/list_fixing.hpp"

#include "table/field_judging.hpp"

#include "grades/list_check.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace gradecheck {

// A line's fields as the module splits them, with where each starts.
struct SplitField {
    std::string text;
    std::size_t start = 0;  // in the line
    bool too_long = false;
    bool valid = false;  // in the role the module gives it
};

namespace {

// Whether `cells` pair into records of a valid student ID number and a valid score.
bool reads_as_records(const std::vector<std::string>& cells)
{
    if (cells.empty() || cells.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        if (!judge(cells[i], Role::STUDENT_NUMBER).is_valid() || !judge(cells[i + 1], Role::SCORE).is_valid()) {
            return false;
        }
    }
    return true;
}

using grades::FieldCheck;

class LineFields final : public grades::RecordVisitor {
public:
    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        take(record.student_number_field);
        if (record.score_field.check != FieldCheck::missing) {
            take(record.score_field);
        }
        return grades::Visit::go_on;
    }

    // A line held in memory ends: its fields are split whole.
    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }

    std::vector<SplitField> fields;

private:
    // A too-long field is taken without its bytes, as a line that holds one is copied as it is.
    void take(const grades::CheckedField& field)
    {
        const bool too_long = field.check == FieldCheck::too_long;
        fields.push_back({too_long ? std::string() : std::string(field.text.view()),
                          static_cast<std::size_t>(field.position.column - 1), too_long,
                          field.check == FieldCheck::valid});
    }
};

// Whether the bytes from `begin` to `end` of the line are all blanks: inside no field.
bool only_blanks(const std::vector<SplitField>& fields, std::size_t begin, std::size_t end)
{
    return std::none_of(fields.begin(), fields.end(),
                        [&](const SplitField& f) { return f.start < end && f.start + f.text.size() > begin; });
}

// The blanks among the bytes from `begin` to `end`: what is not part of a field.
std::string blanks_of(std::string_view line, const std::vector<SplitField>& fields, std::size_t begin, std::size_t end)
{
    std::string blanks;
    for (std::size_t i = begin; i < end; ++i) {
        if (only_blanks(fields, i, i + 1)) {
            blanks += line[i];
        }
    }
    return blanks;
}

// Whether the line's first cell, after a byte order mark, is a valid student number.
bool starts_with_student_number(const LineShape& shape)
{
    return !shape.cells.empty() && judge(shape.cells.front().text, Role::STUDENT_NUMBER).is_valid();
}

}  // namespace

void ListFixer::feed(std::string_view piece, std::string& out)
{
    while (!piece.empty()) {
        const std::size_t line_feed = piece.find('\n');
        const std::size_t taken = line_feed == std::string_view::npos ? piece.size() : line_feed + 1;
        const std::string_view part = piece.substr(0, taken);
        piece.remove_prefix(taken);
        if (copying_) {
            out.append(part);
        } else {
            line_.append(part);
            if (line_.size() > MAX_FIXED_LINE && line_.back() != '\n') {
                run_.recognizer.take_plain_line();
                next_run_.recognizer.take_plain_line();
                out.append(line_);
                line_.clear();
                copying_ = true;
            }
        }
        if (line_feed == std::string_view::npos) {
            return;
        }
        if (copying_) {
            copying_ = false;
            continue;
        }
        // A carriage return before the line feed is a blank: it stays with the line's last blanks.
        const std::string_view line(line_);
        take_line(line.substr(0, line.size() - 1), line.substr(line.size() - 1), out);
        line_.clear();
    }
}

void ListFixer::finish(std::string& out)
{
    if (!line_.empty()) {
        take_line(line_, "", out);
        line_.clear();
    }
    copying_ = false;
}

// Fixing a fixed line again can change it: its separators gone, a comma the
// file's ';' made a decimal comma may read as a separator; without its header
// row, the next line is the first. The line is fixed until a run over the fixed
// lines would leave it, so that fixing a fixed list changes nothing.
void ListFixer::take_line(std::string_view line, std::string_view line_end, std::string& out)
{
    constexpr int MOST_ROUNDS = 8;
    std::string fixed;
    FixCounts line_counts;
    if (fix_line(run_, &next_run_, line_counts, line, line_end, fixed)) {
        counts_.add(line_counts);
        out.append(fixed);
        return;
    }
    // A dropped line is no line to the next run.
    for (int round = 1; !fixed.empty(); ++round) {
        Run next = next_run_;
        FixCounts more;
        std::string again;
        fix_line(next, nullptr, more, std::string_view(fixed).substr(0, fixed.size() - line_end.size()), line_end,
                 again);
        if (again == fixed || round == MOST_ROUNDS) {
            next_run_ = std::move(next);
            break;
        }
        if (again.empty()) {
            line_counts = line_counts.removed_after(more);
        } else {
            line_counts.add(more);
        }
        fixed = std::move(again);
    }
    counts_.add(line_counts);
    out.append(fixed);
}

void ListFixer::Run::take_copied(const std::vector<SplitField>& fields)
{
    seen_a_line = true;
    if (fields.empty()) {
        return;
    }
    if (!std::exchange(seen_a_field, true)) {
        utf16 = looks_like_utf16(fields.front().text);
    }
    recognizer.take_plain_line();
}

bool ListFixer::fix_line(Run& run, Run* next, FixCounts& counts, std::string_view line, std::string_view line_end,
                         std::string& out)
{
    LineFields split;
    static_cast<void>(grades::check_grade_bytes(line, split));  // read through: the visitor never stops
    const std::vector<SplitField>& fields = split.fields;
    const bool first_line = !std::exchange(run.seen_a_line, true);
    if (!fields.empty() && !std::exchange(run.seen_a_field, true)) {
        run.utf16 = looks_like_utf16(fields.front().text);
    }
    // Whatever a run knows, such a line is copied.
    const bool plain = fields.empty() || fields.size() > MAX_LINE_FIELDS ||
                       std::any_of(fields.begin(), fields.end(), [](const SplitField& f) { return f.too_long; }) ||
                       std::all_of(fields.begin(), fields.end(), [](const SplitField& f) { return f.valid; });
    if (plain || run.utf16) {
        if (!fields.empty()) {
            run.recognizer.take_plain_line();
        }
        out.append(line).append(line_end);
        if (plain && next != nullptr) {
            next->take_copied(fields);
        }
        return plain;
    }
    std::vector<LineField> texts;
    for (const SplitField& field : fields) {
        const auto tabs = std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(field.start), '\t');
        texts.push_back({field.text, false, static_cast<std::size_t>(tabs)});
    }
    const FirstField where = fields.front().start != 0 ? FirstField::AFTER_BLANKS
                             : first_line              ? FirstField::AT_FILE_START
                                                       : FirstField::AT_LINE_START;
    run.recognizer.recognise(texts, where, shape_);
    if (shape_.byte_order_mark.found && !shape_.byte_order_mark_starts_file && shape_.holds_records() &&
        !starts_with_student_number(shape_)) {
        // Where a file was joined to this one, the mark goes only if the record it starts then reads;
        // a header row goes with its mark.
        out.append(line).append(line_end);
        return false;
    }
    if (!shape_.holds_records()) {
        counts.separator_lines += shape_.is_separator_line ? 1 : 0;
        counts.header_rows += shape_.is_header ? 1 : 0;
        counts.byte_order_marks += shape_.byte_order_mark.found ? 1 : 0;
        return false;
    }
    // Where each cell is in the line, and what it becomes; an empty column beside a record goes.
    const bool empty_columns = shape_.is_record_with_empty_cells();
    std::vector<const Cell*> cells;
    std::vector<std::string> fixed;
    for (const Cell& cell : shape_.cells) {
        if (!empty_columns || cell.begin != cell.end) {
            cells.push_back(&cell);
            fixed.push_back(cell.text);
        } else {
            ++counts.empty_cells;
        }
    }
    const bool records_alone = (!shape_.has_empty_cell || empty_columns) && cells.size() % 2 == 0;
    for (std::size_t i = 1; records_alone && i < fixed.size(); i += 2) {
        const std::optional<std::string> with_point = with_decimal_point(fixed[i]);
        if (with_point && judge(*with_point, Role::SCORE).is_valid()) {
            fixed[i] = *with_point;
            ++counts.decimal_commas;
        }
    }
    // A comma taken for a separator may have been a decimal comma (6,5 split into 6 and 5): a line is split at
    // its commas only where what it then holds reads as records.
    const bool commas_certain = shape_.separator_char != ',' || !shape_.separator.found || reads_as_records(fixed);
    if ((shape_.has_empty_cell && !empty_columns) || shape_.ambiguous_commas || shape_.split_score || !commas_certain) {
        // Which field is missing, or which comma is a decimal one, is a guess: only what is certain changes.
        counts.byte_order_marks += shape_.byte_order_mark.found ? 1 : 0;
        out.append(line.substr(shape_.byte_order_mark.found ? BYTE_ORDER_MARK.size() : 0)).append(line_end);
        return false;
    }
    counts.byte_order_marks += shape_.byte_order_mark.found ? 1 : 0;
    counts.separated_lines += shape_.separator.found ? 1 : 0;
    counts.non_ascii_blanks += shape_.foreign_blank.found ? 1 : 0;
    std::size_t at = 0;  // in the line: what is written up to here
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = *cells[i];
        const std::size_t begin = fields[cell.field].start + cell.begin;
        if (i == 0) {
            out.append(blanks_of(line, fields, 0, begin));
        } else {
            out.append(only_blanks(fields, at, begin) ? std::string(line.substr(at, begin - at)) : std::string(" "));
        }
        counts.quoted_fields += cell.quoted ? 1 : 0;
        out.append(fixed[i]);
        at = fields[cell.field].start + cell.end;
    }
    out.append(blanks_of(line, fields, at, line.size())).append(line_end);
    return false;
}

std::string fixed_bytes(std::string_view bytes, FixCounts* counts)
{
    ListFixer fixer;
    std::string out;
    fixer.feed(bytes, out);
    fixer.finish(out);
    if (counts != nullptr) {
        *counts = fixer.counts();
    }
    return out;
}

}  // namespace gradecheck
