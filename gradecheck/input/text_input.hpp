#pragma once

#include "input/encoding.hpp"
#include "input/utf16.hpp"

#include "grades/list_outcome.hpp"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file's bytes as the text they are: its encoding told once from its start,
// and its text handed on in UTF-8, re-encoded from UTF-16 where it is in that,
// to every stage that reads text. A file that is no text hands on nothing.
namespace gradecheck {

// Receives a file's text, in UTF-8, in pieces of any size, in order.
class TextWatcher {
public:
    virtual void text(std::string_view piece) = 0;

protected:
    ~TextWatcher() = default;  // not deleted through this interface
};

class TextInput final : public grades::InputWatcher {
public:
    // The watchers that are not null get the text.
    explicit TextInput(std::initializer_list<TextWatcher*> watchers);

    // The file's next bytes.
    void watch(std::string_view piece) override;

    // The file ended.
    void finish();

    // Known once ENCODING_SAMPLE bytes have come, or the file ended.
    const std::optional<EncodingFound>& encoding() const { return found_; }

    // Where the bytes come through a reading that changes them (Windows' text
    // mode ends a file at a Ctrl-Z, which a PNG's signature holds): the file's
    // own first bytes tell whether it is text at all. Before the first piece.
    void know_file_start(std::string_view start);

    // The encoding as told so far: from the bytes that have come, while they are fewer than ENCODING_SAMPLE.
    Encoding encoding_so_far() const { return found_ ? found_->encoding : encoding_of(start_).encoding; }

private:
    void decide(std::string_view start);
    void pass(std::string_view bytes);
    void hand_on(std::string_view text);

    std::vector<TextWatcher*> watchers_;
    std::string start_;  // the first bytes, when they came in pieces shorter than ENCODING_SAMPLE
    std::optional<EncodingFound> found_;
    std::optional<Utf16Decoder> decoder_;
    std::string decoded_;
    std::string tail_;  // what the decoder holds at the end
};

// The text of a file held in memory, in UTF-8: `bytes` themselves, but for
// UTF-16, re-encoded; empty for a file that is no text.
std::string text_of(std::string_view bytes);

}  // namespace gradecheck
