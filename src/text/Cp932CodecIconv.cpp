// POSIX conversion through iconv's "CP932" table (glibc ships it).
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <stdexcept>
#include <string>

#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::text {

namespace {

static_assert(std::endian::native == std::endian::little, "char16_t strings are handed to iconv as UTF-16LE");

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv_open: ") + from);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts `in` into `out` (raw bytes). `skipBad` says how many input bytes
    // one unconvertible character takes; `substitute` is written for it.
    template <typename SkipBad>
    std::string Run(std::string_view in, SkipBad skipBad, std::string_view substitute) {
        // From the initial shift state, whatever a conversion before left.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[4096];
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            std::size_t rc = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ, or EINVAL for a character cut off at the end.
            std::size_t skip = std::min(skipBad(std::string_view(src, left)), left);
            out.append(substitute);
            src += skip;
            left -= skip;
        }
        return out;
    }

private:
    iconv_t cd_;
};

// A lead byte takes the byte after it only when that byte can end a
// two-byte character: in "\x81<" the "<" is a character of its own and
// stays.
std::size_t SkipCp932(std::string_view rest) {
    return (rest.size() >= 2 && IsLeadByte(static_cast<unsigned char>(rest[0])) &&
            IsTrailByte(static_cast<unsigned char>(rest[1])))
               ? 2
               : 1;
}

unsigned Utf16UnitAt(std::string_view bytes, std::size_t unitIndex) {
    return static_cast<unsigned char>(bytes[2 * unitIndex]) |
           static_cast<unsigned char>(bytes[2 * unitIndex + 1]) << 8;
}

// One substitute for a whole surrogate pair (a character beyond the basic
// plane); a surrogate without its partner is one unit alone.
std::size_t SkipUtf16(std::string_view rest) {
    if (rest.size() >= 4) {
        const unsigned first = Utf16UnitAt(rest, 0);
        const unsigned second = Utf16UnitAt(rest, 1);
        if (first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF) return 4;
    }
    return 2;
}

std::size_t SkipUtf8(std::string_view rest) {
    std::size_t n = 1;
    while (n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) ++n;
    return n;
}

const std::string_view kQuestion16("?\0", 2);

// One descriptor per direction and thread, opened at its first use: opening
// one costs more than converting a field (the spot log converts hundreds of
// thousands when it is read whole).
Iconv& Cp932ToUtf16Converter() {
    thread_local Iconv converter("UTF-16LE", "CP932");
    return converter;
}
Iconv& Utf16ToCp932Converter() {
    thread_local Iconv converter("CP932", "UTF-16LE");
    return converter;
}
Iconv& Utf8ToCp932Converter() {
    thread_local Iconv converter("CP932", "UTF-8");
    return converter;
}
Iconv& Cp932ToUtf8Converter() {
    thread_local Iconv converter("UTF-8", "CP932");
    return converter;
}

}  // namespace

std::u16string Cp932ToUtf16(std::string_view cp932) {
    std::string bytes = Cp932ToUtf16Converter().Run(cp932, SkipCp932, kQuestion16);
    return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
}

std::string Utf16ToCp932(std::u16string_view utf16) {
    std::string_view bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
    return Utf16ToCp932Converter().Run(bytes, SkipUtf16, "?");
}

std::string Utf8ToCp932(std::string_view utf8) { return Utf8ToCp932Converter().Run(utf8, SkipUtf8, "?"); }

std::string Cp932ToUtf8(std::string_view cp932) { return Cp932ToUtf8Converter().Run(cp932, SkipCp932, "?"); }

}  // namespace korvex::text
