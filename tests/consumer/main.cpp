#include <grades/exact_format.hpp>
#include <grades/grades.hpp>

#include <array>
#include <cstdio>
#include <string_view>

int main()
{
    std::array<char, grades::FORMAT_CAPACITY> text;
    const char* end = grades::write_fixed(text.data(), 7.25f, 1, 3);
    const bool formatted = std::string_view(text.data(), static_cast<std::size_t>(end - text.data())) == "7.3";
    const bool interval = grades::grade_interval(5.6f) == 6;
    std::printf("grades package: %s\n", formatted && interval ? "works" : "FAILS");
    return formatted && interval ? 0 : 1;
}
