#include "fix/edit_applier.hpp"

#include <algorithm>
#include <utility>

namespace gradecheck {

void EditApplier::text(std::string_view piece)
{
    received_ += static_cast<std::int64_t>(piece.size());
    if (held_.empty() && edits_.empty() && settled_ >= received_) {
        held_from_ = received_;
        counter_.copied(piece);
        write(piece);  // as most of a list comes: nothing to fix, nothing to hold
        return;
    }
    held_.append(piece);
    write_settled();
}

void EditApplier::edit(Edit edit)
{
    edits_.push_back(std::move(edit));
}

void EditApplier::settled(std::int64_t offset)
{
    if (offset > settled_) {
        settled_ = offset;
        write_settled();
    }
}

void EditApplier::finish()
{
    settled_ = std::max(settled_, received_);
    write_settled();
}

// Writes the text that no edit can reach any more, each edit in it made.
void EditApplier::write_settled()
{
    const std::int64_t until = std::min(settled_, received_);
    std::int64_t at = held_from_;
    std::string out;
    while (!edits_.empty() && edits_.front().end <= until) {
        const Edit& edit = edits_.front();
        const auto before = static_cast<std::size_t>(edit.begin - held_from_);
        const std::string_view replaced =
            std::string_view(held_).substr(before, static_cast<std::size_t>(edit.end - edit.begin));
        const std::string_view before_edit = std::string_view(held_).substr(static_cast<std::size_t>(at - held_from_),
                                                                            static_cast<std::size_t>(edit.begin - at));
        counter_.copied(before_edit);
        counter_.replaced(replaced, edit.replacement);
        out.append(before_edit);
        out.append(edit.replacement);
        // A change that leaves the bytes as they were is none, and is not counted.
        if (replaced != edit.replacement) {
            for (std::size_t i = 0; i < edit.kinds; ++i) {
                counts_.add(edit.corrects[i].code, edit.corrects[i].count);
            }
        }
        at = edit.end;
        edits_.pop_front();
    }
    // Up to the next edit, or to what is settled.
    const std::int64_t end = edits_.empty() ? until : std::min(until, edits_.front().begin);
    if (end > at) {
        const std::string_view copied = std::string_view(held_).substr(static_cast<std::size_t>(at - held_from_),
                                                                       static_cast<std::size_t>(end - at));
        counter_.copied(copied);
        out.append(copied);
        at = end;
    }
    held_.erase(0, static_cast<std::size_t>(at - held_from_));
    held_from_ = at;
    write(out);
}

void EditApplier::write(std::string_view bytes)
{
    if (!bytes.empty() && !failed_ && !out_.write(bytes)) {
        failed_ = true;
    }
}

}  // namespace gradecheck
