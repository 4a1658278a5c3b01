/*
 * Drives the --info command through runCommandLine and checks the JSON summary it prints against
 * expected.json in the shared reader data. It also checks how the command refuses bad arguments
 * and files. runCommand captures both output streams around one call, and expectSameJson compares
 * the summary field by field, with numbers allowed a tolerance. Tests that need the shared files
 * skip when they are absent, so a missing data directory gives skips rather than failures.
 */
#include "app/InfoCommand.h"
#include "app/CommandLine.h"

#include "TestData.h"
#include "molecule/KMolecule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Exit status and the full text one command wrote to each stream.
struct CommandResult {
    int status = 0;
    std::string out;
    std::string err;
};

// Both streams are captured before the call and read after it, so the command's output lands in
// the result instead of the test log.
CommandResult runCommand(std::vector<std::string_view> arguments) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CommandResult result;
    result.status = quill::runCommandLine(arguments);
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    return result;
}

// Parsed once on first use and kept for every test. An unopenable file gives null, which makes the
// corpus tests skip.
const json& expectations() {
    static const json loaded = [] {
        std::ifstream in(quill::test::testDataDir() / "readers" / "expected.json");
        return in ? json::parse(in, nullptr, false) : json();
    }();
    return loaded;
}

// Numbers equal to 1e-6 relative (the summary prints floats, the
// expectations hold the file's decimals as doubles); everything else exactly.
void expectSameJson(const json& actual, const json& expected, const std::string& where) {
    // A float on either side, the expected value or the actual one when the expected is an
    // integer, is compared as a double within 1e-4 plus 1e-6 of its size; for 1000.0 the allowance
    // is 0.0011.
    if (expected.is_number_float() || (expected.is_number() && actual.is_number_float())) {
        ASSERT_TRUE(actual.is_number()) << where;
        const double value = expected.get<double>();
        EXPECT_NEAR(actual.get<double>(), value, 1e-4 + 1e-6 * std::fabs(value)) << where;
        return;
    }
    // Arrays must match in length and are compared element by element. The path grows as min[0],
    // so a failure names the element.
    if (expected.is_array()) {
        ASSERT_TRUE(actual.is_array()) << where;
        ASSERT_EQ(actual.size(), expected.size()) << where;
        for (size_t i = 0; i < expected.size(); ++i)
            expectSameJson(actual[i], expected[i], where + "[" + std::to_string(i) + "]");
        return;
    }
    // Anything else, including integers, strings, objects and null, must be equal exactly.
    EXPECT_EQ(actual, expected) << where;
}

class InfoCommandCorpus : public testing::TestWithParam<const char*> {};

