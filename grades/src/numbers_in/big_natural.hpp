/*
 * Unsigned arithmetic on numbers too wide for 64 bits, held in a fixed array inside the object. A
 * number starts at zero, grows through multiply_add and shift_left, and is divided by its callers
 * one bit at a time with operator>= and subtract. Every operation relies on the highest limb in
 * use being nonzero, so that size_ alone tells zero and orders numbers of different lengths.
 */
#pragma once

#include "base/assert.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace grades::internal {

// A natural number of up to CAPACITY 32-bit limbs, least significant first,
// for the rare decimal conversions that need exact arithmetic.
class BigNatural {
public:
    // The largest operand: a 121-digit significand (402 bits), doubled twice in division.
    static constexpr int CAPACITY = 14;

    // A nonzero factor keeps the top limb nonzero, so nothing is trimmed here. On zero the loop
    // does not run and the addend, unless 0, becomes the first limb.
    void multiply_add(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (int i = 0; i < size_; ++i) {
            // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64.
            const std::uint64_t product = std::uint64_t{limb(i)} * factor + carry;
            limb(i) = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            GRADES_ASSERT(size_ < CAPACITY);
            limb(size_++) = static_cast<std::uint32_t>(carry);
        }
    }

    void shift_left(int bits)
    {
        GRADES_ASSERT(bits >= 0 && bit_length() + bits <= 32 * CAPACITY);
        if (is_zero()) {
            return;  // no leading zero limbs, which comparisons rely on
        }
        const int limb_shift = bits / 32;
        const int bit_shift = bits % 32;
        if (limb_shift > 0) {
            // From the top down, so that no limb is overwritten before it has moved.
            for (int i = size_ - 1; i >= 0; --i) {
                limb(i + limb_shift) = limb(i);
            }
            for (int i = 0; i < limb_shift; ++i) {
                limb(i) = 0;
            }
            size_ += limb_shift;
        }
        // Skipped for whole limbs, as shifting a limb right by 32 would be undefined.
        if (bit_shift > 0) {
            std::uint32_t carry = 0;
            for (int i = limb_shift; i < size_; ++i) {
                const std::uint32_t next_carry = limb(i) >> (32 - bit_shift);
                limb(i) = (limb(i) << bit_shift) | carry;
                carry = next_carry;
            }
            if (carry != 0) {
                limb(size_++) = carry;
            }
        }
    }

    // For other <= *this.
    void subtract(const BigNatural& other)
    {
        GRADES_ASSERT(*this >= other);
        std::uint64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            // In 64 bits, since 0xFFFFFFFF plus a borrow does not fit in 32.
            const std::uint64_t subtrahend = std::uint64_t{other.limb_or_zero(i)} + borrow;
            const std::uint64_t minuend = limb(i);
            borrow = minuend < subtrahend ? 1 : 0;
            // For 0 - 1 this stores 2^32 - 1 and borrows 1 from the next limb.
            limb(i) = static_cast<std::uint32_t>(minuend + (borrow << 32) - subtrahend);
        }
        trim();
    }

    int bit_length() const
    {
        // Limbs {0, 1}, which is 2^32, give 64 - 31 = 33.
        return size_ == 0 ? 0 : 32 * size_ - std::countl_zero(limbs_[static_cast<std::size_t>(size_ - 1)]);
    }

    bool is_zero() const { return size_ == 0; }

    // Least significant first, none for zero.
    std::span<const std::uint32_t> limbs() const { return {limbs_.data(), static_cast<std::size_t>(size_)}; }

    friend bool operator>=(const BigNatural& a, const BigNatural& b)
    {
        if (a.size_ != b.size_) {
            return a.size_ > b.size_;
        }
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limb_or_zero(i) != b.limb_or_zero(i)) {
                return a.limb_or_zero(i) > b.limb_or_zero(i);
            }
        }
        return true;
    }

private:
    std::uint32_t& limb(int i) { return limbs_[static_cast<std::size_t>(i)]; }
    // Lets subtract treat a shorter operand as if padded with zeros.
    std::uint32_t limb_or_zero(int i) const { return i < size_ ? limbs_[static_cast<std::size_t>(i)] : 0; }

    void trim()
    {
        while (size_ > 0 && limbs_[static_cast<std::size_t>(size_ - 1)] == 0) {
            --size_;
        }
    }

    std::array<std::uint32_t, CAPACITY> limbs_{};
    int size_ = 0;
};

}  // namespace grades::internal
