/*
 * Tests file-level reading. moleculeFormatOf picks a format from the path's extension,
 * readMoleculeFile dispatches to the matching reader, and readPdb, readHin, readMol and readMld
 * read real files written into a TempFolder. RecordingProgress captures the codes a reader sends:
 * a start code, any intermediate codes and an end code. The BadInput fixture writes the same bytes
 * under each extension and checks that every reader finishes with counts bounded by the input
 * size.
 */
#include "molecule/MoleculeFile.h"

#include "base/KStr.h"
#include "molecule/HinReader.h"
#include "molecule/KMolecule.h"
#include "molecule/MldReader.h"
#include "molecule/MolReader.h"
#include "molecule/PdbReader.h"
#include "molecule/ReadProgress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quill::MoleculeFormat;

// A folder of its own under the system's temporary folder, removed with
// everything in it when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        // A random suffix gives each TempFolder a fresh folder, so separate tests do not overwrite
        // each other's files.
        path_ = fs::temp_directory_path() / ("quill-molecule-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing if removal fails.
        fs::remove_all(path_, ignored);
    }
    // Writes the bytes to a file of that name and returns its path.
    [[nodiscard]] KStr write(const std::string& name, const std::string& bytes) const {
        const fs::path file = path_ / name;
        // Binary mode writes the bytes unchanged, so "\r\n" and NUL bytes reach the readers as
        // given; the temporary stream closes at the end of the statement, before the path is
        // returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return KStr::Utf8(file.string());
    }
    [[nodiscard]] KStr pathOf(const std::string& name) const {
        // Only builds the path without creating a file, which the missing-file tests rely on.
        return KStr::Utf8((path_ / name).string());
    }

private:
    fs::path path_;
};

class RecordingProgress final : public quill::ReadProgress {
public:
    // Keeps every code in order, so tests can compare the whole sequence.
    void sendProgress(int code) override { codes.push_back(code); }
    void processWaitingMessages() override {}
    std::vector<int> codes;
};

// Two atom records, one of them HETATM, and a CONECT linking serial 1 to 2.
const std::string kPdbText =
    "REMARK   1 two atoms and a bond\n"
    "ATOM      1  N   MET A   1      11.104   6.134  -6.504  1.00  0.00           N\n"
    "HETATM    2 CA    CA A   2      -1.000   0.000   2.000  1.00  0.00          CA\n"
    "CONECT    1    2\n"
    "END\n";

TEST(MoleculeFile, TheExtensionInCapitalsSelectsTheFormat) {
    struct Case {
        const char* path;
        MoleculeFormat format;
    };
    const Case cases[] = {
        {"a.pdb", MoleculeFormat::Pdb},
        {"/x/a.PDB", MoleculeFormat::Pdb},
        {"a.Pdb", MoleculeFormat::Pdb},
        {"a.ent", MoleculeFormat::Pdb},
        {"a.hin", MoleculeFormat::Hin},
        {"a.MOL", MoleculeFormat::Mol},
        {"a.b.mld", MoleculeFormat::Mld},
        {"a.xyz", MoleculeFormat::Unsupported},
        {"a", MoleculeFormat::Unsupported},
        {"a.pdb.bak", MoleculeFormat::Unsupported},
        {"dir.pdb/a", MoleculeFormat::Unsupported},
        {"", MoleculeFormat::Unsupported},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quill::moleculeFormatOf(KStr(c.path)), c.format) << c.path;
    EXPECT_EQ(quill::moleculeFormatName(MoleculeFormat::Hin), "hin");
}

TEST(MoleculeFile, ReadsThroughTheSelectedReader) {
    TempFolder folder;
    KMolecule molecule;
    RecordingProgress progress;
    EXPECT_EQ(quill::readMoleculeFile(molecule, folder.write("two.PDB", kPdbText), &progress),
              MoleculeFormat::Pdb);
    ASSERT_EQ(molecule.atomCount(), 2);
    EXPECT_EQ(molecule.bondCount(), 1);
    // Centre x is the mean of 11.104 and -1.000.
    EXPECT_FLOAT_EQ(molecule.centre.x, (11.104f - 1.0f) / 2);
    EXPECT_EQ(progress.codes, (std::vector<int>{201, 202})); // fewer than 20 lines

    // An unsupported extension neither reads nor clears the molecule.
    EXPECT_EQ(quill::readMoleculeFile(molecule, folder.write("two.txt", "2\n"), &progress),
              MoleculeFormat::Unsupported);
    EXPECT_EQ(molecule.atomCount(), 2); // left as it was

    EXPECT_EQ(quill::readMoleculeFile(
                  molecule, folder.write("one.hin", "atom 1 - C ** - 0 1 2 3 0\n"), nullptr),
              MoleculeFormat::Hin);
    EXPECT_EQ(molecule.atomCount(), 1);
}

