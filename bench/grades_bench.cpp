// Each benchmark of the module beside its plain stdio baseline, in one run, on
// every list shape, and the read from memory beside a loop on from_chars and
// fast_float (when fast_float is found); the ratios at the end are what
// counts, not the times.
//
//   grades_bench [benchmark options]     run the benchmarks, print the ratios
//   grades_bench --write-shapes DIR      write DIR/SHAPE/lijst1.dat and lijst2.dat
//   grades_bench --report-lines N        print N report lines to /dev/null
//   grades_bench --read FILE N           read FILE N times
//   grades_bench --check FILE N          check FILE N times
//   grades_bench --read-bytes FILE N     read FILE's bytes from memory N times
//   grades_bench --fast-float FILE N     the same with the from_chars and fast_float loop

#include "list_shapes.hpp"

#include "grades/exact_format.hpp"
#include "grades/grades.hpp"
#include "grades/list_check.hpp"
#include "grades/list_reading.hpp"

#ifdef GRADES_BENCH_FAST_FLOAT
#include "fast_float_loop.hpp"
#endif

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using grades::bench::list_shapes;
using grades::bench::ListShape;

// The print benchmarks index this many entries of a GradeList, so it must not exceed
// grades::MAX_GRADES. It is also the divisor that turns a time per iteration into a time per
// record in print_times_per_record.
constexpr int LIST_RECORDS = 1000;

std::filesystem::path scratch_file(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("grades_bench_" + name);
}

void write_file(const std::filesystem::path& path, const std::string& text)
{
    // The stream is a temporary that dies at the end of the statement, so the text is flushed and
    // the file closed before the function returns and a benchmark opens it. Binary mode keeps the
    // line ends as make_list wrote them.
    std::ofstream(path, std::ios::binary) << text;
}

std::string list_file(const ListShape& shape)
{
    const auto path = scratch_file(std::string(shape.name) + ".dat");
    // Several benchmarks and read_list ask for the same shape. The first call writes the file and
    // later ones find it there, so nothing is generated again while a print benchmark sets itself
    // up. A file already present is taken as it is.
    if (!std::filesystem::exists(path)) {
        write_file(path, grades::bench::make_list(shape, LIST_RECORDS));
    }
    return path.string();
}

// 200 MiB of blanks, then one record.
const std::string& blanks_file()
{
    // The static runs the lambda on the first call, and register_benchmarks makes that call, so
    // writing 200 MiB falls outside the timings. The stream closes when the lambda returns, before
    // a reader can open the path.
    static const std::string path = [] {
        const auto file = scratch_file("blanks.dat");
        std::ofstream out(file, std::ios::binary);
        // A chunk is 1 << 20 = 1048576 blanks, or 1 MiB, and 200 of them make the 200 MiB without
        // holding it all in memory.
        const std::string chunk(1 << 20, ' ');
        for (int i = 0; i < 200; ++i) {
            out << chunk;
        }
        out << "1000001 7.5\n";
        return file.string();
    }();
    return path;
}

// Both arrays start at zero. Entries past the last stored record therefore compare equal between
// two lists, which check_that_the_peer_agrees relies on when it compares whole arrays.
struct GradeList {
    std::array<float, grades::MAX_GRADES> scores{};
    std::array<std::int32_t, grades::MAX_GRADES> student_numbers{};
};

