// gradecheck reads a file as the text it is: its encoding told from its
// start, UTF-16 re-encoded as UTF-8 however it is cut into pieces, and a
// file that is no text told apart from text with a stray control byte.

#include "input/text_input.hpp"
#include "input/encoding.hpp"
#include "input/utf16.hpp"
#include "input/utf8.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

using gradecheck::Encoding;

// Writes each unit low byte first: U+674E gives 4E 67. No byte order mark is added, so a case that
// wants one puts FF FE in front itself. Units are not checked, so a lone surrogate passes through
// as it is, which the decoder's cases need.
std::string utf16_le(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The same with the high byte first: U+674E gives 67 4E, and the mark a case adds is FE FF.
std::string utf16_be(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

// Random-looking bytes, as compressed data is: about one in nine binary.
std::string noise(std::size_t size)
{
    std::string bytes;
    // A fixed start makes the bytes the same in each run, so a failure can be repeated.
    unsigned state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps, so overflow is well defined here. The byte is taken from bits
        // 16 to 23, as the low bits of such a generator repeat after few steps.
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>((state >> 16) & 0xFF);
    }
    return bytes;
}

TEST(Encoding, IsToldFromTheFilesStart)
{
    struct Case {
        const char* name;
        std::string start;
        Encoding encoding;
    };
    // The literal with the UTF-8 mark is split in two because a hex escape takes every hex digit
    // that follows: unsplit, \xBF would run on into 1034512.
    const std::vector<Case> cases = {
        {"a list", "1034512 6.5\n", Encoding::utf8},
        {"a byte order mark",
         "\xEF\xBB\xBF"
         "1034512;6,5\r\n",
         Encoding::utf8},
        {"Latin-1, not UTF-8: still text", "1034512;M\xFCller;6,5\n", Encoding::utf8},
        {"a NUL in a later field is that field's fault", std::string("1034512 6.5\n1045877 7\0\n", 22), Encoding::utf8},
        {"a run of NULs, as a crash leaves in a file, is a field's fault",
         "1034512 6.5\n" + std::string(300, '\0') + " 7\n", Encoding::utf8},
        {"control characters here and there", "1034512 6.5\x1B[2J\n\x01\x02 1045877\x7F 3.0\n", Encoding::utf8},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16_le(u"1034512\t6,5\r\n"), Encoding::utf16_le},
        {"UTF-16 with its mark, big end first", "\xFE\xFF" + utf16_be(u"1034512\t6,5\r\n"), Encoding::utf16_be},
        {"UTF-16 without a mark", utf16_le(u"\n\n  1034512 6.5\n"), Encoding::utf16_le},
        {"UTF-16 without a mark, big end first", utf16_be(u"Naam\tCijfer\n"), Encoding::utf16_be},
        {"a PNG image", "\x89PNG\r\n\x1A\n" + std::string(8, '\0') + "IHDR", Encoding::not_text},
        {"an .xlsx workbook", "PK\x03\x04\x14\x00\x06\x00", Encoding::not_text},
        {"an .xls workbook", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", Encoding::not_text},
        {"bytes of no known format", noise(4096), Encoding::not_text},
        {"the end of a short file", "", Encoding::utf8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gradecheck::encoding_of(c.start).encoding, c.encoding) << c.name;
    }
    EXPECT_EQ(gradecheck::encoding_of("\x89PNG\r\n\x1A\n").format, "a PNG image");
}

// Re-encoded in pieces of `size` bytes.
std::string decoded(std::string_view bytes, bool big_endian, std::size_t size)
{
    // One decoder serves all the pieces, since a cut may fall inside a unit or between two
    // surrogates and the first half must be kept for the next call.
    gradecheck::Utf16Decoder decoder(big_endian);
    std::string text;
    // `size` must not be 0, or the loop would not advance. substr shortens the last piece to what
    // is left.
    for (std::size_t at = 0; at < bytes.size(); at += size) {
        decoder.decode(bytes.substr(at, size), text);
    }
    // Only here is it known that nothing follows, so a half unit or a high surrogate still waiting
    // becomes U+FFFD (EF BF BD).
    decoder.finish(text);
    return text;
}

TEST(Utf16, IsReencodedInPiecesOfAnySize)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"the mark is the encoding's, not the text's", u"\uFEFF1034512\t6,5\r\n", "1034512\t6,5\r\n"},
        {"letters of two and three bytes", u"M\u00FCller \u674E", "M\xC3\xBCller \xE6\x9D\x8E"},
        {"a pair of surrogates", u"\U0001F600!", "\xF0\x9F\x98\x80!"},
        {"a lone surrogate", u"a\xD800z\xDC00", "a\xEF\xBF\xBDz\xEF\xBF\xBD"},
        {"a high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
        {"a mark past the start is a character", u"1\uFEFF", "1\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        // Pieces of 1 cut every unit; pieces of 3 cut U+1F600, in low-end-first bytes 3D D8 00 DE,
        // inside its second surrogate; 64 takes each case whole, the longest being 28 bytes.
        for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
            EXPECT_EQ(decoded(utf16_le(c.text), false, size), c.utf8) << c.name << ", pieces of " << size;
            EXPECT_EQ(decoded(utf16_be(c.text), true, size), c.utf8) << c.name << ", big end first";
        }
    }
    // The length is given because the literal holds a NUL. 61 00 is the letter a, and the 62 left
    // over is replaced, not dropped.
    EXPECT_EQ(decoded(std::string("a\0b", 3), false, 1), "a\xEF\xBF\xBD") << "an odd byte at the end";
}