TEST_P(InfoCommandCorpus, PrintsWhatTheReadersGive) {
    const std::string name = GetParam();
    const std::filesystem::path path = quill::test::testDataFile("readers/" + name);
    // Skips when the file cannot be located or the expectations did not load.
    if (path.empty() || expectations().is_null())
        GTEST_SKIP() << "shared reader files missing: " << name;
    const CommandResult result = runCommand({"--info", path.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const json summary = json::parse(result.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << result.out;

    // For HIN files the per-molecule values under hin_per_molecule are lifted to the top level,
    // overwriting the raw ones. That key and differs_from_raw are then dropped, so they are not
    // looked for in the summary.
    json expected = expectations()[name];
    if (expected.contains("hin_per_molecule")) {
        for (const auto& [key, value] : expected["hin_per_molecule"].items())
            expected[key] = value;
        expected.erase("hin_per_molecule");
        expected.erase("differs_from_raw");
    }
    // Only keys the expectations name are checked, so the summary may carry more.
    for (const auto& [key, value] : expected.items()) {
        ASSERT_TRUE(summary.contains(key)) << key;
        expectSameJson(summary[key], value, key);
    }
    ASSERT_TRUE(summary.contains("extentX"));
    // extentX must be the X width of the min and max corners plus 2; min -3.5 and max 4.5 give 10.
    // It is checked only for molecules with atoms.
    if (expected["atoms"].get<int>() > 0) {
        const double width = expected["max"][0].get<double>() - expected["min"][0].get<double>();
        EXPECT_NEAR(summary["extentX"].get<double>(), std::fabs(width) + 2.0, 1e-4);
    }
}

// Each file name becomes a test name with every non-alphanumeric character replaced by an
// underscore, so caffeine_v3000.mol gives caffeine_v3000_mol.
INSTANTIATE_TEST_SUITE_P(SharedFiles, InfoCommandCorpus,
                         testing::Values("tiny.pdb", "ligs3d.hin", "caffeine.mol",
                                         "caffeine_v3000.mol", "small02_br.mld"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(InfoCommand, AnUnsupportedExtensionIsRefused) {
    // The last path has .pdb only in a folder name, so the extension must be taken from the final
    // component, which has none.
    for (std::string_view path : {"molecule.xyz", "no_extension", "/tmp/dir.pdb/file"}) {
        const CommandResult result = runCommand({"--info", path});
        EXPECT_EQ(result.status, 2) << path;
        EXPECT_EQ(result.out, "") << path;
        EXPECT_EQ(result.err, "The format of the file is not supported.\n") << path;
    }
}

// Status 1, unlike the 2 given for an unsupported extension, shows that each mixed-case extension
// passed the format check.
TEST(InfoCommand, TheExtensionIsComparedInCapitals) {
    for (std::string_view path : {"/nonexistent/a.PDB", "/nonexistent/a.Ent", "/nonexistent/a.hin",
                                  "/nonexistent/a.mOl", "/nonexistent/a.mld"}) {
        const CommandResult result = runCommand({"--info", path});
        EXPECT_EQ(result.status, 1) << path; // supported, but missing
    }
}

// A read failure still prints a summary: the format from the extension, zero atoms, a null centre
// and last atom, and extentX 2 from an empty X range. The reason goes to standard error as one
// line naming the path.
TEST(InfoCommand, AMissingFileGivesAnEmptyMoleculeAndAReason) {
    const CommandResult result = runCommand({"--info", "/nonexistent/folder/molecule.pdb"});
    EXPECT_EQ(result.status, 1);
    const json summary = json::parse(result.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << result.out;
    EXPECT_EQ(summary["format"], "pdb");
    EXPECT_EQ(summary["atoms"], 0);
    EXPECT_TRUE(summary["centre"].is_null());
    EXPECT_TRUE(summary["last_atom"].is_null());
    EXPECT_EQ(summary["extentX"], 2.0);
    EXPECT_NE(result.err.find("/nonexistent/folder/molecule.pdb"), std::string::npos);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// Status 2 is expected for no file, two files, --bonds with no file, --bonds missing its value or
// given an unknown one, and an option --info does not take.
TEST(InfoCommand, NeedsExactlyOneFile) {
    EXPECT_EQ(runCommand({"--info"}).status, 2);
    EXPECT_EQ(runCommand({"--info", "a.pdb", "b.pdb"}).status, 2);
    EXPECT_EQ(runCommand({"--info", "--bonds", "distance"}).status, 2);
    EXPECT_EQ(runCommand({"--info", "a.pdb", "--bonds"}).status, 2);
    EXPECT_EQ(runCommand({"--info", "a.pdb", "--bonds", "guess"}).status, 2);
    EXPECT_EQ(runCommand({"--info", "a.pdb", "--colour"}).status, 2);
}

// A protein file without CONECT records: its bonds come from distance alone
// (covalent radii from the atoms.ini beside the program), and the option
// may stand before or after the file.
TEST(InfoCommand, BondsByDistanceJoinTheFilesBonds) {
    const std::filesystem::path path = quill::test::testDataFile("readers/bpti.pdb");
    if (path.empty() || !std::filesystem::exists(path))
        GTEST_SKIP() << "shared test file bpti.pdb is missing (QUILL_TESTDATA)";
    const std::string name = path.string();
    const CommandResult plain = runCommand({"--info", name});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const json file = json::parse(plain.out, nullptr, false);
    EXPECT_EQ(file["bonds"], 0);
    EXPECT_FALSE(file.contains("bonds_by_distance"));
    for (const auto& arguments :
         {std::vector<std::string_view>{"--info", name, "--bonds", "distance"},
          std::vector<std::string_view>{"--info", "--bonds", "distance", name}}) {
        const CommandResult result = runCommand(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        const json summary = json::parse(result.out, nullptr, false);
        ASSERT_TRUE(summary.is_object()) << result.out;
        // 454 heavy atoms of 58 residues and 3 disulphide bridges.
        EXPECT_GT(summary["bonds"].get<int>(), 450);
        EXPECT_LT(summary["bonds"].get<int>(), 480);
        // The file has no bonds of its own, so every bond counts as one found by distance, and the
        // histogram holds all of them under the single key 115.
        EXPECT_EQ(summary["bonds"], summary["bonds_by_distance"]);
        EXPECT_EQ(summary["bond_type_histogram"]["115"], summary["bonds"]);
    }
}

// The summary is built by moleculeInfoJson directly, without the command line; an infinite x
// prints as null while the untouched y prints as 0.0.
TEST(InfoCommand, NonFiniteCoordinatesPrintAsNull) {
    KMolecule molecule;
    molecule.beginRead();
    KAtomInfo atom;
    atom.x = INFINITY;
    molecule.addAtom(atom);
    molecule.endRead();
    const json summary = json::parse(quill::moleculeInfoJson(molecule, "pdb"), nullptr, false);
    ASSERT_TRUE(summary.is_object());
    EXPECT_TRUE(summary["first_atoms"][0][0].is_null());
    EXPECT_EQ(summary["first_atoms"][0][1], 0.0);
}

} // namespace
