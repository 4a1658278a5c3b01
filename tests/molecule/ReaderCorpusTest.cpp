// Every file of the shared reader corpus, read and compared with what
// expected.json says the reading rules give. The expectations come from an
// independent reference reader written from the same rules; coordinates are
// the file's decimal text as doubles, so floats are compared relatively.

#include "TestData.h"
#include "base/KStr.h"
#include "molecule/KMolecule.h"
#include "molecule/MoleculeFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The corpus lives in the "readers" folder of the test data directory.
fs::path corpusDir() {
    return quill::test::testDataDir() / "readers";
}

const json& expectations() {
    // Parsed once, on first use. A missing file gives a null value, and parse errors do not throw
    // either, because allow_exceptions is false.
    static const json loaded = [] {
        std::ifstream in(corpusDir() / "expected.json");
        return in ? json::parse(in, nullptr, false) : json();
    }();
    return loaded;
}

std::string lowerExtension(const fs::path& path) {
    // The extension is lower-cased, so ".PDB" and ".pdb" count as the same format.
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

bool isMoleculeFile(const fs::path& path) {
    static const std::set<std::string> kExtensions = {".pdb", ".ent", ".hin", ".mol", ".mld"};
    return kExtensions.count(lowerExtension(path)) > 0;
}

std::vector<std::string> corpusFiles() {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload turns a missing folder into an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(corpusDir(), error)) {
        if (entry.is_regular_file() && isMoleculeFile(entry.path()))
            names.push_back(entry.path().filename().string());
    }
    // Sorted so the generated tests always run in the same order.
    std::sort(names.begin(), names.end());
    return names;
}

void readCorpusFile(KMolecule& molecule, const fs::path& path) {
    const quill::MoleculeFormat format =
        quill::readMoleculeFile(molecule, KStr::Utf8(path.string()), nullptr);
    EXPECT_NE(format, quill::MoleculeFormat::Unsupported) << path;
}

// Coordinates: relative 1e-6 of the expected double.
void expectCoordinate(float actual, const json& expected, const std::string& what) {
    // The tolerance is 1e-6 of the expected value, with a floor of 1e-3 in magnitude. For 123.456
    // it is about 1.23e-4; for 0 it is 1e-9.
    const double value = expected.get<double>();
    EXPECT_NEAR(actual, value, 1e-6 * std::max(std::fabs(value), 1e-3)) << what;
}

void expectAtom(const KAtomInfo& atom, const json& expected, const std::string& what) {
    // Each expected atom is [x, y, z, element, serial].
    ASSERT_TRUE(expected.is_array() && expected.size() == 5) << what;
    expectCoordinate(atom.x, expected[0], what + " x");
    expectCoordinate(atom.y, expected[1], what + " y");
    expectCoordinate(atom.z, expected[2], what + " z");
    EXPECT_EQ(atom.element, expected[3].get<int32_t>()) << what << " element";
    EXPECT_EQ(atom.serial, expected[4].get<int32_t>()) << what << " serial";
}

json bondJson(const KBondInfo& bond) {
    return json::array({bond.atom1, bond.atom2, bond.bondType});
}

// Counts items per key and writes the counts with decimal string keys, since JSON object keys are
// strings. For example, keys 7, 7, 9 give {"7": 2, "9": 1}.
template <class T, class Key> json histogram(std::span<const T> items, Key key) {
    std::map<int32_t, int> counts;
    for (const T& item : items)
        ++counts[key(item)];
    json result = json::object();
    for (const auto& [code, count] : counts)
        result[std::to_string(code)] = count;
    return result;
}

void expectBonds(const KMolecule& molecule, const json& expected) {
    // The bond count is asserted first, so a wrong count stops before the detailed comparisons.
    ASSERT_EQ(molecule.bondCount(), expected["bonds"].get<int>());
    const std::span<const KBondInfo> bonds = molecule.bonds().Items();
    json firstBonds = json::array();
    for (size_t i = 0; i < std::min<size_t>(5, bonds.size()); ++i)
        firstBonds.push_back(bondJson(bonds[i]));
    EXPECT_EQ(firstBonds, expected["first_bonds"]);
    // With no bonds, the expected last bond must be null.
    EXPECT_EQ(bonds.empty() ? json() : bondJson(bonds.back()), expected["last_bond"]);
    EXPECT_EQ(histogram(bonds, [](const KBondInfo& bond) { return bond.bondType; }),
              expected["bond_type_histogram"]);
}

