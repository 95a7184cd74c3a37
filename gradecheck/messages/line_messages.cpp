/*
 * Builds the sentences for lines, tables and whole files that do not have the form of a list. The
 * functions take findings that are already made, such as a BrokenLine or a set of NamedColumns,
 * and turn them into text without looking at the file again. Broken lines share module_reading,
 * which tells how the module pairs the line's last cell, and the column problems share
 * columns_text, so that a column is described in the same way throughout. Field texts mostly pass
 * through quoted(), and headers through shown().
 */
#include "messages/messages.hpp"

#include "input/number_blanks.hpp"
#include "input/utf8.hpp"

#include <algorithm>
#include <string_view>

// The texts of the problems of lines and of what spreadsheets write.
namespace gradecheck {
namespace {

std::string code_point_name(char32_t code_point)
{
    return "U+" + utf8::hex_digits(code_point, 4, true);
}

std::string blank_name(char32_t blank)
{
    // The name stands in parentheses after the code point, so a blank without a name of its own,
    // such as U+2003, is still identified.
    switch (blank) {
    case 0x00A0:
        return "no-break space";
    case 0x2007:
        return "figure space";
    case 0x2009:
        return "thin space";
    case 0x200B:
        return "zero-width space";
    case 0x202F:
        return "narrow no-break space";
    case 0x2060:
        return "word joiner";
    case 0x3000:
        return "ideographic space";
    case 0xFEFF:
        return "zero-width no-break space";
    default:
        return "a Unicode space";
    }
}

std::string next_field_as_score(const BrokenLine& broken)
{
    // Needs `next` and `next_line`, so module_reading comes here only after it has ruled out the
    // end of the file.
    return "the next field, " + quoted(broken.next) + " on line " + std::to_string(broken.next_line) + ", as its score";
}

// What the module makes of the line's last cell, after "; ".
std::string module_reading(const BrokenLine& broken, bool last_is_student_number)
{
    // Out of step with the lines, the module pairs the fields differently, so nothing is said
    // about its reading. The empty text lets callers append the result without a test.
    if (!broken.module_in_step) {
        return "";
    }
    if (broken.at_end) {
        return last_is_student_number ? "; the file ends there, without its score"
                                      : "; the module reads it as a student ID number, and the file ends there";
    }
    if (last_is_student_number) {
        return "; the module reads " + next_field_as_score(broken);
    }
    // Here the last cell is not known to be a student number, so the text says that the module
    // takes it for one.
    return "; the module reads " + quoted(broken.last) + " as a student ID number, and " + next_field_as_score(broken);
}

}  // namespace

std::string broken_line_problem(const BrokenLine& b)
{
    const std::string line = "line " + std::to_string(b.line);
    switch (b.kind) {
    case Code::MISSING_SCORE:
        // The number of cells decides how the place is described: one cell is the whole line,
        // three are a record and a lone number, and for other counts the number is said to end the
        // line.
        if (b.cells == 1) {
            return line + " holds only a student ID number, " + quoted(b.last) + module_reading(b, true);
        }
        if (b.cells == 3) {
            return line + " holds a record and then student ID number " + quoted(b.last) + " without its score" +
                   module_reading(b, true);
        }
        return "student ID number " + quoted(b.last) + " ends " + line + " without its score" + module_reading(b, true);
    case Code::MISSING_STUDENT_NUMBER:
        return line + " holds only a score, " + quoted(b.last) + ", without its student ID number" +
               module_reading(b, false);
    // The cells "12", "34" and "7" lead to the question whether 1234 was meant: the first two are
    // joined without the blank, and the third is left as the score.
    case Code::SPLIT_STUDENT_NUMBER: {
        std::string message = line + " holds 3 fields, " + quoted(b.first[0]) + " " + quoted(b.first[1]) + " " +
                              quoted(b.first[2]) + ", where a record has two: is it student ID number " +
                              std::string(b.first[0]) + std::string(b.first[1]) + ", typed with a blank in it?";
        // module_reading speaks of the last cell, but here the first two are in doubt, so their
        // reading is spelled out: "12" is taken as the student number and "34" as its score.
        if (b.module_in_step) {
            message += " The module reads " + quoted(b.first[0]) + " as a student ID number and " + quoted(b.first[1]) +
                       " as its score";
        }
        return message;
    }
    case Code::EXTRA_FIELD:
        // With the extra cell in front, the second cell is the student number, and naming both
        // shows which one to remove. Otherwise the text does not say which cell is extra.
        if (b.extra_first) {
            return line + " holds 3 fields, one more than a record: " + quoted(b.first[0]) +
                   " comes before student ID number " + quoted(b.first[1]);
        }
        return line + " holds 3 fields, one more than a record" + module_reading(b, false);
    // Reached by the remaining codes, for which the last cell is not claimed to be a student
    // number; hence the `false` passed to module_reading in each branch.
    default:
        if (b.cells == 1) {
            return line + " holds one field, " + quoted(b.last) + ", where a record has two" + module_reading(b, false);
        }
        if (b.cells == 3) {
            return line + " holds 3 fields where a record has two" + module_reading(b, false);
        }
        return line + " ends with " + quoted(b.last) + ", a field without its pair" + module_reading(b, false);
    }
}

std::string byte_order_mark_problem()
{
    return "the file starts with a byte order mark, U+FEFF, which the module reads as part of the first field; save "
           "the file without one";
}

std::string inner_byte_order_mark_problem(std::int64_t line)
{
    return "line " + std::to_string(line) +
           " starts with a byte order mark, U+FEFF, which belongs only at the start of a file (were two files "
           "joined?); the module reads it as part of the field after it";
}

std::string separator_problem(char separator)
{
    return std::string("fields are separated by '") + separator + "'; a list file separates them with blanks";
}

std::string quoted_field_problem(std::string_view content)
{
    return "field " + quoted(content) + " is written in quotes, which the module reads as part of it";
}

std::string non_ascii_blank_problem(std::string_view field, char32_t blank, bool between_parts)
{
    const std::string named = code_point_name(blank) + " (" + blank_name(blank) + ")";
    // Two different mistakes: a blank meant to separate two fields, which leaves the module with
    // one field instead of two, and a stray blank that belongs to neither.
    if (between_parts) {
        return "field " + quoted(field) + " holds " + named +
               " between two fields; the module does not take it for a blank and reads one field";
    }
    return "field " + quoted(field) + " holds " + named + ", which the module reads as part of the field";
}

std::string blank_in_number_problem(std::string_view number, char32_t blank, bool thousands_separator)
{
    const std::string named = code_point_name(blank) + " (" + blank_name(blank) + ")";
    // Takes the UTF-8 bytes of this blank out of the number: "1", U+00A0 and "234" become "1234".
    // The result is shown in both sentences, as the spelling to use or as what the field would
    // read.
    const std::string digits_alone = quoted(without(number, utf8::encode(blank)));
    if (thousands_separator) {
        return "field " + quoted(number) + " holds " + named +
               " as a thousands separator, which the module reads as part of the field; a list file writes the "
               "number with its digits alone, " +
               digits_alone;
    }
    return "field " + quoted(number) + " holds " + named +
           " inside a number, which the module reads as part of the field; without it the field reads " + digits_alone;
}

std::string utf16_problem()
{
    return "the file is in UTF-16, as Excel's \"Unicode Text\" saves it, which the module does not read; save it as "
           "\"CSV UTF-8\" or as plain text in UTF-8";
}

std::string not_text_problem(std::string_view format)
{
    // An empty `format` means that the kind of file was not recognized. Otherwise it follows "it
    // is ", so it has to bring its own article.
    const std::string what =
        format.empty() ? "its first bytes hold control bytes that no text holds" : "it is " + std::string(format);
    return "this is no text file: " + what + "; a list file is text: save the list as CSV or as plain text";
}

std::string carriage_return_problem()
{
    return "the lines end with a carriage return alone, as old Macs wrote them; the module reads them as blanks, so "
           "the file is one line to it and every problem is placed on line 1: save it with LF or CR LF line ends";
}

std::string header_row_problem(std::int64_t line)
{
    return "line " + std::to_string(line) +
           " is a header row: none of its cells is a number; a list file holds records only";
}

std::string title_rows_problem(std::int64_t first, std::int64_t last, std::int64_t header_line)
{
    const std::string lines = first == last
                                  ? "line " + std::to_string(first) + " is a title"
                                  : "lines " + std::to_string(first) + " to " + std::to_string(last) + " are a title";
    return lines + " above the table's header on line " + std::to_string(header_line) +
           ", no records; a list file holds records only";
}

namespace {

// "2", "2 and 4", "2 to 4", "1, 3 and 5": the numbers as the fewest words say them.
std::string numbers_text(const std::vector<NamedColumn>& columns)
{
    // Needs at least one column, and numbers that rise without repeats, since only the two ends
    // are compared with the size: 2, 3, 4 gives 4 - 2 + 1 = 3, a run of three, while 1, 3, 5 gives
    // 5 and is none.
    const bool in_a_row = columns.back().number - columns.front().number + 1 == columns.size();
    // Two neighbours are not written as a range: 2 and 3 give "2 and 3".
    if (columns.size() > 2 && in_a_row) {
        return std::to_string(columns.front().number) + " to " + std::to_string(columns.back().number);
    }
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The last number is joined with "and", those between with a comma, and the first stands
        // alone.
        text += (i == 0 ? "" : i + 1 == columns.size() ? " and " : ", ") + std::to_string(columns[i].number);
    }
    return text;
}

// "columns 2 to 4 (Achternaam, Voornaam, Klas)", "column 5 (Cijfer)".
std::string columns_text(const std::vector<NamedColumn>& columns)
{
    std::string text = (columns.size() == 1 ? "column " : "columns ") + numbers_text(columns);
    std::string headers;
    for (const NamedColumn& column : columns) {
        // A column without a header is held by "-", so the names still line up with the numbers:
        // columns 2 and 3, of which only the first has a header, give "columns 2 and 3 (Klas, -)".
        headers += (headers.empty() ? "" : ", ") + (column.header ? shown(*column.header) : std::string("-"));
    }
    // Without a single header the parentheses would hold nothing but dashes, so they are dropped.
    const bool any_header = std::any_of(columns.begin(), columns.end(), [](const NamedColumn& c) { return c.header; });
    return any_header ? text + " (" + headers + ")" : text;
}

// How --columns names a column: by its header's text where that is one word, else by its number.
std::string chosen_name(const NamedColumn& column)
{
    // The names are joined by a comma into one command-line argument, so a header with a comma, a
    // blank or a quote would be split or need quoting. "Cijfer" is used as it is; "Student ID" in
    // column 1 becomes "1".
    if (column.header && !column.header->empty() && column.header->find_first_of(" ,\"'\t") == std::string_view::npos) {
        return shown(*column.header);
    }
    return std::to_string(column.number);
}

}  // namespace

