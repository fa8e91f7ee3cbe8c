// Line and token helpers of the OBJ and MTL readers. "Blank" means space or tab only: a CR
// is an ordinary character here, which the readers rely on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace objl {

// First blank-delimited token of a line; empty for an empty or all-blank line.
std::string leadingToken(std::string_view line);

// Everything after the first token and the blanks behind it, up to the last non-blank
// character; empty when nothing follows the first token.
std::string lineTail(std::string_view line);

// Splits at every occurrence of `separator`. Two separators in a row give an empty
// element, a leading one gives a leading empty element, a trailing one gives nothing.
std::vector<std::string> splitOn(std::string_view text, std::string_view separator);

// Drops the CR and LF characters at the end; a text made only of them stays as it is.
std::string trimLineEnd(std::string_view text);

// The number at the start of `text` (after optional white space), ignoring whatever
// follows; 0 when the text does not start with a number. Never throws: OBJ and MTL texts
// are not trusted to be well formed.
float leadingFloat(std::string_view text);
// Base 10; values beyond the 64-bit range saturate.
std::int64_t leadingInteger(std::string_view text);
// The same, clamped to the 32-bit range (the MTL "illum" field).
std::int32_t leadingInteger32(std::string_view text);

}  // namespace objl
