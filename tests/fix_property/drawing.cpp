/*
 * Draws the random records and names that cases are built from, and rewrites their texts in other
 * notations. RecordDrawer pairs a student number it has not drawn before with a score text, and
 * takes the score's value from the module's own reading of that text. A text the module doesn't
 * read as a score is drawn again, so a finished record never holds a NaN score.
 */
#include "drawing.hpp"

#include "grades/list_reading.hpp"

#include <array>
#include <cmath>
#include <limits>

namespace fix_property {
namespace {

std::string digits(Random& random, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += static_cast<char>('0' + random.below(10));
    }
    return text;
}

// Tenths, hundredths or millionths of a value in (0, 10].
std::string fraction_text(Random& random, int decimals)
{
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    const std::int64_t units = random.between(1, 10 * scale);
    std::string fraction = std::to_string(units % scale);
    // Restores the zeros that to_string drops: with two decimals, 705 units are 7 whole and 5 left
    // over, padded to "05" for "7.05". The remainder is below the scale, so it never has more
    // digits than `decimals`.
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return std::to_string(units / scale) + "." + fraction;
}

}  // namespace

float score_of(std::string_view text)
{
    std::array<float, 1> scores{};
    std::array<std::int32_t, 1> numbers{};
    // The module reads whole lists, so the text is put after a student number to make a list of
    // one record. Any other count than one gives NaN, which draw() takes as a sign to try again.
    const std::string list = "1000000 " + std::string(text);
    const grades::ReadOutcome outcome = grades::read_grade_bytes(list, scores, numbers);
    return outcome.list_count() == 1 ? scores[0] : std::numeric_limits<float>::quiet_NaN();
}

std::string RecordDrawer::draw_student_number_text()
{
    for (;;) {
        std::int64_t number =
            random_.chance(850) ? random_.between(1000000, 9999999) : random_.between(10000000, 2147483647);
        // Uniqueness goes by value, before any zeros are put in front, so "1000000" and
        // "0001000000" can't both be drawn. A number already used starts another round.
        if (used_.insert(static_cast<std::int32_t>(number)).second) {
            std::string text = std::to_string(number);
            if (random_.chance(40)) {
                text.insert(0, static_cast<std::size_t>(random_.between(1, 3)), '0');
            }
            return text;
        }
    }
}

std::string RecordDrawer::draw_score_text()
{
    const std::uint64_t form = random_.below(100);
    // The bounds are cumulative: 40 to 54 gives a whole number, 55 to 69 two decimals, and so on.
    if (form < 40) {
        return fraction_text(random_, 1);
    }
    if (form < 55) {
        return std::to_string(random_.between(1, 10));
    }
    if (form < 70) {
        return fraction_text(random_, 2);
    }
    if (form < 75) {
        // The last digit is at least 1, so the value is never zero.
        return "0." + digits(random_, 1) + std::to_string(random_.between(1, 9));
    }
    if (form < 80) {
        return fraction_text(random_, 6);
    }
    if (form < 88) {
        static constexpr std::array<const char*, 6> exponents = {"75e-1", "7.5E0", "43e-6", "1.05e0", "0.65E+1", "1e1"};
        return random_.pick(exponents);
    }
    if (form < 93) {
        // A long mantissa scaled down: 7803110.43e-6.
        return std::to_string(random_.between(1, 9)) + digits(random_, 6) + "." + digits(random_, 2) + "e-6";
    }
    // A trailing zero changes the text but not the value, as in "7.50".
    return fraction_text(random_, 1) + "0";
}

Record RecordDrawer::draw()
{
    Record record;
    record.student_number_text = draw_student_number_text();
    // stoll reads base 10 by default, so zeros in front don't make the number octal.
    record.student_number = static_cast<std::int32_t>(std::stoll(record.student_number_text));
    do {
        record.score_text = draw_score_text();
        record.score = score_of(record.score_text);
    } while (std::isnan(record.score));
    return record;
}

std::string with_decimal_comma(std::string_view text)
{
    std::string out(text);
    const std::size_t point = out.find('.');
    if (point != std::string::npos) {
        out[point] = ',';
    }
    return out;
}

std::string with_points(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = c == ',' ? '.' : c;
    }
    return out;
}

std::string in_groups(std::string_view digits, std::string_view blank)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Groups are counted from the right: in "1000000" a blank goes in where 6 and 3 digits
        // remain, giving 1 000 000. Without i > 0, a length divisible by three would start with a
        // blank.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += blank;
        }
        out += digits[i];
    }
    return out;
}

std::string draw_name(Random& random)
{
    static constexpr std::array<const char*, 8> first = {"Piet",  "Anne-Marie", "Zoë",    "Jan",
                                                         "Fatma", "Jürgen",     "Hélène", "Sanne"};
    static constexpr std::array<const char*, 8> last = {"Jansen", "van den Berg", "Müller", "de Vries",
                                                        "Yılmaz", "Dupont",       "Bakker", "O'Neill"};
    const std::uint64_t form = random.below(10);
    // Two of the ten forms put a comma or double quotes inside the name itself.
    if (form == 0) {
        return std::string(random.pick(last)) + ", " + random.pick(first);
    }
    if (form == 1) {
        return std::string(random.pick(first)) + " \"PJ\" " + random.pick(last);
    }
    return std::string(random.pick(first)) + " " + random.pick(last);
}

}  // namespace fix_property
