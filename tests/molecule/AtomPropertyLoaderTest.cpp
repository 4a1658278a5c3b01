/*
 * Tests how atom properties are parsed from text and filled into the shared element table, first
 * through a key lookup backed by a map and then from settings files on disk. parseAtomProperty is
 * checked on its own. fillElementTable is checked for built-in values, fallback to the default and
 * link point slots, reuse of the colour read last, and the added ball, stick and covalent radii.
 * The table is global, so each fixture empties it in TearDown and no test sees another's entries.
 */
#include "molecule/AtomPropertyLoader.h"

#include "base/KFormatItem.h"
#include "base/KStr.h"
#include "molecule/ElementTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

KAtomProperty parse(const char* radius, const char* colour) {
    return parseAtomProperty(KStr(radius), KStr(colour));
}

// Colour parts fill the bytes from the low end, so "255,0,0" packs to 0x0000FF. Each part keeps
// only its low byte: 300 becomes 300 & 0xFF = 44, and -1 becomes 0xFF. The radius takes the
// leading number and ignores what follows; it is 0 when there is none.
TEST(ParseAtomProperty, ReadsTheRadiusAndTheLowBytesOfEachColourPart) {
    struct Case {
        const char* radius;
        const char* colour;
        float expectedRadius;
        uint32_t expectedColour;
    };
    const Case cases[] = {
        {"170", "144,144,144", 170.0f, 0x909090},
        {"1.70", "255,0,0", 1.7f, 0x0000FF},
        {"  -2.5e1x", "0,255,0", -25.0f, 0x00FF00},
        {"abc", "0,0,255", 0.0f, 0xFF0000},
        {"", "", 0.0f, 0},
        {"1", "300,-1,16", 1.0f, 44u | 0xFFu << 8 | 16u << 16},
        {"1", " \"255\" , 255 ,255", 1.0f, 0xFFFFFF},
        {"1", "'1,2',3", 1.0f, 1u | 3u << 8}, // a comma inside quotes does not split
        {"1", "\"7\"junk,8,9", 1.0f, 7u | 8u << 8 | 9u << 16},
        {"1", "\"12", 1.0f, 12u}, // quote never closed
        {"1", "10", 1.0f, 10u},   // missing parts are empty
        {"1", "1,2,3,4", 1.0f, 1u | 2u << 8 | 3u << 16},
        {"1", "+5, x, 6y", 1.0f, 5u | 6u << 16},
        {"1", ",,9", 1.0f, 9u << 16},
    };
    // Every parsed property carries tag 0, unlike the 0x2D2D that the built-in entries carry.
    for (const Case& c : cases) {
        const KAtomProperty property = parse(c.radius, c.colour);
        EXPECT_EQ(property.tag, 0);
        EXPECT_FLOAT_EQ(property.radius, c.expectedRadius) << c.radius;
        EXPECT_EQ(property.colour, c.expectedColour) << c.colour;
    }
}

// Settings by exact key, as a settings file would give them.
class ElementTableFill : public testing::Test {
protected:
    void TearDown() override { elementTable().RemoveAll(); }

    // The map serves as fillElementTable's key lookup. A key missing from the map answers false,
    // so the loader falls back just as it does for a key absent from a settings file.
    void fill(std::map<std::string, std::string> settings) {
        quill::fillElementTable([&settings](const KStr& key, KStr& value) {
            const auto found = settings.find(std::string(key.Bytes()));
            if (found == settings.end())
                return false;
            value = found->second.c_str();
            return true;
        });
    }

    static KAtomProperty slot(int index) { return lookupAtomProperty(index); }
};

// With no settings, slots 1 to 111 and the default (200) and link point (201) slots get tag
// 0x2D2D, black and radius 200. The slots in between stay null in a table of capacity 210.
TEST_F(ElementTableFill, NoSettingsGiveTheBuiltInDefaultEverywhere) {
    fill({});
    EXPECT_EQ(elementTable().Capacity(), 210);
    for (int index : {1, 6, 111, 200, 201}) {
        EXPECT_EQ(slot(index).tag, 0x2D2D) << index;
        EXPECT_EQ(slot(index).colour, 0u) << index;
        EXPECT_EQ(slot(index).radius, 200.0f) << index;
    }
    for (int index : {112, 199, 202, 210})
        EXPECT_EQ(elementTable().Get(index), nullptr) << index;
}

