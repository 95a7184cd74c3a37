// The rows of a spreadsheet's export: the front (Excel's separator line, a
// title, a header), the records with their blemishes, a summary row below.

#include "separated_writer.hpp"

#include <array>
#include <cmath>

namespace fix_property {

// Another test's score, as the file writes scores.
std::string SeparatedWriter::test_score() const
{
    return dialect_.decimal_comma ? "7,5" : "7.5";
}

void SeparatedWriter::write_record()
{
    const Record& record = r_.draw_record();
    if (columns_.size() > 2) {
        r_.c.add(Feature::extra_columns);
    }
    if (columns_.front() == Column::name) {
        r_.c.add(Feature::name_first);
    }
    LineKind kind = LineKind::record;
    std::vector<Core> cores;
    std::vector<std::string> cells;
    quoted_ = 0;
    comma_ = false;
    for (const Column column : columns_) {
        if (column == Column::student_number) {
            cells.push_back(student_number_cell(record, kind, cores));
            continue;
        }
        if (column == Column::score) {
            cells.push_back(score_cell(record.score_text, kind, cores));
            continue;
        }
        // Beside the ID and the score, a kept line keeps the other cells too.
        const Cell other = column == Column::name    ? cell(draw_name(r_.random))
                           : column == Column::group ? cell(r_.random.chance(500) ? "3B" : "H5a")
                                                     : cell(test_score());
        comma_ = comma_ || other.text.find(',') != std::string::npos;
        if (other.text.find('"') != std::string::npos) {
            r_.c.add(Feature::quotes_in_name);
        }
        cores.push_back(core_of(other, dialect_.separator == ";"));
        kind = less_sure(kind, LineKind::either);
        cells.push_back(other.written);
    }
    if (dialect_.separator == "\t,") {
        // 1034512<TAB>,5 may be 0,5 in a tab file: only a file of such lines makes the comma a separator.
        r_.c.add(Feature::tab_comma);
        kind = less_sure(kind, LineKind::either);
        for (const std::string& written : cells) {
            cores.push_back(Core{{written}});
        }
    }
    if (kind != LineKind::record && comma_) {
        r_.c.add(Feature::decimal_comma_beside_doubt);
    }
    std::string line = joined(cells, columns_.size() == 2, kind, cores);
    if (r_.blemish() && r_.random.chance(200)) {
        r_.c.add(Feature::foreign_blank_at_end);
        line += r_.random.chance(300) ? ZERO_WIDTH_SPACE : visible_foreign_blank(r_.random);
    }
    if (kind == LineKind::record) {
        r_.c.quoted_fields += static_cast<std::int64_t>(quoted_);
        r_.c.separated_lines += dialect_.separator == "\t" ? 0 : 1;
    }
    r_.add_line(std::move(line), kind, 1, std::move(cores));
}

// The cells between the dialect's separators, with stray blanks beside them,
// an empty column, or empty columns at the end.
std::string SeparatedWriter::joined(const std::vector<std::string>& cells, bool only_two, LineKind& kind,
                                    std::vector<Core>& cores)
{
    Random& random = r_.random;
    const bool semicolons = dialect_.separator == ";";
    const bool commas_alone = dialect_.separator == "," && !dialect_.decimal_comma;
    std::string separator = dialect_.separator;
    if ((semicolons || commas_alone) && r_.blemish() && random.chance(300)) {
        static constexpr std::array<const char*, 3> strays = {" %", "% ", " % "};
        separator = random.pick(strays);
        separator.replace(separator.find('%'), 1, dialect_.separator);
        if (commas_alone && separator == " ,") {
            // 1034512 ,5: 0,5, or a separator? Where ,5 cannot be a number (,7.5), only the blank is in doubt.
            const bool a_number = !std::isnan(score_of("." + cells.back()));
            if (a_number) {
                r_.c.add(Feature::lone_comma_score);
            }
            kind = less_sure(kind, a_number ? LineKind::doubtful : LineKind::either);
            cores.push_back(Core{{"," + cells.back()}});
        }
    } else if (semicolons && r_.blemish() && random.chance(200)) {
        separator += visible_foreign_blank(random);
    }
    if (only_two && (semicolons || (commas_alone && dialect_.quoting == Quoting::none)) && r_.blemish() &&
        random.chance(200)) {
        // An empty column beside the record: it goes, as sure as a ';' is a separator.
        r_.c.add(Feature::empty_cell);
        separator += dialect_.separator;
        kind = less_sure(kind, semicolons ? LineKind::record : LineKind::either);
    }
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += (i == 0 ? "" : separator) + cells[i];
    }
    if (semicolons && r_.blemish() && random.chance(200)) {
        line += ";;";
    }
    return line;
}

void SeparatedWriter::write_front()
{
    Random& random = r_.random;
    if (dialect_.separator != "\t" && dialect_.separator != "\t," && random.chance(100)) {
        r_.c.add(Feature::separator_line);
        r_.add_line(std::string("sep=") + dialect_.special(), LineKind::removed, 0);
    }
    if (!random.chance(350)) {
        return;
    }
    if (random.chance(250)) {
        r_.c.add(Feature::title_row);
        std::vector<std::string> title = {cell(words_.title).written};
        if (random.chance(500)) {
            title.resize(columns_.size());
        }
        r_.add_line(row(title), LineKind::removed, 0);
        if (random.chance(700)) {
            r_.add_line("", LineKind::blank, 0);
        }
    }
    std::vector<std::string> header;
    for (const Column column : columns_) {
        const char* word = column == Column::student_number ? words_.student_number
                           : column == Column::score        ? words_.score
                           : column == Column::name         ? words_.name
                           : column == Column::group        ? words_.group
                                                            : words_.test;
        header.push_back(cell(word).written);
    }
    r_.c.add(Feature::header_row);
    r_.add_line(row(header), LineKind::removed, 0);
}

// Gemiddelde;;5,8: the label where the student number stands, the average under the scores.
void SeparatedWriter::write_summary()
{
    r_.c.add(Feature::summary_row);
    if (dialect_.decimal_comma) {
        r_.c.add(Feature::decimal_comma_beside_doubt);
    }
    if (columns_.size() > 2) {
        r_.c.add(Feature::empty_cell);
    }
    std::vector<std::string> cells(columns_.size());
    cells.front() = cell(words_.average).written;
    cells.back() = cell(dialect_.decimal_comma ? "5,8" : "5.8").written;
    r_.add_line(row(cells), LineKind::summary, 0, {Core{{words_.average}}});
}

void SeparatedWriter::write()
{
    write_front();
    for (std::size_t i = 0; i < r_.record_total; ++i) {
        write_record();
    }
    if (r_.record_total > 0 && r_.random.chance(60)) {
        write_summary();
    }
}

void render_separated(Renderer& renderer)
{
    SeparatedWriter(renderer).write();
}

}  // namespace fix_property
