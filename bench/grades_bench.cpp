// Each benchmark of the module beside its plain stdio baseline, in one run;
// the ratios at the end are what counts, not the absolute times.

#include "grades/exact_format.hpp"
#include "grades/grades.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int LIST_RECORDS = 1000;

std::filesystem::path scratch_file(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("grades_bench_" + name);
}

// A realistic list: seven-digit student numbers, scores with one decimal.
const std::string& list_file()
{
    static const std::string path = [] {
        const auto file = scratch_file("list.dat");
        std::ofstream out(file);
        std::mt19937 random(1);
        for (int i = 0; i < LIST_RECORDS; ++i) {
            const int tenths = std::uniform_int_distribution<int>(1, 100)(random);
            out << 1000000 + i * 37 << ' ' << tenths / 10 << '.' << tenths % 10 << '\n';
        }
        return file.string();
    }();
    return path;
}

// 200 MiB of blanks, then one record.
const std::string& blanks_file()
{
    static const std::string path = [] {
        const auto file = scratch_file("blanks.dat");
        std::ofstream out(file, std::ios::binary);
        const std::string chunk(1 << 20, ' ');
        for (int i = 0; i < 200; ++i) {
            out << chunk;
        }
        out << "1000001 7.5\n";
        return file.string();
    }();
    return path;
}

struct GradeList {
    std::array<float, grades::MAX_GRADES> scores{};
    std::array<std::int32_t, grades::MAX_GRADES> student_numbers{};
};

int fscanf_read(const char* name, GradeList& list)
{
    std::FILE* file = std::fopen(name, "r");
    int count = 0;
    int number = 0;
    float score = 0.0f;
    while (count < grades::MAX_GRADES && std::fscanf(file, "%d %e", &number, &score) == 2) {
        if (number < grades::MIN_STUDENT_NUMBER || !(score > 0.0f) || score > grades::MAX_SCORE) {
            count = 0;
            break;
        }
        list.student_numbers[static_cast<std::size_t>(count)] = number;
        list.scores[static_cast<std::size_t>(count)] = score;
        ++count;
    }
    std::fclose(file);
    return count;
}

void read_grades(benchmark::State& state, const std::string& name)
{
    GradeList list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grades::read_grades(name.c_str(), list.scores, list.student_numbers));
        benchmark::ClobberMemory();
    }
}

void fscanf_baseline(benchmark::State& state, const std::string& name)
{
    GradeList list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fscanf_read(name.c_str(), list));
        benchmark::ClobberMemory();
    }
}

void BM_ReadGrades(benchmark::State& state)
{
    read_grades(state, list_file());
    state.SetItemsProcessed(state.iterations() * LIST_RECORDS);
}

void BM_ReadGrades_FscanfBaseline(benchmark::State& state)
{
    fscanf_baseline(state, list_file());
    state.SetItemsProcessed(state.iterations() * LIST_RECORDS);
}

void BM_Scan200MiBOfBlanks(benchmark::State& state)
{
    read_grades(state, blanks_file());
}

void BM_Scan200MiBOfBlanks_FscanfBaseline(benchmark::State& state)
{
    fscanf_baseline(state, blanks_file());
}