void expectBounds(const KMolecule& molecule, const json& expected) {
    // An empty molecule has no bounds to check; its expected centre must be null.
    if (molecule.atomCount() == 0) {
        EXPECT_TRUE(expected["centre"].is_null());
        return;
    }
    const json& centre = expected["centre"];
    // The centre is computed by the reader, so it gets an absolute tolerance of 1e-4, while the
    // bounds are compared like coordinates.
    EXPECT_NEAR(molecule.centre.x, centre[0].get<double>(), 1e-4);
    EXPECT_NEAR(molecule.centre.y, centre[1].get<double>(), 1e-4);
    EXPECT_NEAR(molecule.centre.z, centre[2].get<double>(), 1e-4);
    expectCoordinate(molecule.minX, expected["min"][0], "min x");
    expectCoordinate(molecule.minY, expected["min"][1], "min y");
    expectCoordinate(molecule.minZ, expected["min"][2], "min z");
    expectCoordinate(molecule.maxX, expected["max"][0], "max x");
    expectCoordinate(molecule.maxY, expected["max"][1], "max y");
    expectCoordinate(molecule.maxZ, expected["max"][2], "max z");
}

class ReaderCorpus : public testing::TestWithParam<std::string> {};

TEST_P(ReaderCorpus, ReadsWhatTheRulesGive) {
    const std::string& name = GetParam();
    const json& expected = expectations()[name];
    // Every corpus file must have an object entry in expected.json.
    ASSERT_TRUE(expected.is_object()) << name << " has no entry in expected.json";

    KMolecule molecule;
    readCorpusFile(molecule, corpusDir() / name);

    ASSERT_EQ(molecule.atomCount(), expected["atoms"].get<int>());
    const std::span<const KAtomInfo> atoms = molecule.atoms().Items();
    const json& firstAtoms = expected["first_atoms"];
    // The expectation lists the first min(5, atom count) atoms.
    ASSERT_EQ(firstAtoms.size(), std::min<size_t>(5, atoms.size()));
    for (size_t i = 0; i < firstAtoms.size(); ++i)
        expectAtom(atoms[i], firstAtoms[i], "atom " + std::to_string(i + 1));
    if (!atoms.empty())
        expectAtom(atoms.back(), expected["last_atom"], "last atom");
    EXPECT_EQ(histogram(atoms, [](const KAtomInfo& atom) { return atom.element; }),
              expected["element_histogram"]);
    expectBounds(molecule, expected);

    // Neighbour numbers in HIN files count from the start of their own
    // molecule; the raw whole-file numbering is what the entry's top level
    // lists.
    expectBonds(molecule,
                expected.contains("hin_per_molecule") ? expected["hin_per_molecule"] : expected);
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    // Test names may hold only letters, digits and underscores, so "a-b.pdb" becomes "a_b_pdb".
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// The file list is taken when the tests are registered; an empty corpus leaves the suite
// uninstantiated, which the next line allows.
INSTANTIATE_TEST_SUITE_P(SharedFiles, ReaderCorpus, testing::ValuesIn(corpusFiles()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReaderCorpus);

TEST(ReaderCorpusFolder, EveryExpectationHasItsFile) {
    // A missing expected.json is a skip, not a failure.
    if (expectations().is_null())
        GTEST_SKIP() << "no reader corpus at " << corpusDir();
    const std::vector<std::string> files = corpusFiles();
    for (const auto& [name, entry] : expectations().items())
        EXPECT_TRUE(std::find(files.begin(), files.end(), name) != files.end()) << name;
    // Every entry has a file, and the counts match, so no corpus file lacks an entry.
    EXPECT_EQ(files.size(), expectations().size());
}

} // namespace