// Default_ keys fill slot 200 and LinkPoint_ keys fill slot 201. Elements without keys of their
// own, such as 5 and 7, copy the default slot's radius 150 and its colour 255,0,255, packed as
// 0xFF00FF.
TEST_F(ElementTableFill, TheExampleFileGivesDefaultLinkPointAndCarbon) {
    fill({{"Default_R", "150"},
          {"Default_C", "255,0,255"},
          {"LinkPoint_R", "50"},
          {"LinkPoint_C", "0,255,0"},
          {"Atom_6_R", "170"},
          {"Atom_6_C", "144,144,144"}});
    EXPECT_EQ(slot(6).radius, 170.0f);
    EXPECT_EQ(slot(6).colour, 0x909090u);
    EXPECT_EQ(slot(6).tag, 0);
    EXPECT_EQ(slot(201).radius, 50.0f);
    EXPECT_EQ(slot(201).colour, 0x00FF00u);
    for (int index : {1, 5, 7, 111, 200}) {
        EXPECT_EQ(slot(index).radius, 150.0f) << index;
        EXPECT_EQ(slot(index).colour, 0xFF00FFu) << index;
    }
}

// A colour key is read only once its radius key is found. With no Default_R or Atom_8_R, both
// colours are ignored, and the built-in black and radius 200 remain.
TEST_F(ElementTableFill, AColourWithoutItsRadiusIsNotConsulted) {
    fill({{"Default_C", "255,255,255"}, {"Atom_8_C", "255,0,0"}});
    EXPECT_EQ(slot(200).colour, 0u);
    EXPECT_EQ(slot(200).radius, 200.0f);
    EXPECT_EQ(slot(8).colour, 0u);
}

// A radius with no colour key takes the colour text read last: Atom_2 reuses Atom_1's 1,2,3,
// packed as 0x030201, and Atom_9 reuses Atom_8's colour. Element 3 has no keys and copies the
// default slot, whose colour came from empty text.
TEST_F(ElementTableFill, AMissingColourReusesTheColourReadLast) {
    fill({{"Default_R", "1.5"},
          {"Atom_1_R", "1.1"},
          {"Atom_1_C", "1,2,3"},
          {"Atom_2_R", "1.4"},
          {"Atom_8_R", "1.52"},
          {"Atom_8_C", "300,-1,16"},
          {"Atom_9_R", "1.47"}});
    EXPECT_EQ(slot(200).colour, 0u); // nothing read yet: empty text, black
    EXPECT_EQ(slot(2).colour, 0x030201u);
    EXPECT_FLOAT_EQ(slot(2).radius, 1.4f);
    EXPECT_EQ(slot(8).colour, 44u | 0xFFu << 8 | 16u << 16);
    EXPECT_EQ(slot(9).colour, slot(8).colour);
    EXPECT_EQ(slot(3).colour, 0u);
    EXPECT_FLOAT_EQ(slot(3).radius, 1.5f);
}

