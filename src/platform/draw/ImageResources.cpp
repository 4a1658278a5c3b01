#include "platform/draw/ImageResources.h"

#include <map>
#include <string>

namespace quill {
namespace {

std::map<std::string, ImageResource, std::less<>>& resources() {
    static std::map<std::string, ImageResource, std::less<>> table;
    return table;
}

} // namespace

bool registerImageResource(std::string_view name, Size size, std::span<const uint32_t> pixels) {
    if (size.width <= 0 || size.height <= 0 ||
        pixels.size() != size_t(size.width) * size_t(size.height))
        return false;
    ImageResource image{size, std::vector<uint32_t>(pixels.begin(), pixels.end())};
    resources().insert_or_assign(std::string(name), std::move(image));
    return true;
}

const ImageResource* findImageResource(std::string_view name) {
    const auto& table = resources();
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

} // namespace quill