std::string extra_columns_problem(const std::vector<NamedColumn>& extra, const NamedColumn& student_number,
                                  const NamedColumn& score, std::int64_t header_line)
{
    // A header_line of 0 stands for a table without a header, and the clause is left out.
    const std::string header = header_line == 0 ? "" : ", under the header on line " + std::to_string(header_line);
    // `extra` must not be empty, as columns_text looks at its first and last column. The two kept
    // columns go through the same function as lists of one, which gives them the singular
    // "column".
    return columns_text(extra) + (extra.size() == 1 ? " is" : " are") +
           " no part of a list, which holds student ID numbers and scores alone" + header + "; --fix keeps " +
           columns_text({student_number}) + " and " + columns_text({score}) + ", a record a line";
}

std::string score_columns_problem(const std::vector<NamedColumn>& candidates, const NamedColumn& student_number)
{
    // Needs at least one candidate. The last one serves just as the example; the sentence does not
    // claim that it is the right one.
    const NamedColumn& last = candidates.back();
    std::string example = "--columns " + std::to_string(student_number.number) + "," + std::to_string(last.number);
    // The form with names is added only if it differs from the one with numbers. Student numbers
    // in column 1 (Nummer) and scores in column 5 (Cijfer) give "--columns 1,5 or --columns
    // Nummer,Cijfer"; if only the second has a usable header, the other form is "--columns
    // 1,Cijfer".
    if (chosen_name(student_number) != std::to_string(student_number.number) ||
        chosen_name(last) != std::to_string(last.number)) {
        example += " or --columns " + chosen_name(student_number) + "," + chosen_name(last);
    }
    return columns_text(candidates) +
           " could each hold the scores; which one is meant is a guess, so --fix leaves the records "
           "as they are: " +
           example + " chooses";
}