TEST(MoleculeFile, AFileThatCannotBeOpenedLeavesAnEmptyMolecule) {
    TempFolder folder;
    KMolecule molecule;
    readPdb(molecule, folder.write("two.pdb", kPdbText), nullptr);
    ASSERT_EQ(molecule.atomCount(), 2);
    // Saved to show that a failed open leaves the bounds alone.
    const float previousMinX = molecule.minX;

    RecordingProgress progress;
    readPdb(molecule, folder.pathOf("missing.pdb"), &progress);
    EXPECT_EQ(molecule.atomCount(), 0);
    EXPECT_EQ(molecule.bondCount(), 0);
    // A failed open still sends the start and end codes.
    EXPECT_EQ(progress.codes, (std::vector<int>{201, 202}));
    EXPECT_EQ(molecule.minX, previousMinX); // bounds are only re-seeded by atoms

    for (const char* name : {"missing.hin", "missing.mol", "missing.mld"}) {
        // Each round reloads the two atoms first, so an empty result shows the missing file
        // cleared them.
        readPdb(molecule, folder.write("two.pdb", kPdbText), nullptr);
        quill::readMoleculeFile(molecule, folder.pathOf(name), nullptr);
        EXPECT_EQ(molecule.atomCount(), 0) << name;
    }
    // A folder is no molecule file either.
    readHin(molecule, KStr::Utf8(fs::temp_directory_path().string()));
    EXPECT_EQ(molecule.atomCount(), 0);
}

TEST(MoleculeFile, ProgressComesEveryTwentyLinesBetweenBeginAndEnd) {
    std::string text;
    for (int serial = 1; serial <= 50; ++serial) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "ATOM  %5d  C   GLY A   1    %8.3f   0.000   0.000  1.00  0.00\n", serial,
                      double(serial));
        text += line;
    }
    TempFolder folder;
    KMolecule molecule;
    RecordingProgress progress;
    readPdb(molecule, folder.write("fifty.pdb", text), &progress);
    EXPECT_EQ(molecule.atomCount(), 50);
    // The middle codes 40 and 80 equal 20 and 40 lines as a share, in percent, of the 50
    // equal-width lines.
    EXPECT_EQ(progress.codes, (std::vector<int>{201, 40, 80, 202}));
}

// Bad input of every kind, for every reader: nothing may crash or read out of
// bounds (the sanitizer build checks), and what the readers produce stays
// within what the bytes can hold.
class BadInput : public testing::Test {
protected:
    void readAll(const std::string& bytes, const char* what) {
        for (const char* extension : {".pdb", ".hin", ".mol", ".mld"}) {
            const KStr path = folder_.write(std::string("bad") + extension, bytes);
            KMolecule molecule;
            quill::readMoleculeFile(molecule, path, nullptr);
            // Loose ceilings: at most one atom per input byte plus one, and 64 bonds per byte plus
            // one.
            EXPECT_LE(size_t(molecule.atomCount()), bytes.size() + 1) << what << extension;
            EXPECT_LE(size_t(molecule.bondCount()), 64 * (bytes.size() + 1)) << what << extension;
        }
    }
    TempFolder folder_;
};

TEST_F(BadInput, EmptyFilesGiveEmptyMolecules) {
    for (const char* extension : {".pdb", ".hin", ".mol", ".mld"}) {
        KMolecule molecule;
        quill::readMoleculeFile(molecule, folder_.write(std::string("empty") + extension, ""),
                                nullptr);
        EXPECT_EQ(molecule.atomCount(), 0) << extension;
        EXPECT_EQ(molecule.bondCount(), 0) << extension;
        // An empty read leaves the centre at zero.
        EXPECT_EQ(molecule.centre.x, 0.0f) << extension;
    }
}

TEST_F(BadInput, BinaryGarbageIsReadWithoutHarm) {
    // A fixed seed gives every run the same garbage, so a failure can be reproduced.
    std::mt19937 random(12345);
    for (int round = 0; round < 8; ++round) {
        std::string bytes(20000 + round * 777, '\0');
        for (char& byte : bytes)
            byte = char(random());
        // Salt the garbage with record names and separators, so that the
        // record paths are taken with random fields.
        for (size_t at = 0; at + 8 < bytes.size(); at += 97 + random() % 50) {
            static const char* const kWords[] = {
                "\nATOM  ", "\nHETATM", "\nCONECT", "\natom ", "\nmol ", "\r\n", "\n", " \"", "\t"};
            const std::string word = kWords[random() % 9];
            bytes.replace(at, word.size(), word);
        }
        readAll(bytes, "garbage");
    }
}

