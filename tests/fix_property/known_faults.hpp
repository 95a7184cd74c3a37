#pragma once

#include "ground_truth.hpp"
#include "property.hpp"

#include <array>
#include <cstdint>

// The faults of today's --fix that the property finds, each by the feature
// of a rendering that shows it and the properties it breaks: a failing case
// counts as known when each of its failures is one of a known fault whose
// feature it has; any other failure is a new one. The rewrite of the fixer as a reader of
// tables fixes them; as each is fixed, the test says so and its entry goes.
namespace fix_property {

struct KnownFault {
    const char* name;
    Feature feature;
    std::uint32_t properties;  // that its cases fail
    const char* fault;
};

// Every property a list whose lines are read as one can break.
inline constexpr std::uint32_t ANY_PROPERTY = 0xFFFFFFFFu;

inline constexpr std::array<KnownFault, 15> KNOWN_FAULTS = {{
    {"CrLineEnds", Feature::cr_line_ends, ANY_PROPERTY,
     "a file of CR line ends is fixed as one line: records joined, a header taken with them, line ends lost"},
    {"SplitRecordDecimalComma", Feature::split_decimal_comma,
     Property::values_kept | Property::certain_list_reads_back | Property::doubtful_line_kept |
         Property::kept_line_named | Property::changes_are_changes | Property::certain_counts |
         Property::certain_line_reads_back,
     "the decimal comma of a record split over two lines is taken for a separator: 7803110,43e-6 becomes two "
     "numbers"},
    {"DecimalCommaCountedOnAKeptLine", Feature::decimal_comma_beside_doubt,
     Property::changes_are_changes | Property::fixing_again_says_nothing,
     "a decimal comma on a line that is kept as written (or removed) is counted as made a point"},
    {"LoneComma", Feature::lone_comma_score,
     Property::values_kept | Property::doubtful_line_kept | Property::changes_are_changes | Property::counts_agree |
         Property::fixing_again_says_nothing,
     "1034512, ,5 becomes 1034512 5 (0,5 read as 5), and 1034512 ,5 in a comma file too; 1034512;7, counts two "
     "separated lines; 1034512,,65 reports an empty cell removed and is left as it was"},
    {"ZeroWidthSpaceBeforeExponent", Feature::blank_in_score,
     Property::values_kept | Property::doubtful_line_kept | Property::changes_are_changes,
     "a zero-width space in 1<U+200B>e1 is made a blank: the score 10 becomes 1 and a field e1"},
    {"QuotesInsideAName", Feature::quotes_in_name, Property::doubtful_line_kept | Property::values_kept,
     "the quotes inside Piet \"PJ\" Jansen are removed as if they quoted a field"},
    {"EmptyCellCountedOnAKeptLine", Feature::empty_cell,
     Property::changes_are_changes | Property::fixing_again_says_nothing,
     "an empty cell on a line that is kept as written (Average,,5.8) is counted as removed"},
    {"ThousandsSeparatorMadeBlanks", Feature::thousands_separator, Property::doubtful_line_kept | Property::values_kept,
     "the no-break spaces of 04<U+00A0>051<U+00A0>863 after a comma (or a decimal) are made blanks: the student "
     "number becomes three fields"},
    {"PartialFixReadsAnotherColumn", Feature::extra_columns, bit_of(Property::values_kept),
     "a line with a name and another test's column, its separators or quotes removed, reads as the student number "
     "with the other test's score"},
    {"HeaderRowStays", Feature::header_row,
     Property::lines_that_go_may_go | Property::certain_list_reads_back | Property::certain_counts,
     "a header row of quoted cells with a separator in one (\"Nom, prénom\"), or one under a title row, stays"},
    {"TrailingCommaStopsTheFix", Feature::lone_comma_score,
     Property::certain_line_reads_back | Property::certain_list_reads_back | Property::certain_counts,
     "after a score written 3, the decimal commas of the lines below are left as they are"},
    {"ByteOrderMarkOnly", Feature::byte_order_mark_only, bit_of(Property::counts_agree),
     "a file of only a byte order mark is reported as \"byte order mark removed, header row removed\""},
    {"NameFirstRecordTakenForAHeader", Feature::name_first, bit_of(Property::lines_that_go_may_go),
     "Jan<TAB>,1034512<TAB>,6.5 is removed as a header row: a student gone without a word"},
    {"TabCommaRecordTakenForAHeader", Feature::tab_comma, bit_of(Property::lines_that_go_may_go),
     "'9816824<TAB>,3 on the first line is removed as a header row"},
    {"ForeignBlankEndsACommaLine", Feature::foreign_blank_at_end,
     Property::certain_line_reads_back | Property::certain_list_reads_back | Property::certain_counts,
     "1034512, 2,07<U+202F> (a foreign blank after a line's last field, commas as separators) is not fixed"},
}};

}  // namespace fix_property