// The stdio counterpart of grades::read_grades. It stores records until the list is full, or until
// fscanf fails to convert both fields, and then returns the count so far. A record out of range
// makes the result 0, though records stored before it stay in the list.
int fscanf_read(const char* name, GradeList& list)
{
    std::FILE* file = std::fopen(name, "r");
    int count = 0;
    int number = 0;
    float score = 0.0f;
    // The count is tested first, so a full list ends the loop before another record is read and
    // the index below stays within the arrays.
    while (count < grades::MAX_GRADES && std::fscanf(file, "%d %e", &number, &score) == 2) {
        // Written as !(score > 0.0f) rather than score <= 0.0f, the test also rejects NaN, for
        // which any ordered comparison is false.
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

// The qualified call reaches the module's function; unqualified, the name would find this
// benchmark itself. The list is built once, outside the timed loop, so zeroing its arrays does not
// count. DoNotOptimize keeps the result alive, and ClobberMemory makes the compiler treat the
// stored records as observed, so neither the call nor its stores can be dropped.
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

std::string file_bytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    // istreambuf_iterator takes the raw bytes, blanks and line feeds included, where
    // istream_iterator would skip them. A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void read_bytes(benchmark::State& state, const std::string& bytes)
{
    GradeList list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grades::read_grade_bytes(bytes, list.scores, list.student_numbers).list_count());
        benchmark::ClobberMemory();
    }
}

#ifdef GRADES_BENCH_FAST_FLOAT
void fast_float_baseline(benchmark::State& state, const std::string& bytes)
{
    GradeList list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grades::bench::fast_float_read(bytes, list.scores, list.student_numbers));
        benchmark::ClobberMemory();
    }
}

// The peer's times mean something only where it reads what the module reads.
void check_that_the_peer_agrees(const ListShape& shape, const std::string& bytes)
{
    GradeList ours;
    GradeList theirs;
    const std::int32_t count = grades::read_grade_bytes(bytes, ours.scores, ours.student_numbers).list_count();
    const std::int32_t peer_count = grades::bench::fast_float_read(bytes, theirs.scores, theirs.student_numbers);
    // Comparing the count with LIST_RECORDS catches the case where both readers reject the list
    // and agree on 0. The program then ends during registration, before any benchmark has been
    // timed.
    if (count != LIST_RECORDS || peer_count != count || ours.scores != theirs.scores ||
        ours.student_numbers != theirs.student_numbers) {
        std::fprintf(stderr, "the from_chars and fast_float loop reads the %s shape otherwise\n",
                     std::string(shape.name).c_str());
        std::exit(1);
    }
}
#endif

// Both visits return go_on, so a check never stops early on account of this visitor and an invalid
// record costs its full share of the time. A field that is too long leaves the count alone.
class CountingVisitor : public grades::RecordVisitor {
public:
    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }
    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        valid += record.is_valid() ? 1 : 0;
        return grades::Visit::go_on;
    }
    int valid = 0;
};

void check_grades(benchmark::State& state, const std::string& name)
{
    for (auto _ : state) {
        // A new visitor for each pass starts the count at 0. Handing the count to DoNotOptimize
        // below keeps the counting itself from being optimised away.
        CountingVisitor visitor;
        benchmark::DoNotOptimize(grades::check_grade_file(name.c_str(), visitor));
        benchmark::DoNotOptimize(visitor.valid);
    }
}

// Each print benchmark writes its report afresh from the start of a real file.
class ReportFile {
public:
    // All instances share one file name, so two must not be alive at once: the destructor of one
    // would remove the file the other is writing. The print benchmarks keep theirs as a local,
    // which ends with the benchmark.
    ReportFile() : file_(std::fopen(scratch_file("report.txt").c_str(), "w")) {}
    // A copy would hold the same FILE pointer, and the second destructor would close it again.
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile()
    {
        std::fclose(file_);
        std::filesystem::remove(scratch_file("report.txt"));
    }

    std::FILE* get() const { return file_; }

    // Called inside the timed loop, so an iteration pays for writing out its buffered text. Going
    // back to the start makes the next report overwrite the last one, so the file does not grow
    // with the number of iterations. It is const because it changes the stream and not the
    // pointer.
    void rewind() const
    {
        std::fflush(file_);
        std::fseek(file_, 0, SEEK_SET);
    }

private:
    std::FILE* file_;
};

