/*
 * Holds the changes a fix reports against the differences between its input and its output. Byte
 * order marks and removed lines must match exactly; the other counts may not exceed what
 * evidence_of finds by comparing each line with its fixed form. Where the whole case is certain,
 * four of the counts must also equal those the case was made with. The failures gather in one
 * vector that keeps the first of each property, so the order of the checks decides which detail is
 * reported.
 */
#include "change_checks.hpp"

#include "drawing.hpp"

#include <algorithm>
#include <cstdint>

namespace fix_property {

void add_failure(std::vector<Failure>& failures, Property property, std::string detail, std::size_t first_line,
                 std::size_t last_line)
{
    if (std::none_of(failures.begin(), failures.end(), [&](const Failure& f) { return f.property == property; })) {
        // A failure with an end of its lines not known is one of the whole file.
        const bool lines = first_line != NO_LINE && last_line != NO_LINE;
        failures.push_back({property, std::move(detail), lines ? first_line : NO_LINE, lines ? last_line : NO_LINE});
    }
}

std::string shown(const Changes& changes)
{
    std::string text;
    const auto add = [&](std::int64_t count, const char* what) {
        // Zero counts are left out: two decimal commas and one empty cell give "2 decimal commas,
        // 1 empty cells".
        if (count != 0) {
            text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what;
        }
    };
    add(changes.byte_order_marks, "byte order marks");
    add(changes.removed_lines, "lines removed");
    add(changes.separated_lines, "separated lines");
    add(changes.quoted_fields, "quoted fields");
    add(changes.non_ascii_blank_lines, "lines of non-ASCII blanks");
    add(changes.decimal_commas, "decimal commas");
    add(changes.empty_cells, "empty cells");
    return text.empty() ? "no change" : text;
}

namespace {

std::int64_t count_of(std::string_view text, char c)
{
    return std::count(text.begin(), text.end(), c);
}

std::int64_t non_ascii(std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and none
    // would be counted. It counts bytes, not characters, so "ë" in UTF-8 counts as two.
    return std::count_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// What the pairs of a line and its fixed form show was changed.
struct Evidence {
    std::int64_t points_made = 0;
    std::int64_t quotes_removed = 0;
    std::int64_t lines_with_separators_removed = 0;
    std::int64_t separators_removed = 0;
    std::int64_t lines_with_foreign_blanks_removed = 0;
    std::int64_t lines_removed = 0;  // with more than blanks on them
};

// Needs an entry in `at` for each line of the case, and each index given there must lie within
// `out`. The differences are net per line and held at zero or above, so a gain on one line can't
// cancel a loss on another.
Evidence evidence_of(const Case& c, const std::vector<TextLine>& out, const std::vector<std::optional<std::size_t>>& at)
{
    Evidence e;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const std::string_view before = c.lines[i].text;
        // A line that is gone counts as removed if it held more than blanks; its quotes and
        // separators are not evidence of anything.
        if (!at[i]) {
            e.lines_removed += is_blank(before) ? 0 : 1;
            continue;
        }
        const std::string_view after = out[*at[i]].text;
        const std::int64_t points = std::max<std::int64_t>(0, count_of(after, '.') - count_of(before, '.'));
        e.points_made += points;
        e.quotes_removed += std::max<std::int64_t>(0, count_of(before, '"') - count_of(after, '"'));
        // A comma that became a point is no removed separator, so the points made are taken off.
        // "1000000;7,5" fixed to "1000000 7.5" loses two separator characters and gains one point,
        // which leaves one separator.
        const std::int64_t separators =
            count_of(before, ';') + count_of(before, ',') - count_of(after, ';') - count_of(after, ',') - points;
        e.separators_removed += std::max<std::int64_t>(0, separators);
        e.lines_with_separators_removed += separators > 0 ? 1 : 0;
        const std::int64_t marks =
            static_cast<std::int64_t>(occurrences(before, BYTE_ORDER_MARK) - occurrences(after, BYTE_ORDER_MARK));
        // A byte order mark takes three non-ASCII bytes in UTF-8 and is counted elsewhere. A line
        // with a mark and "ë" has five such bytes; less three that is two, the same as after the
        // fix, so the line doesn't count. Letters that stay cancel out in the same way.
        e.lines_with_foreign_blanks_removed += non_ascii(before) - 3 * marks > non_ascii(after) ? 1 : 0;
    }
    return e;
}

void check_against_evidence(const Changes& changes, const Evidence& e, std::vector<Failure>& failures)
{
    const auto check = [&](std::int64_t reported, std::int64_t seen, const char* what) {
        // The evidence is an upper bound: a report below it passes here.
        if (reported > seen) {
            add_failure(failures, Property::changes_are_changes,
                        std::to_string(reported) + " " + what + " reported, " + std::to_string(seen) + " seen");
        }
    };
    check(changes.decimal_commas, e.points_made, "decimal commas made points");
    check(2 * changes.quoted_fields, e.quotes_removed, "quotes removed (two a field)");
    check(changes.separated_lines, e.lines_with_separators_removed, "lines with separators made blanks");
    // "1000000;;7.5" fixed to "1000000 7.5" loses two separators, so up to two empty cells could
    // be reported for it.
    check(changes.empty_cells, e.separators_removed, "empty cells removed (a separator each)");
    check(changes.non_ascii_blank_lines, e.lines_with_foreign_blanks_removed, "lines with non-ASCII blanks fixed");
}

// Where every line is certain, the counts are known.
void check_certain_counts(const Case& c, const Changes& changes, std::vector<Failure>& failures)
{
    const auto check = [&](std::int64_t reported, std::int64_t meant, const char* what) {
        // Unlike the check against the evidence, this one also fails when too little is reported.
        if (reported != meant) {
            add_failure(failures, Property::certain_counts,
                        std::to_string(reported) + " " + what + " reported, " + std::to_string(meant) + " made");
        }
    };
    check(changes.byte_order_marks, c.has(Feature::byte_order_mark) ? 1 : 0, "byte order marks removed");
    check(changes.decimal_commas, c.decimal_commas, "decimal commas made points");
    check(changes.separated_lines, c.separated_lines, "lines with separators made blanks");
    check(changes.quoted_fields, c.quoted_fields, "quoted fields");
}

}  // namespace

void check_changes(const Case& c, std::string_view input, const Fixed& fixed, const std::vector<TextLine>& out,
                   const std::vector<std::optional<std::size_t>>& at, std::vector<Failure>& failures)
{
    const Changes& changes = fixed.changes;
    const bool differs = fixed.bytes != input;
    // A change must be reported exactly when the bytes differ; either one without the other fails.
    if (changes.any() != differs) {
        add_failure(failures, Property::changes_are_changes,
                    differs ? "the bytes changed, and no change was reported"
                            : "a change was reported on identical bytes: " + shown(changes));
    }
    // Each count is made signed before subtracting, so that more marks in the output than in the
    // input gives a negative number.
    const auto marks_removed = static_cast<std::int64_t>(occurrences(input, BYTE_ORDER_MARK)) -
                               static_cast<std::int64_t>(occurrences(fixed.bytes, BYTE_ORDER_MARK));
    const Evidence e = evidence_of(c, out, at);
    // Since e.lines_removed leaves out blank lines, a fix that counts those among its removed
    // lines fails here.
    if (changes.byte_order_marks != marks_removed || changes.removed_lines != e.lines_removed) {
        add_failure(failures, Property::counts_agree,
                    shown(changes) + " reported; " + std::to_string(marks_removed) + " byte order marks and " +
                        std::to_string(e.lines_removed) + " lines removed");
    }
    check_against_evidence(changes, e, failures);
    if (c.all_certain()) {
        check_certain_counts(c, changes, failures);
    }
}

}  // namespace fix_property
