#pragma once

#include <cstdio>
#include <string>

namespace grades::testing {

// A binary temporary file to hand to code that writes to a stream, read back whole.
class CapturedStream {
public:
    CapturedStream() : file_(std::tmpfile()) {}
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;
    ~CapturedStream() { std::fclose(file_); }

    std::FILE* get() const { return file_; }

    std::string text() const
    {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            text += static_cast<char>(c);
        }
        return text;
    }

private:
    std::FILE* file_;
};

}  // namespace grades::testing