GradeList read_list(const ListShape& shape)
{
    GradeList list;
    // The count is dropped because the callers print LIST_RECORDS records, the number list_file
    // asked make_list for.
    static_cast<void>(grades::read_grades(list_file(shape).c_str(), list.scores, list.student_numbers));
    return list;
}

void print_grades(benchmark::State& state, const ListShape& shape)
{
    // The list is read and the report opened before the loop, so the timings hold the printing and
    // the rewind but no reading. fprintf_baseline is set up the same way.
    const GradeList list = read_list(shape);
    const ReportFile report;
    for (auto _ : state) {
        grades::print_grades(report.get(), list.scores, list.student_numbers, LIST_RECORDS);
        report.rewind();
    }
}

void fprintf_baseline(benchmark::State& state, const ListShape& shape)
{
    const GradeList list = read_list(shape);
    const ReportFile report;
    for (auto _ : state) {
        for (std::size_t i = 0; i < LIST_RECORDS; ++i) {
            std::fprintf(report.get(), "%d : %3.1f\n", list.student_numbers[i], static_cast<double>(list.scores[i]));
        }
        std::fprintf(report.get(), "The list contains %d grades\n\n", LIST_RECORDS);
        report.rewind();
    }
}

// The values are generated once and shared by both conversion benchmarks, so the two convert the
// same numbers. The fixed seed repeats them from run to run, though another standard library may
// draw other values from the same seed. Both signs occur, in the range from -20 up to 20.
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

// One iteration converts all 1024 values, so the reported time is for 1024 conversions.
// snprintf_baseline does the same, which leaves the ratio between them unaffected.
void exponent_conversion(benchmark::State& state)
{
    for (auto _ : state) {
        for (const float value : exponent_values()) {
            benchmark::DoNotOptimize(grades::format_exponent(value));
        }
    }
}

void snprintf_baseline(benchmark::State& state)
{
    std::array<char, grades::FORMAT_CAPACITY> text;
    for (auto _ : state) {
        for (const float value : exponent_values()) {
            benchmark::DoNotOptimize(std::snprintf(text.data(), text.size(), "%e", static_cast<double>(value)));
        }
    }
}

// ours and theirs are benchmark names, looked up in the times that RatioReporter records. The
// measured ratio is their time over ours, so higher is better; an at_least of 0 means that the
// ratio is printed without a target.
struct Comparison {
    std::string what;
    std::string ours;
    std::string theirs;
    double at_least;
};

// The read from memory against its peer: a ratio of times, with a ceiling.
struct PeerComparison {
    std::string shape;
    std::string ours;
    std::string theirs;
    double at_most;
};

// Filled while the benchmarks are registered and read by print_ratios once they have run.
struct Comparisons {
    std::vector<Comparison> baselines;
    std::vector<PeerComparison> peers;
    std::vector<PeerComparison> checks;  // check_grade_file against read_grades, on the same file
};

// Reading the list from memory, beside its peer where there is one.
void register_memory_reads(const ListShape& shape, Comparisons& comparisons)
{
    const std::string name(shape.name);
    // The call has the same arguments as the one in list_file, so the memory and file benchmarks
    // of a shape work on the same list. RegisterBenchmark keeps its own copy of the bytes, so this
    // local may go out of scope before the run.
    const std::string bytes = grades::bench::make_list(shape, LIST_RECORDS);
    benchmark::RegisterBenchmark(("memory/" + name).c_str(), read_bytes, bytes);
#ifdef GRADES_BENCH_FAST_FLOAT
    check_that_the_peer_agrees(shape, bytes);
    benchmark::RegisterBenchmark(("memory/" + name + "/fast_float").c_str(), fast_float_baseline, bytes);
    // The module may take at most 0.6 of the peer's time on the plain shape and 0.7 on the others.
    comparisons.peers.push_back(
        {name, "memory/" + name, "memory/" + name + "/fast_float", shape.name == "plain" ? 0.6 : 0.7});
#else
    // The cast marks the parameter as used. comparisons.peers stays empty here, which is how
    // print_ratios knows to say that fast_float was not found.
    static_cast<void>(comparisons);
#endif
}