std::string unchosen_columns_problem(std::string_view chosen, std::string_view why)
{
    return "--columns " + shown(chosen) + " chooses no columns: " + std::string(why);
}

std::string summary_row_problem(std::int64_t line, std::string_view first_cell)
{
    // The first cell, such as "Average", helps to find the row; when it is empty, the commas
    // around it go too.
    return "line " + std::to_string(line) + (first_cell.empty() ? "" : ", " + quoted(first_cell) + ",") +
           " is a summary row below the records, no record; a list file holds records only";
}

std::string uneven_row_problem(std::int64_t line, std::size_t cells, std::size_t columns)
{
    return "line " + std::to_string(line) + " holds " + std::to_string(cells) + " cells where the table has " +
           std::to_string(columns) + " columns: which of them are the record's is a guess";
}

std::string missing_table_student_number_problem(std::int64_t line, const NamedColumn& student_number)
{
    // A list of one column gives the column's number together with its header, if it has one.
    return "line " + std::to_string(line) + " holds no student ID number, in " + columns_text({student_number});
}

std::string missing_table_score_problem(std::int64_t line, std::string_view student_number, const NamedColumn& score)
{
    return "line " + std::to_string(line) + " holds no score for student ID number " + quoted(student_number) +
           ", in " + columns_text({score});
}

