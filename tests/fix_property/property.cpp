/*
 * Runs the fixer on a case's bytes and gathers the properties that the result breaks. Checker
 * fixes the input while it is constructed; check() then pairs input lines with fixed lines,
 * compares the records read from the whole list, and, if the pairing held, looks at line ends, at
 * each unit and at the reported changes. Last it fixes the result again, which must change and
 * report nothing. The later steps find their fixed lines through at_ and aligned_, so align() must
 * run first.
 */
#include "property.hpp"

#include "change_checks.hpp"

#include <algorithm>
#include <bit>
#include <optional>
#include <tuple>

namespace fix_property {

namespace {

ReadRecord truth(const Record& record)
{
    // The line numbers stay 0; == ignores them, so a meant record equals the one read wherever it
    // stands.
    return {record.student_number, std::bit_cast<std::uint32_t>(record.score), true};
}

bool by_value(const ReadRecord& a, const ReadRecord& b)
{
    // Orders by the same three members that == compares, so a binary search finds exactly the
    // equal records.
    return std::tie(a.valid, a.student_number, a.score_bits) < std::tie(b.valid, b.student_number, b.score_bits);
}

std::string line_name(const Case& c, std::size_t i)
{
    return "line " + std::to_string(i + 1) + " \"" + escaped(c.lines[i].text) + "\"";
}

class Checker {
public:
    Checker(const Case& c, std::vector<Failure>& failures)
        : c_(c), failures_(failures), input_(c.bytes()), fixed_(fix_list(input_)), out_(lines_of(fixed_.bytes))
    {
    }

    void check()
    {
        aligned_ = align();
        check_records_of_the_list();
        // A failed pairing can leave at_ without partners for lines that stayed, so the checks
        // that depend on it are skipped. Fixing again needs only fixed_ and out_.
        if (aligned_) {
            check_line_ends();
            check_units();
            check_changes(c_, input_, fixed_, out_, at_, failures_);
        }
        check_fixing_again();
    }

private:
    // About the lines `first` to `last`, or `first` alone.
    void fail(Property property, std::string detail, std::size_t first = NO_LINE, std::size_t last = NO_LINE)
    {
        add_failure(failures_, property, std::move(detail), first, last == NO_LINE ? first : last);
    }

    void check_records_of_the_list();
    std::size_t input_line_of(std::int32_t line) const;
    bool on_a_line_kept_as_written(const ReadRecord& record) const;
    bool align();
    const std::string* student_number_on(std::size_t i) const;
    void check_line_ends();
    void check_units();
    void check_unit(std::size_t first, std::size_t last);
    bool unit_named(std::size_t first, std::size_t last) const;
    void check_fixing_again();

    const Case& c_;
    std::vector<Failure>& failures_;
    // These three are initialized in this order, each from the one before. out_ holds views into
    // fixed_.bytes, which must therefore stay unchanged.
    std::string input_;
    Fixed fixed_;
    std::vector<TextLine> out_;
    std::vector<std::optional<std::size_t>> at_;  // each input line's output line, if it stays
    bool aligned_ = false;
    // Empty until check_units fills it; unit_named reads it without a test, so it may only be
    // called after that.
    std::optional<Report> report_;
};

void Checker::check_records_of_the_list()
{
    const std::vector<ReadRecord> read = records_in(fixed_.bytes);
    // A line kept as written may read as another record, as it did before the
    // fix, or paired anew once a line above it went: it is named, the user told.
    std::vector<ReadRecord> before = records_in(input_);
    std::sort(before.begin(), before.end(), by_value);
    std::size_t next = 0;  // in the ground truth
    std::size_t valid = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!read[i].valid) {
            continue;
        }
        ++valid;
        // Searches from next on, so the order counts. With A, B, C meant, reading A, C moves next
        // to 1 and then 3, and the missing B is no failure here; reading C, A leaves A unmatched,
        // to be looked up in before.
        std::size_t found = next;
        while (found < c_.records.size() && truth(c_.records[found]) != read[i]) {
            ++found;
        }
        if (found < c_.records.size()) {
            next = found + 1;
            continue;
        }
        if (!std::binary_search(before.begin(), before.end(), read[i], by_value) &&
            !on_a_line_kept_as_written(read[i])) {
            fail(Property::values_kept,
                 "record " + std::to_string(i + 1) + " of the fixed list, " + shown(read[i]) +
                     ", is no record of the list (or out of order), nor one that the list read as before the fix",
                 input_line_of(read[i].line),
                 read[i].score_line == read[i].line ? NO_LINE : input_line_of(read[i].score_line));
            // Stops at the first such record, and then the count below is not checked either.
            return;
        }
    }
    // For a certain list, valid equal to read.size() means that no invalid record was read, and
    // the second comparison that none is missing or extra.
    if (c_.all_certain() && (valid != read.size() || valid != c_.records.size())) {
        fail(Property::certain_list_reads_back, std::to_string(c_.records.size()) + " records meant, " +
                                                    std::to_string(read.size()) + " read from the fixed list, " +
                                                    std::to_string(valid) + " of them valid");
    }
}

