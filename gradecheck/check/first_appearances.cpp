/*
 * Keeps student numbers in a fixed hash table with linear probing, and turns a repeat into a
 * warning pointing back.
 */
#include "check/first_appearances.hpp"

#include "messages/messages.hpp"

namespace gradecheck {

FirstAppearances::Slot& FirstAppearances::slot_of(std::int32_t number)
{
    auto slot = static_cast<std::size_t>(static_cast<std::uint32_t>(number) * 2654435761u) % slots_.size();
    while (slots_[slot].where.line != 0 && slots_[slot].number != number) {
        slot = (slot + 1) % slots_.size();
    }
    return slots_[slot];
}

std::optional<Problem> FirstAppearances::duplicate(std::string_view text, std::int32_t number, const Span& where,
                                                   std::int64_t record, const ProblemList& problems)
{
    // With one call per record, this leaves at least half the slots free, so the probe ends.
    if (record > grades::MAX_GRADES) {
        return std::nullopt;
    }
    Slot& first = slot_of(number);
    if (first.where.line == 0) {
        first = {number, where, problems.excerpt(where)};
        return std::nullopt;
    }
    // The slot stays unchanged, so a third occurrence also cites the first.
    Problem duplicate = make_problem(Severity::WARNING, Code::DUPLICATE, where, record,
                                     duplicate_problem(text, number, first.where.line), text);
    duplicate.note = Note{first.where, first_appearance_note(), first.source};
    return duplicate;
}

}  // namespace gradecheck