std::string text_beside_records_problem(std::int64_t line, std::string_view text)
{
    return "line " + std::to_string(line) + " holds text, " + quoted(text) +
           ", beside its record; a list file holds no column of text, only student ID numbers and scores";
}

std::string separator_line_problem(std::string_view line)
{
    return quoted(line) + " is Excel's line naming the separator, not a record; a list file holds records only";
}

std::string empty_cell_problem(char separator, std::size_t filled_cells)
{
    const std::string cell = std::string("an empty cell between two '") + separator + "'; besides it, the line holds ";
    // Two filled cells make one complete record, so the empty cell points to an empty column
    // rather than to a lost value.
    if (filled_cells == 2) {
        return cell + "a record's two fields: an empty column";
    }
    // Other even counts are taken as whole records: 6 filled cells give 3. An odd count leaves a
    // field without its pair, which is why the last sentence asks whether one is missing.
    if (filled_cells % 2 == 0) {
        return cell + "the fields of " + std::to_string(filled_cells / 2) + " records";
    }
    return cell + std::to_string(filled_cells) + (filled_cells == 1 ? " field" : " fields") + ": is one missing?";
}

std::string ambiguous_commas_problem(std::string_view line, std::string_view student_number, std::string_view whole,
                                     std::string_view fraction)
{
    const std::string score = std::string(whole) + "." + std::string(fraction);
    return "commas both separate the fields and stand for a decimal point: " + std::string(line) +
           " may be the record " + std::string(student_number) + " " + score +
           " or three fields; export with ';' as the separator, or with the fields in quotes";
}

std::string split_score_problem(std::int64_t line, std::string_view student_number, std::string_view whole,
                                std::string_view fraction)
{
    // Unlike the text for ambiguous commas, this one joins the parts with a comma, as they would
    // have been typed: "7" and "5" may be the score 7,5.
    return "line " + std::to_string(line) + " holds 3 fields, one more than a record: " + quoted(student_number) +
           ", then " + quoted(whole) + " and " + quoted(fraction) + ", which may be the score " + std::string(whole) +
           "," + std::string(fraction) + " cut at its decimal comma, or a score and an extra field";
}

std::string repeated_on(std::int64_t more_lines)
{
    // Begins with a blank because it is meant to follow a finished sentence. The count leaves out
    // the line already named there: a problem on three lines is passed as 2.
    return " (and on " + std::to_string(more_lines) + (more_lines == 1 ? " more line)" : " more lines)");
}

}  // namespace gradecheck