// The input line whose fixed line is line `line` (1-based) of the fixed list, if the lines pair.
std::size_t Checker::input_line_of(std::int32_t line) const
{
    for (std::size_t i = 0; aligned_ && i < c_.lines.size(); ++i) {
        if (at_[i] && static_cast<std::int64_t>(*at_[i]) + 1 == line) {
            return i;
        }
    }
    return NO_LINE;
}

bool Checker::on_a_line_kept_as_written(const ReadRecord& record) const
{
    const std::size_t i = input_line_of(record.line);
    // A line of kind record gets no such excuse, as it must read as its own records, nor does a
    // record whose score stands on another line. The test for NO_LINE has to come before the
    // indexing.
    return record.score_line == record.line && i != NO_LINE && c_.lines[i].kind != LineKind::record &&
           out_[*at_[i]].text == c_.lines[i].text;
}

// Pairs the input's lines with the fixed list's: a line that goes has no
// partner, one that may go has one when the next fixed line is like it.
bool Checker::align()
{
    // The next fixed line without a partner. An input line takes it or is passed over, so pairs
    // never cross: a header, A and B against a fixed A and B give none, 0 and 1, and j ends at 2,
    // the number of fixed lines.
    std::size_t j = 0;
    at_.assign(c_.lines.size(), std::nullopt);
    for (std::size_t i = 0; i < c_.lines.size(); ++i) {
        const Line& line = c_.lines[i];
        const bool more = j < out_.size();
        bool stays = true;
        if (line.kind == LineKind::removed) {
            // Compared by letters, so a header that only lost quotes or separators is still seen
            // to have stayed. A line without letters is not looked for.
            const std::string letters = letters_of(line.text);
            if (more && !letters.empty() && letters_of(out_[j].text) == letters) {
                fail(Property::lines_that_go_may_go, line_name(c_, i) + " stayed", i);
                // Paired although it is a failure, so that the lines below still meet their own
                // partners.
                at_[i] = j++;
            }
            continue;
        } else if (const std::string* id = student_number_on(i)) {
            // A line with a student number is the fixed line that still holds its digits.
            if (!more || digits_of(out_[j].text).find(digits_of(*id)) == std::string::npos) {
                // j stays where it is, and the next input line is tried against the same fixed
                // line.
                fail(Property::lines_that_go_may_go, line_name(c_, i) + " is gone", i);
                continue;
            }
        } else if (line.kind == LineKind::blank) {
            stays = more && is_blank(out_[j].text);
        } else if (line.kind == LineKind::summary) {
            // Relies on a summary line having at least one core with one alternative.
            stays = more && out_[j].text.find(line.cores.front().alternatives.front()) != std::string_view::npos;
        }
        if (!stays) {
            continue;
        }
        // Reached by lines that must stay but start with no student number, such as the second
        // half of a split record.
        if (!more) {
            fail(Property::lines_that_go_may_go, line_name(c_, i) + " is gone", i);
            return false;
        }
        at_[i] = j++;
    }
    if (j != out_.size()) {
        fail(Property::lines_that_go_may_go, "the fixed list has " + std::to_string(out_.size()) + " lines, " +
                                                 std::to_string(j) + " expected: a line that must go stayed");
        return false;
    }
    return true;
}

// The text of the student number that line `i` starts with, if it holds one.
const std::string* Checker::student_number_on(std::size_t i) const
{
    const Line& line = c_.lines[i];
    // The second half starts with the score, so it has no number to find. The first half completes
    // no record, but its first_record is already the one that the next line completes.
    const bool second_half = i > 0 && c_.lines[i - 1].continues;
    if (second_half || (line.record_count == 0 && !line.continues)) {
        return nullptr;
    }
    return &c_.records[line.first_record].student_number_text;
}

void Checker::check_line_ends()
{
    for (std::size_t i = 0; i < c_.lines.size(); ++i) {
        if (at_[i] && out_[*at_[i]].end != c_.lines[i].end) {
            fail(Property::line_ends_stay,
                 line_name(c_, i) + " ends in \"" + escaped(out_[*at_[i]].end) + "\", was \"" +
                     escaped(c_.lines[i].end) + "\"",
                 i);
            // One failure is enough: a change of all line ends would otherwise give one for each
            // line.
            return;
        }
    }
}