// The names registered here and those put in the comparisons must match letter for letter. A name
// with no recorded time makes seconds_of return nothing, and its row is left out of the ratios
// without a message.
Comparisons register_benchmarks()
{
    Comparisons comparisons;
    for (const ListShape& shape : list_shapes()) {
        const std::string name(shape.name);
        const std::string file = list_file(shape);
        benchmark::RegisterBenchmark(("read/" + name).c_str(), read_grades, file);
        benchmark::RegisterBenchmark(("read/" + name + "/fscanf").c_str(), fscanf_baseline, file);
        register_memory_reads(shape, comparisons);
        benchmark::RegisterBenchmark(("print/" + name).c_str(), print_grades, shape);
        benchmark::RegisterBenchmark(("print/" + name + "/fprintf").c_str(), fprintf_baseline, shape);
        benchmark::RegisterBenchmark(("check/" + name).c_str(), check_grades, file);
        // The two shapes with long digit strings get no print target; the remaining shapes must
        // print at least 10 times as fast as fprintf.
        const bool common = shape.name != "long-digits" && shape.name != "17-digits";
        // No target for the read from a file: the open and read of the file, whose cost differs several-fold
        // between machines, weigh in it. The read from memory against fast_float is the reading target.
        comparisons.baselines.push_back({"read_grades, " + name, "read/" + name, "read/" + name + "/fscanf", 0});
        comparisons.baselines.push_back(
            {"print_grades, " + name, "print/" + name, "print/" + name + "/fprintf", common ? 10.0 : 0.0});
        // The check has no stdio counterpart of its own, so it is set beside the fscanf read of
        // the same file, without a target. Its target is in the next line: at most 1.5 times the
        // time of read_grades.
        comparisons.baselines.push_back({"check_grade_file, " + name, "check/" + name, "read/" + name + "/fscanf", 0});
        comparisons.checks.push_back({name, "check/" + name, "read/" + name, 1.5});
    }
    // A fixed count of five keeps the library from choosing the number of passes over a 200 MiB
    // file.
    benchmark::RegisterBenchmark("read/200-mib-of-blanks", read_grades, blanks_file())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("read/200-mib-of-blanks/fscanf", fscanf_baseline, blanks_file())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("format/%e", exponent_conversion);
    benchmark::RegisterBenchmark("format/%e/snprintf", snprintf_baseline);
    // Google Benchmark appends "/iterations:5" to the name of a benchmark with a fixed iteration
    // count, so the lookup needs the suffix. Changing the count above means changing it here too.
    comparisons.baselines.push_back({"read_grades, 200 MiB of blanks", "read/200-mib-of-blanks/iterations:5",
                                     "read/200-mib-of-blanks/fscanf/iterations:5", 3});
    comparisons.baselines.push_back({"%e conversion", "format/%e", "format/%e/snprintf", 0});
    return comparisons;
}

// Records each benchmark's time per iteration, to set it beside its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    // The base class is called first, so the usual console table still appears. The times are then
    // kept under the benchmark's full name, and a later run of the same name replaces the earlier
    // one.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates such as the mean or the median of repetitions are skipped, and the
            // iteration test guards the division below.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds_per_iteration_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    void print_ratios(const Comparisons& comparisons) const
    {
        std::printf("\n%-40s %10s %8s\n", "speed-up over the stdio baseline", "measured", "target");
        for (const Comparison& comparison : comparisons.baselines) {
            // A benchmark filter can leave out either side of a comparison, and its row is then
            // skipped.
            const auto times = seconds_of(comparison.ours, comparison.theirs);
            if (!times) {
                continue;
            }
            // Time of the baseline over time of the module: 500 µs against 40 µs gives 12.5x,
            // which meets a target of 10.
            const double ratio = times->second / times->first;
            std::printf("%-40s %9.1fx", comparison.what.c_str(), ratio);
            if (comparison.at_least > 0.0) {
                std::printf(" %7.0fx %s", comparison.at_least, ratio >= comparison.at_least ? "met" : "MISSED");
            }
            std::printf("\n");
        }
        print_times_per_record("check against read, ns per record", "check", "read", comparisons.checks);
        if (comparisons.peers.empty()) {
            std::printf("\nfast_float not found: no read from memory against from_chars and fast_float\n");
            return;
        }
        print_times_per_record("read from memory, ns per record", "module", "fast_flt", comparisons.peers);
    }