// Ball and covalent radii come from Atom_N_B and Atom_N_V, or else from Default_B and Default_V,
// even where the element has no radius key (element 6 keeps radius 200). A value that reads as
// zero, negative, non-numeric or infinite (1e999) gives 0 rather than the default.
TEST_F(ElementTableFill, AddedRadiiFallBackToTheDefaultsAndMustBeAboveZero) {
    fill({{"Stick_R", "0.15"},
          {"Default_B", "0.4"},
          {"Default_V", "1.5"},
          {"LinkPoint_R", "0.5"},
          {"Atom_1_R", "1.1"},
          {"Atom_1_C", "1,2,3"},
          {"Atom_1_B", "9,9,9"}, // a number, then text: 9
          {"Atom_2_R", "1.4"},   // no colour: 1,2,3 as read last
          {"Atom_6_B", "0.42"},  // no radius of its own: the default's
          {"Atom_6_V", "0.76"},
          {"Atom_7_V", "abc"},
          {"Atom_8_B", "-1"},
          {"Atom_9_B", "0"},
          {"Atom_10_V", "1e999"}});
    EXPECT_FLOAT_EQ(stickRadius(), 0.15f);
    const struct {
        int slot;
        float ball, covalent;
    } expected[] = {
        {200, 0.4f, 1.5f}, {201, 0.4f, 1.5f}, {1, 9.0f, 1.5f}, {2, 0.4f, 1.5f},
        {6, 0.42f, 0.76f}, {7, 0.4f, 0.0f},   {8, 0.0f, 1.5f}, {9, 0.0f, 1.5f},
        {10, 0.4f, 0.0f},  {111, 0.4f, 1.5f},
    };
    for (const auto& e : expected) {
        EXPECT_FLOAT_EQ(slot(e.slot).ballRadius, e.ball) << e.slot;
        EXPECT_FLOAT_EQ(slot(e.slot).covalentRadius, e.covalent) << e.slot;
    }
    EXPECT_EQ(slot(2).colour, 0x030201u);
    EXPECT_FLOAT_EQ(slot(6).radius, 200.0f);
    EXPECT_FLOAT_EQ(slot(201).radius, 0.5f);
}

// A fill with no Stick_R, _B or _V keys sets the stick radius back to 0, overwriting the 3.0, and
// leaves every ball and covalent radius at 0.
TEST_F(ElementTableFill, WithoutAddedRadiiNoneIsGiven) {
    fill({{"Default_R", "1.5"}, {"Atom_6_R", "1.7"}, {"Atom_6_C", "1,1,1"}});
    setStickRadius(3.0f); // left by an earlier fill
    fill({{"Default_R", "1.5"}, {"Atom_6_R", "1.7"}, {"Atom_6_C", "1,1,1"}});
    EXPECT_EQ(stickRadius(), 0.0f);
    for (int index : {1, 6, 111, 200, 201}) {
        EXPECT_EQ(slot(index).ballRadius, 0.0f) << index;
        EXPECT_EQ(slot(index).covalentRadius, 0.0f) << index;
    }
}

// The second fill replaces the whole table, so element 6 loses the radius given by the first fill.
TEST_F(ElementTableFill, FillingAgainStartsFromScratch) {
    fill({{"Atom_6_R", "1.7"}, {"Atom_6_C", "1,1,1"}});
    fill({});
    EXPECT_EQ(slot(6).radius, 200.0f);
}

} // namespace

namespace {

namespace fs = std::filesystem;

// Settings files written for one test and removed after it; the element
// table is emptied again too.
class AtomsIniFile : public testing::Test {
protected:
    // The error_code overload keeps remove from throwing when a file is already gone, so the
    // remaining files are still removed.
    void TearDown() override {
        elementTable().RemoveAll();
        std::error_code ignored;
        for (const fs::path& file : written_)
            fs::remove(file, ignored);
    }

    KStr write(const fs::path& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
        written_.push_back(file);
        return KStr::Utf8(file.string());
    }

    // A random number in the name keeps separate runs from sharing a file. Nothing is created
    // here; write creates the file.
    static fs::path scratchFile(const char* name) {
        return fs::temp_directory_path() /
               ("quill-" + std::to_string(std::random_device()()) + "-" + name);
    }

