// OBJ face indices: 1 is the first element of a list, -1 the last one read so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "render/objl/text_operations.h"

namespace objl {

// An index of 0, one beyond either end of the list, or a text that is no number refers to
// nothing; that corner then takes the default element (zero vector) rather than reading
// outside the list.
template <typename Element>
Element elementByObjIndex(const std::vector<Element>& list, std::string_view indexText) {
    const std::int64_t objIndex = leadingInteger(indexText);
    const auto size = static_cast<std::int64_t>(list.size());
    const std::int64_t position = objIndex < 0 ? size + objIndex : objIndex - 1;
    if (position < 0 || position >= size) {
        return Element{};
    }
    return list[static_cast<std::size_t>(position)];
}

}  // namespace objl