private:
    // Here the ratio runs the other way from the speed-up table: our time over theirs, so lower is
    // better and at_most is a ceiling. With 30 µs against 60 µs it is 0.50, within 0.6.
    void print_times_per_record(const char* title, const char* ours, const char* theirs,
                                const std::vector<PeerComparison>& comparisons) const
    {
        std::printf("\n%-40s %8s %8s %8s %8s\n", title, ours, theirs, "ratio", "target");
        for (const PeerComparison& comparison : comparisons) {
            if (const auto times = seconds_of(comparison.ours, comparison.theirs)) {
                const double ratio = times->first / times->second;
                // The stored times are in seconds per iteration, and an iteration handles
                // LIST_RECORDS records: 30 µs is 30000 ns, or 30.0 ns for each of 1000.
                // Comparisons passed here must therefore be of benchmarks over lists of that
                // length.
                std::printf("%-40s %8.1f %8.1f %8.2f %8.2f %s\n", comparison.shape.c_str(),
                            times->first * 1e9 / LIST_RECORDS, times->second * 1e9 / LIST_RECORDS, ratio,
                            comparison.at_most, ratio <= comparison.at_most ? "met" : "MISSED");
            }
        }
    }

    // The seconds per iteration of two benchmarks, when both ran.
    std::optional<std::pair<double, double>> seconds_of(const std::string& ours, const std::string& theirs) const
    {
        // find is used because operator[] is not available in a const method, and it would insert
        // a time of zero for a benchmark that did not run.
        const auto our_time = seconds_per_iteration_.find(ours);
        const auto their_time = seconds_per_iteration_.find(theirs);
        if (our_time == seconds_per_iteration_.end() || their_time == seconds_per_iteration_.end()) {
            return std::nullopt;
        }
        return std::pair{our_time->second, their_time->second};
    }

    std::map<std::string, double> seconds_per_iteration_;
};

void write_shapes(const std::filesystem::path& directory)
{
    for (const ListShape& shape : list_shapes()) {
        const auto folder = directory / std::string(shape.name);
        std::filesystem::create_directories(folder);
        // The two lists of a shape differ in the last argument of make_list alone. The line
        // printed below gives the shape's name and description separated by a tab.
        write_file(folder / "lijst1.dat", grades::bench::make_list(shape, LIST_RECORDS, 1));
        write_file(folder / "lijst2.dat", grades::bench::make_list(shape, LIST_RECORDS, 2));
        std::printf("%s\t%s\n", std::string(shape.name).c_str(), std::string(shape.description).c_str());
    }
}

void print_report_lines(int lines)
{
    GradeList list;
    for (std::size_t i = 0; i < list.scores.size(); ++i) {
        // The scores cycle through 0.1, 0.2 and so on to 10.0 and start again: i = 99 gives 100 /
        // 10 = 10.0 and i = 100 gives 0.1. The student numbers climb in steps of 37 from 1000000,
        // so i = 1 gives 1000037.
        list.scores[i] = static_cast<float>(1 + i % 100) / 10.0f;
        list.student_numbers[i] = 1000000 + 37 * static_cast<std::int32_t>(i);
    }
    std::FILE* out = std::fopen("/dev/null", "w");
    // Printing goes in portions of at most LIST_RECORDS from the start of the list: 2500 lines
    // become calls for 1000, 1000 and 500. Zero or a negative number prints nothing.
    for (; lines > 0; lines -= LIST_RECORDS) {
        grades::print_grades(out, list.scores, list.student_numbers, std::min(lines, LIST_RECORDS));
    }
    std::fclose(out);
}

