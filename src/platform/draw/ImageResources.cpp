/*
 * Keeps a process-wide table from image name to that name's images by device scale.
 * registerImageResource fills it and the two lookups read it. The transparent comparator lets
 * lookups search by string_view without building a string. Returned pointers point into the table,
 * so registering a name again at the same scale overwrites the image they refer to.
 */
#include "platform/draw/ImageResources.h"

#include "platform/DeviceScale.h"

#include <cstdlib>
#include <map>
#include <string>

namespace quill {
namespace {

// Every image of a name, by scale.
using Scales = std::map<int, ImageResource>;

std::map<std::string, Scales, std::less<>>& resources() {
    // A function-local static, built on first use, so registration can run from start-up code in
    // any order.
    static std::map<std::string, Scales, std::less<>> table;
    return table;
}

const Scales* scalesOf(std::string_view name) {
    const auto& table = resources();
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

} // namespace

bool registerImageResource(std::string_view name, Size size, std::span<const uint32_t> pixels,
                           int scale) {
    // The pixel count must equal width times height exactly; e.g. a 3 x 2 image needs 6 words.
    if (size.width <= 0 || size.height <= 0 || scale < kSmallestDeviceScale ||
        scale > kLargestDeviceScale || pixels.size() != size_t(size.width) * size_t(size.height))
        return false;
    ImageResource image{size, std::vector<uint32_t>(pixels.begin(), pixels.end()), scale};
    resources()[std::string(name)].insert_or_assign(scale, std::move(image));
    return true;
}

const ImageResource* findImageResource(std::string_view name) {
    const Scales* scales = scalesOf(name);
    if (!scales)
        return nullptr;
    const auto plain = scales->find(1);
    return plain == scales->end() ? nullptr : &plain->second;
}

const ImageResource* findImageResource(std::string_view name, int scale) {
    const Scales* scales = scalesOf(name);
    if (!scales || scales->empty())
        return nullptr;
    if (const auto exact = scales->find(scale); exact != scales->end())
        return &exact->second;
    if (const auto plain = scales->find(1); plain != scales->end())
        return &plain->second;
    // With neither the exact nor the plain scale present, the nearest scale wins. The map iterates
    // in ascending order and the comparison is strict, so ties keep the smaller scale; e.g. images
    // at 2 and 3 asked for 5 give 3.
    const ImageResource* nearest = nullptr;
    for (const auto& [imageScale, image] : *scales)
        if (!nearest || std::abs(imageScale - scale) < std::abs(nearest->scale - scale))
            nearest = &image;
    return nearest;
}

} // namespace quill
