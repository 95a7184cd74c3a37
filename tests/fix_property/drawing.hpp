#pragma once

#include "ground_truth.hpp"
#include "random_source.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

// The ground truth's values and the texts a writer gives them.
namespace fix_property {

inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
inline constexpr std::string_view NO_BREAK_SPACE = "\xC2\xA0";
inline constexpr std::string_view NARROW_NO_BREAK_SPACE = "\xE2\x80\xAF";
inline constexpr std::string_view ZERO_WIDTH_SPACE = "\xE2\x80\x8B";

// Draws records with student numbers not drawn before in the list.
class RecordDrawer {
public:
    explicit RecordDrawer(Random& random) : random_(random) {}
    Record draw();

private:
    std::string draw_student_number_text();
    std::string draw_score_text();

    Random& random_;
    std::unordered_set<std::int32_t> used_;
};

// `text` with its decimal point made a comma.
std::string with_decimal_comma(std::string_view text);

// `text` with every comma made a point.
std::string with_points(std::string_view text);

// The digits of `digits` in groups of three from the right, `blank` between them.
std::string in_groups(std::string_view digits, std::string_view blank);

// A score as the module reads `text`; NaN when it is no valid score.
float score_of(std::string_view text);

// A person's name, at times with a comma, quotes or letters beyond ASCII.
std::string draw_name(Random& random);

}  // namespace fix_property
