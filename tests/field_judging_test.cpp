// gradecheck judges a text in the role it gives it, by asking the module; the
// last judgments are remembered, since an export's scores repeat on every
// line and a student ID number is asked about twice, and must stay the
// module's own whatever was judged before them.

#include "table/field_judging.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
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

std::vector<std::string> student_number_texts()
{
    return {"1000000", "999999",   "0001000000", "1000000",   "2147483647",    "2147483648", "1e6",
            "12a4567", "+1000000", "1234567,5",  "1234567.0", "4294967296000", "1000001",    "1000000"};
}

// A record's judgment asks the module afresh.
Judgment module_judgment(const std::string& text, Role role)
{
    return role == Role::SCORE ? gradecheck::judge_record("1000000", text).score
                               : gradecheck::judge_record(text, "1").student_number;
}

void expect_as_the_module_judges(const std::string& text, Role role)
{
    const Judgment judged = gradecheck::judge(text, role);
    const Judgment module = module_judgment(text, role);
    EXPECT_EQ(judged.check, module.check) << text;
    EXPECT_EQ(judged.student_number, module.student_number) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(judged.score), std::bit_cast<std::uint32_t>(module.score))
        << text;  // a NaN too
}

TEST(RememberedJudgment, IsTheModulesWhateverWasJudgedBefore)
{
    for (const auto& [role, texts] :
         {std::pair{Role::SCORE, score_texts()}, std::pair{Role::STUDENT_NUMBER, student_number_texts()}}) {
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string& text : texts) {
                expect_as_the_module_judges(text, role);
            }
            for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
                expect_as_the_module_judges(*text, role);
            }
        }
    }
}

}  // namespace