    static KAtomProperty slot(int index) { return lookupAtomProperty(index); }

private:
    std::vector<fs::path> written_;
};

// Keys and the section name match without regard to case, and blanks around the section brackets
// are allowed. Atom_7_R sits under [Other] and is not read, so element 7 takes the default. Blanks
// and quotes around each colour part are stripped before its number is read.
TEST_F(AtomsIniFile, KeysMatchWithoutRegardToCaseAndValuesLoseBlanksAndQuotes) {
    const KStr path = write(scratchFile("atoms.ini"), "; colours\r\n"
                                                      "[Other]\r\n"
                                                      "Atom_7_R=9\r\n"
                                                      " [atoms] \r\n"
                                                      "default_r = 150\r\n"
                                                      "DEFAULT_C=255,0,255\r\n"
                                                      "ATOM_6_R=170\r\n"
                                                      "atom_6_c = 144, 144 ,144 \r\n"
                                                      "Atom_1_R=1.1\r\n"
                                                      "Atom_1_C= \"255\" , 255 ,255\r\n"
                                                      "Atom_8_R=1.52\r\n"
                                                      "Atom_8_C=300,-1,16\r\n"
                                                      "Atom_9_R=1.47\r\n");
    EXPECT_TRUE(loadAtomProperties(path));
    EXPECT_EQ(slot(6).radius, 170.0f);
    EXPECT_EQ(slot(6).colour, 0x909090u);
    EXPECT_EQ(slot(1).colour, 0xFFFFFFu);
    EXPECT_EQ(slot(8).colour, 44u | 0xFFu << 8 | 16u << 16);
    EXPECT_EQ(slot(9).colour, slot(8).colour); // no Atom_9_C: the last colour read
    EXPECT_EQ(slot(7).radius, 150.0f);         // its key is in another section
    EXPECT_EQ(slot(7).colour, 0xFF00FFu);
    EXPECT_EQ(slot(201).radius, 150.0f);
}

// A file that does not exist is not a failure: loadAtomProperties returns true and the built-in
// values stay.
TEST_F(AtomsIniFile, AMissingFileGivesTheBuiltInDefault) {
    EXPECT_TRUE(loadAtomProperties(KStr::Utf8(scratchFile("missing.ini").string())));
    for (int index : {1, 6, 111, 200, 201}) {
        EXPECT_EQ(slot(index).colour, 0u) << index;
        EXPECT_EQ(slot(index).radius, 200.0f) << index;
        EXPECT_EQ(slot(index).tag, 0x2D2D) << index;
    }
}

// The test takes tag 0 on a slot as the sign that the file named that element.
TEST_F(AtomsIniFile, TheShippedFileNamesEveryElement) {
    EXPECT_TRUE(loadAtomProperties(KStr::Utf8(QUILL_SHIPPED_ATOMS_INI)));
    for (int index = 1; index <= 111; ++index)
        EXPECT_EQ(slot(index).tag, 0) << "element " << index << " is not in the file";
    EXPECT_FLOAT_EQ(slot(1).radius, 1.1f);
    EXPECT_EQ(slot(1).colour, 0xBFBFBFu);
    EXPECT_FLOAT_EQ(slot(6).radius, 1.7f);
    EXPECT_EQ(slot(6).colour, 0x909090u); // carbon lightened for a black background
    EXPECT_EQ(slot(8).colour, 0x0D0DFFu); // red oxygen
    EXPECT_FLOAT_EQ(slot(111).radius, 2.0f);
    EXPECT_EQ(slot(200).tag, 0);
    EXPECT_FLOAT_EQ(slot(200).radius, 1.5f);
    EXPECT_FLOAT_EQ(slot(201).radius, 0.5f);
    // Balls of a quarter of the radius, thin sticks, covalent radii for
    // every element.
    EXPECT_FLOAT_EQ(slot(6).ballRadius, 0.425f);
    EXPECT_FLOAT_EQ(slot(1).ballRadius, 0.275f);
    EXPECT_FLOAT_EQ(stickRadius(), 0.15f);
    EXPECT_FLOAT_EQ(slot(1).covalentRadius, 0.31f);
    EXPECT_FLOAT_EQ(slot(6).covalentRadius, 0.76f);
    for (int index = 1; index <= 111; ++index)
        EXPECT_GT(slot(index).covalentRadius, 0.0f) << "element " << index;
}

// An empty path makes the loader look for atoms.ini in the program's own folder, built from the
// drive and folder parts of the module path. The file here also uses an upper-case section name.
TEST_F(AtomsIniFile, AnEmptyPathMeansTheFileBesideTheProgram) {
    const KStr programFolder = KFormatItem::ModulePathPart(KPathPart::Drive | KPathPart::Folder);
    write(fs::path(programFolder.ToUtf8()) / "atoms.ini",
          "[ATOMS]\nAtom_6_R=3.25\nAtom_6_C=1,2,3\n");
    EXPECT_TRUE(loadAtomProperties(KStr()));
    EXPECT_EQ(slot(6).radius, 3.25f);
    EXPECT_EQ(slot(6).colour, 0x030201u);
}

} // namespace