class Collected final : public gradecheck::TextWatcher {
public:
    // Appends, since a file's text may come in several calls and the test compares the whole.
    void text(std::string_view piece) override { all.append(piece); }
    std::string all;
};

TEST(TextInput, HandsOnTextInUtf8AndNothingOfAFileThatIsNoText)
{
    const std::string utf16 = "\xFF\xFE" + utf16_le(u"1034512\t6,5\n");
    const std::string png = "\x89PNG\r\n\x1A\n" + noise(100);
    struct Case {
        // Views, so the strings `utf16` and `png` have to outlive the cases.
        std::string_view bytes;
        std::string_view text;
    };
    for (const Case& c : {Case{"1034512 6.5\n", "1034512 6.5\n"}, Case{utf16, "1034512\t6,5\n"}, Case{png, ""}}) {
        // Byte by byte, the PNG's first bytes arrive before its signature is complete, and still
        // none may be handed on; 5000 gives each file in one piece.
        for (const std::size_t size : {std::size_t{1}, std::size_t{5000}}) {
            // Declared before `input`, which is given its address, and so destroyed after it.
            Collected collected;
            gradecheck::TextInput input({&collected, nullptr});
            for (std::size_t at = 0; at < c.bytes.size(); at += size) {
                input.watch(c.bytes.substr(at, size));
            }
            input.finish();
            EXPECT_EQ(collected.all, c.text) << "pieces of " << size;
            // Asks only that an encoding was told, for the PNG too, not which one.
            ASSERT_TRUE(input.encoding());
        }
    }
}

TEST(DisplayWidth, CountsTheColumnsATerminalGives)
{
    EXPECT_EQ(gradecheck::utf8::display_width(U'a'), 1);
    // Two bytes in UTF-8 but one column: width does not follow the byte count.
    EXPECT_EQ(gradecheck::utf8::display_width(U'\u00FC'), 1);
    EXPECT_EQ(gradecheck::utf8::display_width(U'\u674E'), 2) << "CJK";
    EXPECT_EQ(gradecheck::utf8::display_width(U'\uAC00'), 2) << "Hangul";
    EXPECT_EQ(gradecheck::utf8::display_width(U'\U0001F600'), 2) << "an emoji";
    // Drawn over the character before it, so it takes no column of its own.
    EXPECT_EQ(gradecheck::utf8::display_width(U'\u0301'), 0) << "a combining acute accent";
}

}  // namespace
