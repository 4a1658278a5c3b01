/*
 * Helpers for picture tests. rgbOf flattens a KDIB into red, green and blue bytes, row by row, and
 * psnr scores two such blocks against each other. writePpm and readFile move bytes to and from
 * disk, and ScratchFolder gives each test its own temporary directory, which its destructor
 * deletes.
 */
#include "PictureTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

namespace quill::test {

std::vector<uint8_t> rgbOf(const KDIB& picture) {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(picture.Width()) * size_t(picture.Height()) * 3);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // The low byte is red, so a shift of 8 gives green and a shift of 16 gives blue; the
            // top byte is dropped.
            const uint32_t colour = picture.GetColour(x, y); // 0x00BBGGRR
            rgb.push_back(uint8_t(colour));
            rgb.push_back(uint8_t(colour >> 8));
            rgb.push_back(uint8_t(colour >> 16));
        }
    return rgb;
}

double psnr(std::span<const uint8_t> expected, std::span<const uint8_t> actual) {
    if (expected.size() != actual.size() || expected.empty())
        return 0;
    double squares = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const double difference = double(expected[i]) - double(actual[i]);
        squares += difference * difference;
    }
    if (squares == 0)
        return std::numeric_limits<double>::infinity();
    // The ratio uses the mean squared error over every byte; a mean of 1 gives 10·log10(65025),
    // about 48.13 dB.
    return 10 * std::log10(255.0 * 255.0 / (squares / double(expected.size())));
}

void writePpm(const std::filesystem::path& file, int width, int height,
              std::span<const uint8_t> rgb) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
}

std::vector<uint8_t> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScratchFolder::ScratchFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "quill-";
    if (test != nullptr)
        name += std::string(test->test_suite_name()) + "-" + test->name() + "-";
    // Parameterised test names contain '/', which would otherwise make nested folders.
    for (char& c : name)
        if (c == '/')
            c = '-';
    // A random suffix keeps repeated or parallel runs of one test from sharing a folder.
    name += std::to_string(std::random_device{}());
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

} // namespace quill::test
