// gradecheck judges a text in the role it gives it, by asking the module; a
// score's judgment is remembered, since an export's scores repeat on every
// line, and must stay the module's own whatever was judged before it.

#include "table/field_judging.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using gradecheck::Judgment;
using gradecheck::Role;

// Short scores of every kind, more than are remembered at once, so that some
// share a place where they are kept: valid, with a comma, out of range, text.
std::vector<std::string> score_texts()
{
    std::vector<std::string> texts;
    for (int whole = 0; whole <= 12; ++whole) {
        for (int tenth = 0; tenth <= 9; ++tenth) {
            const std::string digits = std::to_string(whole);
            texts.push_back(digits + "." + std::to_string(tenth));
            texts.push_back(digits + "," + std::to_string(tenth));
        }
        texts.push_back(std::to_string(whole));
    }
    texts.insert(texts.end(), {"x", "nan", "1e1", "-1", "0x1p3", "123456789012345", "1234567890123456"});
    return texts;
}

void expect_as_the_module_judges(const std::string& text)
{
    const Judgment score = gradecheck::judge(text, Role::SCORE);
    // A record's judgment asks the module afresh.
    const Judgment module = gradecheck::judge_record("1000000", text).score;
    EXPECT_EQ(score.check, module.check) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(score.score), std::bit_cast<std::uint32_t>(module.score))
        << text;  // a NaN too
}

TEST(ScoreJudgment, IsTheModulesWhateverWasJudgedBefore)
{
    const std::vector<std::string> texts = score_texts();
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& text : texts) {
            expect_as_the_module_judges(text);
        }
        for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
            expect_as_the_module_judges(*text);
        }
    }
}

}  // namespace
