#include "render/objl/text_operations.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace objl {

namespace {

constexpr std::string_view Blanks = " \t";
// What the C library's number readers skip before a number.
constexpr std::string_view CSpaces = " \t\n\v\f\r";

bool isDigitOf(char c, bool hex) {
    if (c >= '0' && c <= '9') return true;
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// For a number too large or too small for a float: whether it lies above the range (not
// below it). The decimal (or, in hex, binary) exponent of its first significant digit
// decides, and out of range that is far from zero either way.
bool beyondLargestFloat(std::string_view number, bool hex) {
    const int digitWeight = hex ? 4 : 1;
    long long scale = 0;
    bool significant = false;
    bool afterPoint = false;
    std::size_t position = 0;
    for (; position < number.size(); ++position) {
        const char c = number[position];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!isDigitOf(c, hex)) break;
        significant = significant || c != '0';
        if (!afterPoint && significant) scale += digitWeight;
        if (afterPoint && !significant) scale -= digitWeight;
    }
    long long exponent = 0;
    if (position + 1 < number.size()) {
        ++position;  // the 'e' or 'p'
        const bool negativeExponent = number[position] == '-';
        if (number[position] == '-' || number[position] == '+') ++position;
        constexpr long long Saturation = 1'000'000;
        for (; position < number.size() && isDigitOf(number[position], false); ++position) {
            exponent = std::min(exponent * 10 + (number[position] - '0'), Saturation);
        }
        if (negativeExponent) exponent = -exponent;
    }
    return scale + exponent > 0;
}

}  // namespace

std::string leadingToken(std::string_view line) {
    const std::size_t start = line.find_first_not_of(Blanks);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t end = line.find_first_of(Blanks, start);
    return std::string(line.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string lineTail(std::string_view line) {
    const std::size_t tokenStart = line.find_first_not_of(Blanks);
    if (tokenStart == std::string_view::npos) {
        return {};
    }
    const std::size_t tokenEnd = line.find_first_of(Blanks, tokenStart);
    if (tokenEnd == std::string_view::npos) {
        return {};
    }
    const std::size_t tailStart = line.find_first_not_of(Blanks, tokenEnd);
    if (tailStart == std::string_view::npos) {
        return {};
    }
    const std::size_t tailLast = line.find_last_not_of(Blanks);
    return std::string(line.substr(tailStart, tailLast - tailStart + 1));
}

std::vector<std::string> splitOn(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::string accumulated;
    for (std::size_t position = 0; position < text.size(); ++position) {
        if (text.substr(position).starts_with(separator)) {
            if (accumulated.empty()) {
                // The separator is not skipped here; for one-character separators that
                // makes no difference.
                parts.emplace_back();
            } else {
                parts.push_back(accumulated);
                accumulated.clear();
                position += separator.size() - 1;
            }
        } else if (position + separator.size() >= text.size()) {
            accumulated += text.substr(position);
            parts.push_back(accumulated);
            break;
        } else {
            accumulated += text[position];
        }
    }
    return parts;
}

std::string trimLineEnd(std::string_view text) {
    const std::size_t last = text.find_last_not_of("\r\n");
    if (last == std::string_view::npos) {
        return std::string(text);
    }
    return std::string(text.substr(0, last + 1));
}

float leadingFloat(std::string_view text) {
    // std::from_chars always reads "." as the decimal point: strtof would follow the process
    // locale, which GTK sets from the environment, and read "0.7765" as 0 under a comma one.
    std::size_t position = text.find_first_not_of(CSpaces);
    if (position == std::string_view::npos) {
        return 0.0f;
    }
    bool negative = false;
    if (text[position] == '+' || text[position] == '-') {
        negative = text[position] == '-';
        ++position;
    }
    std::string_view number = text.substr(position);
    auto format = std::chars_format::general;
    if (number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X')) {
        number.remove_prefix(2);
        format = std::chars_format::hex;
    }
    // from_chars takes no sign of its own beyond one '-', which was taken above.
    if (number.empty() || number.front() == '-' || number.front() == '+') {
        return 0.0f;
    }
    float value = 0.0f;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, format);
    if (error == std::errc::result_out_of_range) {
        const std::string_view digits = number.substr(0, end - number.data());
        value = beyondLargestFloat(digits, format == std::chars_format::hex)
                    ? std::numeric_limits<float>::infinity()
                    : 0.0f;
    } else if (error != std::errc()) {
        return 0.0f;
    }
    return negative ? -value : value;
}

std::int64_t leadingInteger(std::string_view text) {
    const std::string terminated(text);
    return static_cast<std::int64_t>(std::strtoll(terminated.c_str(), nullptr, 10));
}

std::int32_t leadingInteger32(std::string_view text) {
    const std::int64_t value = leadingInteger(text);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace objl
