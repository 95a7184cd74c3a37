#include "check/table_check.hpp"

#include "input/characters.hpp"
#include "table/cell_values.hpp"
#include "table/field_judging.hpp"

#include <algorithm>
#include <array>

// The rows of a file that is a list, not a table, fixed as the file's dialect
// reads them: a row whose cells are records, two a record, each cell one
// field, is written as a list's line; any other row is left as it is, since
// which of its fields belong together is a guess.
namespace gradecheck {
namespace {

// A field, bytes `from` to `end` of `text`, cut at each foreign blank that
// stands between two fields: the writer's blank, not a number's.
void split_at_foreign_blanks(std::string_view text, std::size_t from, std::size_t end, char separator,
                             std::vector<ListCell>& cells)
{
    while (from < end) {
        const std::string_view rest = text.substr(from, end - from);
        const FixedValue value = foreign_blanks_of(rest, separator);
        if (value.blank == FixedValue::Blank::at_edge && value.blank_at == 0) {
            from += value.blank_length;  // a foreign blank before the field: between it and the one before
            continue;
        }
        const bool splits = value.blank == FixedValue::Blank::between_fields ||
                            (value.blank == FixedValue::Blank::at_edge && value.blank_at < rest.size());
        const std::size_t field_end = splits ? from + value.blank_at : end;
        if (field_end > from) {
            // A cell in quotes that a foreign blank stood before: its quotes are a cell's.
            const std::string_view field = text.substr(from, field_end - from);
            const bool quoted = field.size() >= 2 && field.front() == QUOTE && field.back() == QUOTE &&
                                field.find(QUOTE, 1) == field.size() - 1;
            cells.push_back(
                {from, field_end, std::string(quoted ? field.substr(1, field.size() - 2) : field), quoted, false});
        }
        from = splits ? field_end + value.blank_length : end;
    }
}

// The fields of a row as a list's writer meant them, into `cells`: its cells,
// each cut at the blanks inside it and at foreign blanks between fields; a
// quoted cell is one field, and an empty one stays one.
void list_cells(std::string_view text, const std::vector<CellSpan>& spans, char separator, std::vector<ListCell>& cells)
{
    cells.clear();
    for (const CellSpan& span : spans) {
        if (span.quoted || span.begin == span.end) {
            cells.push_back({span.begin, span.end, cell_text(text, span), span.quoted, span.foreign_padding});
            continue;
        }
        for (std::size_t from = span.begin; from < span.end;) {
            while (from < span.end && is_blank(text[from])) {
                ++from;
            }
            std::size_t blank = from;
            while (blank < span.end && !is_blank(text[blank])) {
                ++blank;
            }
            split_at_foreign_blanks(text, from, blank, separator, cells);
            from = blank;
        }
    }
}

// Whether a cell holds one field: no blank inside it, as a name in quotes has.
bool is_one_field(const ListCell& cell)
{
    return std::none_of(cell.text.begin(), cell.text.end(), is_blank);
}

}  // namespace

// Whether a row holds only what a list's records are written with: digits,
// signs, points, exponents and blanks. Such a row has nothing to fix, as most
// of a list's rows.
bool holds_only_numbers(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), is_number_byte);
}