// Standard output goes to a scratch file while a print benchmark runs; each
// iteration writes it afresh from its start, so it stays one report long.
class StdoutToFile {
public:
    StdoutToFile() : saved_(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int file = open(scratch_file("report.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDOUT_FILENO);
        close(file);
    }
    StdoutToFile(const StdoutToFile&) = delete;
    StdoutToFile& operator=(const StdoutToFile&) = delete;
    ~StdoutToFile()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        std::filesystem::remove(scratch_file("report.txt"));
    }

    static void rewind()
    {
        std::fflush(stdout);
        lseek(STDOUT_FILENO, 0, SEEK_SET);
    }

private:
    int saved_;
};

const GradeList& read_list()
{
    static const GradeList list = [] {
        GradeList read;
        grades::read_grades(list_file().c_str(), read.scores, read.student_numbers);
        return read;
    }();
    return list;
}

void BM_PrintGrades(benchmark::State& state)
{
    const GradeList& list = read_list();
    const StdoutToFile report;
    for (auto _ : state) {
        grades::print_grades(list.scores, list.student_numbers, LIST_RECORDS);
        StdoutToFile::rewind();
    }
    state.SetItemsProcessed(state.iterations() * LIST_RECORDS);
}

void BM_PrintGrades_FprintfBaseline(benchmark::State& state)
{
    const GradeList& list = read_list();
    const StdoutToFile report;
    for (auto _ : state) {
        for (std::size_t i = 0; i < LIST_RECORDS; ++i) {
            std::fprintf(stdout, "%d : %3.1f\n", list.student_numbers[i], static_cast<double>(list.scores[i]));
        }
        std::fprintf(stdout, "The list contains %d grades\n\n", LIST_RECORDS);
        StdoutToFile::rewind();
    }
    state.SetItemsProcessed(state.iterations() * LIST_RECORDS);
}

const std::vector<float>& exponent_values()
{
    static const std::vector<float> values = [] {
        std::mt19937 random(2);
        std::vector<float> generated(1024);
        for (float& value : generated) {
            value = std::uniform_real_distribution<float>(-20.0f, 20.0f)(random);
        }
        return generated;
    }();
    return values;
}

void BM_ExponentConversion(benchmark::State& state)
{
    for (auto _ : state) {
        for (const float value : exponent_values()) {
            benchmark::DoNotOptimize(grades::format_exponent(value));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(exponent_values().size()));
}

void BM_ExponentConversion_SnprintfBaseline(benchmark::State& state)
{
    std::array<char, grades::FORMAT_CAPACITY> text;
    for (auto _ : state) {
        for (const float value : exponent_values()) {
            benchmark::DoNotOptimize(std::snprintf(text.data(), text.size(), "%e", static_cast<double>(value)));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(exponent_values().size()));
}

BENCHMARK(BM_ReadGrades);
BENCHMARK(BM_ReadGrades_FscanfBaseline);
BENCHMARK(BM_PrintGrades);
BENCHMARK(BM_PrintGrades_FprintfBaseline);
BENCHMARK(BM_ExponentConversion);
BENCHMARK(BM_ExponentConversion_SnprintfBaseline);
BENCHMARK(BM_Scan200MiBOfBlanks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Scan200MiBOfBlanks_FscanfBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);

// Records each benchmark's time per iteration, to set it beside its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds_per_iteration_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    void print_ratios() const
    {
        struct Target {
            const char* name;
            const char* baseline;
            double at_least;
        };
        const Target targets[] = {
            {"BM_ReadGrades", "BM_ReadGrades_FscanfBaseline", 10.0},
            {"BM_PrintGrades", "BM_PrintGrades_FprintfBaseline", 5.0},
            {"BM_Scan200MiBOfBlanks/iterations:5", "BM_Scan200MiBOfBlanks_FscanfBaseline/iterations:5", 3.0},
            {"BM_ExponentConversion", "BM_ExponentConversion_SnprintfBaseline", 0.0},
        };
        std::printf("\n%-36s %10s %8s\n", "speed-up over the stdio baseline", "measured", "target");
        for (const Target& target : targets) {
            const auto ours = seconds_per_iteration_.find(target.name);
            const auto theirs = seconds_per_iteration_.find(target.baseline);
            if (ours == seconds_per_iteration_.end() || theirs == seconds_per_iteration_.end()) {
                continue;
            }
            const double ratio = theirs->second / ours->second;
            std::printf("%-36s %9.1fx", target.name, ratio);
            if (target.at_least > 0.0) {
                std::printf(" %7.0fx %s", target.at_least, ratio >= target.at_least ? "met" : "MISSED");
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> seconds_per_iteration_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    std::filesystem::remove(scratch_file("list.dat"));
    std::filesystem::remove(scratch_file("blanks.dat"));
    return 0;
}