void Checker::check_units()
{
    report_.emplace(fixed_.bytes);
    for (std::size_t first = 0; first < c_.lines.size();) {
        std::size_t last = first;
        // Takes in the next line as long as the current one goes on there, so each line falls in
        // exactly one unit, mostly of its own.
        while (last + 1 < c_.lines.size() && c_.lines[last].continues) {
            ++last;
        }
        check_unit(first, last);
        first = last + 1;
    }
}

bool Checker::unit_named(std::size_t first, std::size_t last) const
{
    for (std::size_t i = first; i <= last; ++i) {
        // One named line is enough for the whole unit. names_line gets a number counted from 1.
        if (at_[i] && report_->names_line(static_cast<std::int64_t>(*at_[i]) + 1)) {
            return true;
        }
    }
    return false;
}

// A unit is a line, or the lines of a record split over them.
void Checker::check_unit(std::size_t first, std::size_t last)
{
    LineKind kind = LineKind::record;
    std::string text;
    std::size_t records = 0;
    bool kept = false;
    for (std::size_t i = first; i <= last; ++i) {
        // std::max follows the order in which LineKind lists its values, so a record line and a
        // doubtful one make a doubtful unit. Reordering the enum would change the verdicts.
        kind = std::max(kind, c_.lines[i].kind);
        records += c_.lines[i].record_count;
        if (at_[i]) {
            kept = true;
            text.append(out_[*at_[i]].text).append(out_[*at_[i]].end);
        }
    }
    // For lines that go or may go, and for units with nothing left, align() has already judged.
    if (kind == LineKind::removed || kind == LineKind::blank || !kept) {
        return;
    }
    if (kind == LineKind::summary) {
        if (!unit_named(first, last)) {
            fail(Property::kept_line_named, line_name(c_, first) + " is kept and not named", first, last);
        }
        return;
    }
    std::vector<ReadRecord> expected;
    for (std::size_t r = 0; r < records; ++r) {
        // A unit's records follow one another from its first line's first_record: a split record
        // with 0 and 1 completed gives just that one.
        expected.push_back(truth(c_.records[c_.lines[first].first_record + r]));
    }
    // The unit is read on its own, so a doubtful line elsewhere cannot change how its fields pair.
    const bool exact = records_in(text) == expected;
    if (kind == LineKind::record) {
        if (!exact) {
            fail(Property::certain_line_reads_back, line_name(c_, first) + " became \"" + escaped(text) + "\"", first,
                 last);
        }
        return;
    }
    // A line fixed right needs no naming. If it reads otherwise, it falls under the rules for
    // doubtful lines below, which ask for cores and naming even where the records happen to agree.
    if (kind == LineKind::either && exact) {
        return;
    }
    for (std::size_t i = first; i <= last; ++i) {
        for (const Core& core : c_.lines[i].cores) {
            // One alternative is enough, and it is sought in the joined text of the unit, line
            // ends included.
            const bool there = std::any_of(core.alternatives.begin(), core.alternatives.end(),
                                           [&](const std::string& a) { return text.find(a) != std::string::npos; });
            if (!there) {
                fail(Property::doubtful_line_kept,
                     line_name(c_, i) + " became \"" + escaped(text) + "\", without \"" +
                         escaped(core.alternatives.front()) + "\"",
                     first, last);
                return;
            }
        }
    }
    if (!unit_named(first, last)) {
        fail(Property::kept_line_named, line_name(c_, first) + " is kept and not named", first, last);
    }
}

void Checker::check_fixing_again()
{
    const Fixed again = fix_list(fixed_.bytes);
    if (again.bytes != fixed_.bytes) {
        const std::vector<TextLine> lines = lines_of(again.bytes);
        std::size_t i = 0;
        // Finds the first line that differs, for the message. If the second result only has more
        // lines, i ends at out_.size() and the message shows an empty text.
        while (i < lines.size() && i < out_.size() && lines[i].text == out_[i].text && lines[i].end == out_[i].end) {
            ++i;
        }
        fail(Property::fixing_again_changes_nothing, "line " + std::to_string(i + 1) + " of the fixed list, \"" +
                                                         escaped(i < out_.size() ? out_[i].text : "") +
                                                         "\", changes again");
    } else if (again.changes.any()) {
        // The bytes are equal here, so any change reported is one that was not made.
        fail(Property::fixing_again_says_nothing, "a second fix reports " + shown(again.changes));
    }
}

}  // namespace

std::vector<Failure> failures_of(const Case& c)
{
    std::vector<Failure> failures;
    Checker(c, failures).check();
    return failures;
}

}  // namespace fix_property