void TableCheck::list_row(const Row& row)
{
    if (holds_only_numbers(row.text)) {
        note_number_rows(row.text);
        release_lone_number(row.text);
        return;
    }
    const std::size_t shift = row.start.column == 1 ? leading_mark_width(row.text) : 0;
    const std::string_view text = row.text.substr(shift);
    // Where every row before it went, this row starts the fixed list: its mark is the file's.
    const bool at_file_start = !output_started_;
    Edit edit{row.offset, row.offset + static_cast<std::int64_t>(row.text.size()), ""};
    std::optional<std::string> first = std::nullopt;
    bool records = list_fix(text, shape_.dialect, edit, first);
    RowFields fields = row_fields_;
    if (!records && shape_.dialect.separator != BLANKS) {
        // A fixed list is one of blanks: what a second --fix would make of the row there, this one makes now.
        records = list_fix(text, Dialect{BLANKS, false, shape_.dialect.quote, '.'}, edit, first);
        fields = records ? row_fields_ : fields;
    }
    note_fields(fields);
    // A mark where two files were joined goes only where the record it starts then reads.
    const bool drops_mark = shift > 0 && (at_file_start || (first && judge(*first, Role::STUDENT_NUMBER).is_valid()));
    if (!records) {
        edit.replacement = text;
    }
    if ((shift > 0 && !drops_mark) || (shift == 0 && edit.replacement == text)) {
        release_lone_number(row.text);
        return;  // as most of a list's rows: nothing to fix
    }
    edit.corrects_also(Code::BYTE_ORDER_MARK, shift > 0 ? 1 : 0);
    release_lone_number(edit.replacement);
    if (records && fields.count == 1) {
        hold_lone_number(std::move(edit));
    } else {
        edit_list(std::move(edit));
    }
}

