#include "input/text_input.hpp"

#include <utility>

namespace gradecheck {

TextInput::TextInput(std::initializer_list<TextWatcher*> watchers)
{
    for (TextWatcher* watcher : watchers) {
        if (watcher != nullptr) {
            watchers_.push_back(watcher);
        }
    }
}

void TextInput::watch(std::string_view piece)
{
    if (found_) {
        pass(piece);
        return;
    }
    if (start_.empty() && piece.size() >= ENCODING_SAMPLE) {
        // As most files come: the first piece tells, and is handed on as it is.
        decide(piece);
        pass(piece);
        return;
    }
    start_.append(piece);
    if (start_.size() >= ENCODING_SAMPLE) {
        // Kept: the watchers may look at the bytes until the next piece comes.
        decide(start_);
        pass(start_);
    }
}

void TextInput::finish()
{
    if (!found_) {
        decide(start_);
        pass(start_);
    }
    if (decoder_) {
        // Apart from the last piece, which the watchers may still look at.
        decoder_->finish(tail_);
        hand_on(tail_);
    }
}

void TextInput::know_file_start(std::string_view start)
{
    const EncodingFound found = encoding_of(start);
    if (found.encoding == Encoding::not_text) {
        found_ = found;
    }
}

void TextInput::decide(std::string_view start)
{
    found_ = encoding_of(start);
    if (found_->encoding == Encoding::utf16_le || found_->encoding == Encoding::utf16_be) {
        decoder_.emplace(found_->encoding == Encoding::utf16_be);
    }
}

void TextInput::pass(std::string_view bytes)
{
    if (found_->encoding == Encoding::not_text) {
        return;
    }
    if (!decoder_) {
        hand_on(bytes);
        return;
    }
    decoded_.clear();
    decoder_->decode(bytes, decoded_);
    hand_on(decoded_);
}

void TextInput::hand_on(std::string_view text)
{
    if (text.empty()) {
        return;
    }
    for (TextWatcher* watcher : watchers_) {
        watcher->text(text);
    }
}

namespace {

class Collected final : public TextWatcher {
public:
    void text(std::string_view piece) override { all.append(piece); }

    std::string all;
};

}  // namespace

std::string text_of(std::string_view bytes)
{
    Collected collected;
    TextInput input({&collected});
    input.watch(bytes);
    input.finish();
    return std::move(collected.all);
}

}  // namespace gradecheck
