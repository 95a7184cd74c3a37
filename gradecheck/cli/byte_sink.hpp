#pragma once

#include <string_view>

namespace gradecheck {

// Where --fix writes the fixed list, piece after piece.
class ByteSink {
public:
    // Whether it took all of `bytes`; if not, it says why.
    virtual bool write(std::string_view bytes) = 0;

protected:
    ~ByteSink() = default;  // not deleted through this interface
};

}  // namespace gradecheck
