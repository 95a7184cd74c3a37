#pragma once

#include <string_view>

// What a cell may be, as a header tells apart from records: a field of a
// record, a class, most of a student ID number.
namespace gradecheck {

// Whether a row's cell may be a record's field: a number (not a class, "3B"),
// or a run of digits as long as most of a student ID's seven ("'1034512",
// "O034512"). A row with one is no header: taken away, a mistyped record
// would lose a student.
bool may_be_a_field(std::string_view cell);

// Whether `text` holds a run of 5 digits or more (a foreign blank between
// groups of them no break): most of a student ID number's seven.
bool holds_most_of_an_id(std::string_view text);

// A school class as a header or a name column writes one: one or two digits,
// then one to three letters ("3B", "12a", "4VWO").
bool is_class(std::string_view text);

}  // namespace gradecheck
