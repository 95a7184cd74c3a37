/*
 * Ties each kind of problem to the fixed text that stands for it in the JSON output. The
 * enumeration's values serve as indexes into the table of names, so a lookup is a plain array
 * access without a search. A check at compile time compares the two orders and stops the build
 * when they differ.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The kinds of problem gradecheck reports, each with the stable code that its
// JSON gives and what the code means.
namespace gradecheck {

// The values must stay consecutive from 0, because each is the index of its row in CODE_NAMES. A
// new code needs a row at the same position there and a larger array size.
enum class Code : std::uint8_t {
    NOT_A_NUMBER,
    TOO_LONG,
    BELOW_MINIMUM,
    BEYOND_32_BITS,
    OUT_OF_RANGE,
    DECIMAL_COMMA,
    MISSING_SCORE,
    MISSING_STUDENT_NUMBER,
    EXTRA_FIELD,
    TEXT_COLUMN,
    SPLIT_STUDENT_NUMBER,
    ODD_FIELDS,
    SWAPPED_FIELDS,
    EMPTY_CELL,
    BYTE_ORDER_MARK,
    SEPARATOR,
    AMBIGUOUS_COMMAS,
    SPLIT_SCORE,
    QUOTED_FIELD,
    NON_ASCII_BLANK,
    BLANK_IN_NUMBER,
    HEADER_ROW,
    UTF_16,
    CR_LINE_ENDS,
    SEPARATOR_LINE,
    DUPLICATE,
    RECORDS_NOT_READ,
    EMPTY_LIST,
    CANNOT_OPEN,
    CANNOT_READ,
    CANNOT_WRITE,
    HARD_LINKS,
    OWNER_NOT_KEPT,
};

// The code is stored beside its name, although lookups do not read it, so that the order of the
// rows can be checked.
struct CodeName {
    Code code;
    std::string_view name;
};

// In the order of the enumeration; docs/gradecheck-json.md says what each means.
inline constexpr std::array<CodeName, 33> CODE_NAMES = {{
    {Code::NOT_A_NUMBER, "not-a-number"},
    {Code::TOO_LONG, "too-long"},
    {Code::BELOW_MINIMUM, "below-minimum"},
    {Code::BEYOND_32_BITS, "beyond-32-bits"},
    {Code::OUT_OF_RANGE, "out-of-range"},
    {Code::DECIMAL_COMMA, "decimal-comma"},
    {Code::MISSING_SCORE, "missing-score"},
    {Code::MISSING_STUDENT_NUMBER, "missing-student-number"},
    {Code::EXTRA_FIELD, "extra-field"},
    {Code::TEXT_COLUMN, "text-column"},
    {Code::SPLIT_STUDENT_NUMBER, "split-student-number"},
    {Code::ODD_FIELDS, "odd-fields"},
    {Code::SWAPPED_FIELDS, "swapped-fields"},
    {Code::EMPTY_CELL, "empty-cell"},
    {Code::BYTE_ORDER_MARK, "byte-order-mark"},
    {Code::SEPARATOR, "separator"},
    {Code::AMBIGUOUS_COMMAS, "ambiguous-commas"},
    {Code::SPLIT_SCORE, "split-score"},
    {Code::QUOTED_FIELD, "quoted-field"},
    {Code::NON_ASCII_BLANK, "non-ascii-blank"},
    {Code::BLANK_IN_NUMBER, "blank-in-number"},
    {Code::HEADER_ROW, "header-row"},
    {Code::UTF_16, "utf-16"},
    {Code::CR_LINE_ENDS, "cr-line-ends"},
    {Code::SEPARATOR_LINE, "separator-line"},
    {Code::DUPLICATE, "duplicate"},
    {Code::RECORDS_NOT_READ, "records-not-read"},
    {Code::EMPTY_LIST, "empty-list"},
    {Code::CANNOT_OPEN, "cannot-open"},
    {Code::CANNOT_READ, "cannot-read"},
    {Code::CANNOT_WRITE, "cannot-write"},
    {Code::HARD_LINKS, "hard-links"},
    {Code::OWNER_NOT_KEPT, "owner-not-kept"},
}};

// Compares each row's code with its index: TOO_LONG has the value 1 and must be in row 1. A row
// left out while the size is raised is filled with zeros, reads as NOT_A_NUMBER and fails too.
constexpr bool codes_in_order()
{
    for (std::size_t i = 0; i < CODE_NAMES.size(); ++i) {
        if (static_cast<std::size_t>(CODE_NAMES[i].code) != i) {
            return false;
        }
    }
    return true;
}
// Two swapped rows would otherwise compile and give problems each other's names.
static_assert(codes_in_order());

// `code` must be one of the enumerators, as the index is not checked. The view refers to a string
// literal and stays valid throughout the program.
constexpr std::string_view code_name(Code code)
{
    return CODE_NAMES[static_cast<std::size_t>(code)].name;
}

}  // namespace gradecheck
