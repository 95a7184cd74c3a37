#pragma once

#include <string>
#include <string_view>

// What a table's header says of a column, in the languages teachers here
// write it in: Dutch, English, German and French.
namespace gradecheck {

// `header` in lower case, its accented letters without their accents (in UTF-8
// or Windows-1252), every other mark a blank, blanks single.
std::string folded_header(std::string_view header);

// Whether the header names a student's number: "Studentnummer", "Student ID",
// "Leerlingnummer", "Matrikelnummer", "Numéro d'étudiant"...
bool names_student_number(std::string_view header);

// Whether the header names a score or a test: "Cijfer", "Eindcijfer", "Score",
// "Grade", "Note", "Toets 2", "Exam"...
bool names_score(std::string_view header);

}  // namespace gradecheck