void read_repeatedly(const char* file, int times)
{
    GradeList list;
    for (int i = 0; i < times; ++i) {
        benchmark::DoNotOptimize(grades::read_grades(file, list.scores, list.student_numbers));
    }
}

void check_repeatedly(const char* file, int times)
{
    for (int i = 0; i < times; ++i) {
        CountingVisitor visitor;
        benchmark::DoNotOptimize(grades::check_grade_file(file, visitor));
        benchmark::DoNotOptimize(visitor.valid);
    }
}

// Reads the bytes of `file` from memory `times` times, with `read` (the module's, or its peer's).
template <class Read>
void read_bytes_repeatedly(const char* file, int times, Read read)
{
    // The file is read once, before the loop, so the repetitions work on bytes already in memory.
    const std::string bytes = file_bytes(file);
    GradeList list;
    for (int i = 0; i < times; ++i) {
        benchmark::DoNotOptimize(read(bytes, list));
        benchmark::ClobberMemory();
    }
}

// The names must stay in step with list_file and blanks_file. std::filesystem::remove returns
// false for a file that does not exist, so one that was never made is no error. The report file is
// not here because ReportFile removes its own.
void remove_scratch_files()
{
    for (const ListShape& shape : list_shapes()) {
        std::filesystem::remove(scratch_file(std::string(shape.name) + ".dat"));
    }
    std::filesystem::remove(scratch_file("blanks.dat"));
}

}  // namespace

int main(int argc, char** argv)
{
    // A mode is taken only with its exact number of arguments. Otherwise control falls through to
    // the benchmark run, where ReportUnrecognizedArguments refuses the leftover argument and the
    // exit status is 1.
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "--write-shapes" && argc == 3) {
        write_shapes(argv[2]);
        return 0;
    }
    if (mode == "--report-lines" && argc == 3) {
        print_report_lines(std::atoi(argv[2]));
        return 0;
    }
    if (mode == "--read" && argc == 4) {
        read_repeatedly(argv[2], std::atoi(argv[3]));
        return 0;
    }
    if (mode == "--check" && argc == 4) {
        check_repeatedly(argv[2], std::atoi(argv[3]));
        return 0;
    }
    if (mode == "--read-bytes" && argc == 4) {
        // The lambda gives the module's reader the shape that read_bytes_repeatedly expects, bytes
        // and a list in and a count out. The peer's lambda further down does the same.
        read_bytes_repeatedly(argv[2], std::atoi(argv[3]), [](const std::string& bytes, GradeList& list) {
            return grades::read_grade_bytes(bytes, list.scores, list.student_numbers).list_count();
        });
        return 0;
    }
    if (mode == "--fast-float" && argc == 4) {
#ifdef GRADES_BENCH_FAST_FLOAT
        read_bytes_repeatedly(argv[2], std::atoi(argv[3]), [](const std::string& bytes, GradeList& list) {
            return grades::bench::fast_float_read(bytes, list.scores, list.student_numbers);
        });
        return 0;
#else
        std::fprintf(stderr, "grades_bench: built without fast_float\n");
        return 2;
#endif
    }
    // Registration comes before the run and hands back the comparisons, which print_ratios can use
    // only after RunSpecifiedBenchmarks has filled the reporter. Initialize takes the flags it
    // knows out of argv, so what remains is what the next test reports.
    const Comparisons comparisons = register_benchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(comparisons);
    benchmark::Shutdown();
    // The scratch files go last, because the registered benchmarks open them by name while they
    // run.
    remove_scratch_files();
    return 0;
}
