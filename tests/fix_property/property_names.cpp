/*
 * Gives each property the phrase that a message prints for it, through one switch from enumerator
 * to string literal. The literals live as long as the program, so a caller may keep the pointer
 * and never frees it.
 */
#include "property.hpp"

namespace fix_property {

const char* name_of(Property property)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points at a
    // property added without a phrase.
    switch (property) {
    case Property::values_kept:
        return "no value altered or invented";
    case Property::certain_list_reads_back:
        return "a certain rendering reads back as its records";
    case Property::lines_that_go_may_go:
        return "each line that goes may go";
    case Property::line_ends_stay:
        return "line ends stay";
    case Property::certain_line_reads_back:
        return "a certain line reads as its records";
    case Property::doubtful_line_kept:
        return "a doubtful line stays as written, or only its certain parts are fixed";
    case Property::kept_line_named:
        return "a kept doubtful line is named";
    case Property::changes_are_changes:
        return "reported changes are changes";
    case Property::counts_agree:
        return "the counts agree with what differs";
    case Property::certain_counts:
        return "the counts of a certain fix are what it did";
    case Property::fixing_again_changes_nothing:
        return "fixing a fixed list changes nothing";
    case Property::fixing_again_says_nothing:
        return "fixing a fixed list says it changed nothing";
    }
    // Only a value that is no single enumerator gets here: 1u | 2u is 3, which matches no case.
    return "?";
}

}  // namespace fix_property