TEST_F(BadInput, AVeryLongLineIsOneLine) {
    // Ten million characters with a digit in every seventh place and blanks elsewhere, so number
    // fields keep appearing along the line.
    std::string line(10 * 1000 * 1000, ' ');
    for (size_t at = 0; at < line.size(); at += 7)
        line[at] = char('0' + at % 10);
    readAll("atom" + line + "\n", "long atom line");
    readAll("ATOM  " + line, "long ATOM line");
    readAll("CONECT    1" + line + "\nATOM      1\n", "long CONECT line");
    readAll("title\n2\n" + line + "\n", "long mld line");

    KMolecule molecule;
    readHin(molecule, folder_.write("long.hin", "atom 1 - C ** - 0 1 2 3 0" + line + "\n"));
    // Junk after the last field of a .hin atom line still leaves exactly that one atom.
    EXPECT_EQ(molecule.atomCount(), 1);
}

TEST_F(BadInput, TruncatedFilesKeepWhatTheyHold) {
    const std::string mol = "name\n\n\n  3  2\n"
                            "    0.0000    0.0000    0.0000 C   0\n"
                            "    1.0000    0.0000    0.0000 O   0\n"
                            "    2.0000    0.0000    0.0000 N   0\n"
                            "  1  2  1\n  2  3  2\n";
    // Every prefix of the .mol text, from empty to whole, must read no more than the three atoms
    // and two bonds it holds.
    for (size_t cut = 0; cut <= mol.size(); ++cut) {
        KMolecule molecule;
        readMol(molecule, folder_.write("cut.mol", mol.substr(0, cut)));
        EXPECT_LE(molecule.atomCount(), 3);
        EXPECT_LE(molecule.bondCount(), 2);
    }
    // Cuts the text two characters after "CONECT", so the last line holds no atom number.
    const std::string pdb = kPdbText.substr(0, kPdbText.find("CONECT") + 8);
    KMolecule molecule;
    readPdb(molecule, folder_.write("cut.pdb", pdb), nullptr);
    EXPECT_EQ(molecule.atomCount(), 2);
    EXPECT_EQ(molecule.bondCount(), 0); // "CONECT  " names no atom
}

TEST_F(BadInput, AbsurdCountsAllocateOnlyForWhatIsRead) {
    KMolecule molecule;
    // Every line after the count is an atom line until the count is met.
    readMld(molecule, folder_.write("absurd.mld", "title\n2000000000\n1 2 3 6\n1\n1 1\n"));
    // With 2000000000 promised, "1 2 3 6", "1" and "1 1" are all read as atoms, so no bond count
    // is ever reached.
    EXPECT_EQ(molecule.atomCount(), 3);
    EXPECT_EQ(molecule.bondCount(), 0);
    // Capacity stays small because storage follows the atoms actually read, not the promised
    // count.
    EXPECT_LT(molecule.atoms().Capacity(), 1000);
    readMld(molecule, folder_.write("absurd.mld", "title\n1\n1 2 3 6\n2000000000\n1 1\n"));
    EXPECT_EQ(molecule.atomCount(), 1);
    EXPECT_EQ(molecule.bondCount(), 1);
    EXPECT_LT(molecule.atoms().Capacity(), 1000);
    EXPECT_LT(molecule.bonds().Capacity(), 1000);

    // "999999" on the fourth line asks for 999 atoms; the one atom line yields one atom.
    readMol(molecule, folder_.write("absurd.mol", "a\nb\nc\n999999\n  0.0 0.0 0.0 C\n"));
    EXPECT_EQ(molecule.atomCount(), 1);
    EXPECT_LT(molecule.atoms().Capacity(), 1000);

    readMld(molecule, folder_.write("negative.mld", "title\n-5\n1 2 3 6\n"));
    // A negative count reads no atoms, even though an atom line follows.
    EXPECT_EQ(molecule.atomCount(), 0);

    readHin(molecule, folder_.write("absurd.hin", "atom 1 - C ** - 0 0 0 0 2000000000 1 s\n"));
    EXPECT_EQ(molecule.atomCount(), 1);
    // A neighbour count of 2000000000 adds only a bounded number of bonds.
    EXPECT_LT(molecule.bondCount(), 100);
}

} // namespace