bool TableCheck::list_fix(std::string_view text, const Dialect& dialect, Edit& edit, std::optional<std::string>& first)
{
    split_row(text, dialect, cells_);
    const char separator = dialect.separator;
    list_cells(text, cells_, separator, list_cells_);
    const std::vector<ListCell>& cells = list_cells_;
    std::vector<const ListCell*>& filled = filled_;
    filled.clear();
    std::size_t empty = 0;
    bool leading_empty = false;
    for (const ListCell& cell : cells) {
        if (!cell.text.empty() || cell.quoted) {
            filled.push_back(&cell);
        } else {
            leading_empty = leading_empty || filled.empty();
            empty += filled.empty() ? 0 : 1;
        }
    }
    row_fields_ = fields_of(text, filled);
    // A row of separators alone is an empty row of the sheet: they go, and its line end stays.
    if (filled.empty()) {
        if (cells.size() < 2) {
            return false;
        }
        Edit emptied{edit.begin, edit.end, ""};
        emptied.corrects_also(Code::SEPARATOR);
        edit = std::move(emptied);
        return true;
    }
    first = filled.front()->text;
    // Empty cells after the last are a spreadsheet's empty columns at the line's end: none between fields.
    for (auto last = cells.rbegin(); last != cells.rend() && last->text.empty() && !last->quoted; ++last) {
        empty -= empty > 0 ? 1 : 0;
    }
    // A field alone, before empty cells, is a record without its score: where commas separate, one whose
    // student ID number is valid, as a decimal comma cannot have cut it. An empty cell before it may be the
    // missing student number.
    const bool number_alone = filled.size() == 1 && cells.size() > 1 && empty == 0 && !leading_empty &&
                              (separator != ',' || judge(filled.front()->text, Role::STUDENT_NUMBER).is_valid());
    bool records = (filled.size() % 2 == 0 || number_alone) && !leading_empty &&
                   std::all_of(filled.begin(), filled.end(), [](const ListCell* c) { return is_one_field(*c); }) &&
                   !(separator == ',' && holds_comma_before_digit(text)) && !may_continue_a_score(text, filled);
    // Commas alone may be decimal commas: split at them, a record starts with a valid student ID number.
    for (std::size_t i = 0; records && (filled.size() > 2 || separator == ',') && i < filled.size(); i += 2) {
        records = judge(filled[i]->text, Role::STUDENT_NUMBER).is_valid();
    }
    // An empty cell beside a record's two fields is an empty column; beside more, or with commas, a missing field.
    records = records && (empty == 0 || (filled.size() == 2 && separator != ','));
    // Where commas may separate: a comma in a student ID number, or in a score but as a decimal comma, shows
    // them to separate fields that this reading joins.
    for (std::size_t i = 0; records && (separator == ',' || separator == BLANKS) && i < filled.size(); ++i) {
        const ListCell& cell = *filled[i];
        const bool comma = !cell.quoted && cell.text.find(',') != std::string::npos;
        records = !comma || (i % 2 == 1 && fixed_value(cell.text, Role::SCORE, separator).decimal_comma);
    }
    if (!records) {
        return false;
    }
    Edit fixed_row{edit.begin, edit.end, ""};
    fixed_row.corrects_also(Code::EMPTY_CELL, static_cast<std::int32_t>(empty));
    std::string fixed;
    std::size_t at = 0;  // in the row's text: what is written up to here
    bool foreign_blank = false;
    std::size_t valid = 0;  // fields that read as valid once fixed
    for (std::size_t i = 0; i < filled.size(); ++i) {
        const ListCell& cell = *filled[i];
        const FixedValue value = fixed_value(cell.text, i % 2 == 0 ? Role::STUDENT_NUMBER : Role::SCORE, separator);
        const std::string_view between = text.substr(at, cell.begin - at);
        // What stands between fields that is neither a blank nor the separator is a foreign blank.
        foreign_blank = foreign_blank || std::any_of(between.begin(), between.end(), [&](char c) {
                            return !is_blank(c) && c != separator && c != QUOTE;
                        });
        // The blanks between fields stay, and those before the first; a separator or a foreign blank between
        // them becomes one blank.
        if (only_blanks(between)) {
            fixed += between;
        } else if (i > 0) {
            fixed += ' ';
        }
        // A field that does not read as valid once fixed is for a person to mend: it stays as written, and its
        // line with it where its quotes or a foreign blank would have to go.
        // A decimal comma is made a point only where the score then reads: no need to ask again.
        const bool kept =
            value.blank == FixedValue::Blank::in_number || value.blank == FixedValue::Blank::thousands_separator ||
            (!value.decimal_comma && !judge(value.text, i % 2 == 0 ? Role::STUDENT_NUMBER : Role::SCORE).is_valid());
        const bool number_blank =
            value.blank == FixedValue::Blank::in_number || value.blank == FixedValue::Blank::thousands_separator;
        if (kept &&
            (cell.quoted || cell.foreign_padding || (!number_blank && value.blank != FixedValue::Blank::none))) {
            return false;
        }
        valid += kept ? 0 : 1;
        fixed_row.corrects_also(Code::QUOTED_FIELD, !kept && (cell.quoted || value.unquoted) ? 1 : 0);
        fixed_row.corrects_also(Code::DECIMAL_COMMA, !kept && value.decimal_comma ? 1 : 0);
        foreign_blank = foreign_blank || cell.foreign_padding || (!kept && value.blank == FixedValue::Blank::at_edge);
        fixed += kept ? text.substr(cell.begin, cell.end - cell.begin) : std::string_view(value.text);
        at = cell.end;
    }
    // The blanks that end the row stay; what stands before them goes with the empty cells.
    // No field of a record reads: its line may be a mistyped record, as "'1034512;'6,5", whose separators go;
    // else it is text, or no list at all, and stays. So does a field alone with a comma or a ';' in it: without
    // its separators, a second --fix would split it there ("10000007,1;").
    const bool splits_again = filled.size() == 1 && filled.front()->text.find_first_of(",;") != std::string::npos;
    if (valid == 0 && (is_blank(separator) || splits_again || !holds_most_of_an_id(text))) {
        return false;
    }
    // Empty cells beside a field that does not read, or several records with one: which field stands in
    // which column is a guess.
    if ((empty > 0 || filled.size() > 2) && valid < filled.size()) {
        return false;
    }
    const std::string_view after = text.substr(at);
    const std::size_t last = after.find_last_not_of(" \t\v\f\r");
    const std::string_view end_blanks = last == std::string_view::npos ? after : after.substr(last + 1);
    foreign_blank = foreign_blank || std::any_of(after.begin(), after.end(),
                                                 [&](char c) { return !is_blank(c) && c != separator && c != QUOTE; });
    fixed += end_blanks;
    fixed_row.corrects_also(Code::NON_ASCII_BLANK, foreign_blank ? 1 : 0);
    fixed_row.corrects_also(Code::SEPARATOR, !is_blank(separator) && cells_.size() > 1 ? 1 : 0);
    fixed_row.replacement = std::move(fixed);
    edit = std::move(fixed_row);
    return true;
}

}  // namespace gradecheck
