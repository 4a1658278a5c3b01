/*
 * Implements the --info mode, which prints a JSON summary of a molecule file. It parses the FILE
 * and --bonds arguments, rejects unsupported extensions, reads the molecule and can add bonds
 * found by distance. It then writes counts, bounds, element and bond-type histograms and the first
 * and last atoms and bonds. The file is probed only after the JSON is written: the reader is
 * silent about files it cannot open, so an unreadable file still prints the summary of an empty
 * molecule and then exits with 1. Exit code 2 marks bad arguments or an unsupported type.
 */
#include "app/InfoCommand.h"

#include "app/RenderOptions.h"
#include "base/KFileClass.h"
#include "base/KStr.h"
#include "molecule/AtomPropertyLoader.h"
#include "molecule/DistanceBonds.h"
#include "molecule/KMolecule.h"
#include "molecule/MoleculeFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace quill {
namespace {

constexpr size_t kListedItems = 5;

constexpr std::string_view kUnsupportedMessage = "The format of the file is not supported.";

// to_chars gives the shortest text that reads back as the same float, well within 32 characters.
// NaN and infinities become null.
void appendNumber(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null"; // JSON has no infinities
        return;
    }
    std::array<char, 32> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

void appendCoordinates(std::string& out, float x, float y, float z) {
    appendNumber(out, x);
    out += ", ";
    appendNumber(out, y);
    out += ", ";
    appendNumber(out, z);
}

// [x, y, z], or null for a molecule without atoms.
void appendPoint(std::string& out, bool hasAtoms, float x, float y, float z) {
    // Without atoms, the centre and bounds carry no meaning, so they print as null. extentX is
    // still printed as a number.
    if (!hasAtoms) {
        out += "null";
        return;
    }
    out += '[';
    appendCoordinates(out, x, y, z);
    out += ']';
}

void appendAtom(std::string& out, const KAtomInfo& atom) {
    out += '[';
    appendCoordinates(out, atom.x, atom.y, atom.z);
    // Each atom is printed as [x, y, z, element, serial].
    out += ", " + std::to_string(atom.element) + ", " + std::to_string(atom.serial) + ']';
}

void appendBond(std::string& out, const KBondInfo& bond) {
    out += '[' + std::to_string(bond.atom1) + ", " + std::to_string(bond.atom2) + ", " +
           std::to_string(bond.bondType) + ']';
}

// std::map orders the keys ascending. Keys are quoted because JSON object keys must be strings,
// for example {"6": 12, "8": 3}.
void appendHistogram(std::string& out, const std::map<int32_t, int64_t>& counts) {
    out += '{';
    const char* separator = "";
    for (const auto& [code, count] : counts) {
        out += separator;
        out += '"' + std::to_string(code) + "\": " + std::to_string(count);
        separator = ", ";
    }
    out += '}';
}

// The first few items of a list, then its last one (null when empty).
template <class T, class Append>
void appendFirstAndLast(std::string& out, std::span<const T> items, const char* firstKey,
                        const char* lastKey, Append append) {
    out += "  \"" + std::string(firstKey) + "\": [";
    // At most kListedItems (5) items are listed. The last item is printed separately even when it
    // is among them: with 3 atoms, last_atom repeats the third.
    for (size_t i = 0; i < std::min(kListedItems, items.size()); ++i) {
        if (i > 0)
            out += ", ";
        append(out, items[i]);
    }
    out += "],\n  \"" + std::string(lastKey) + "\": ";
    if (items.empty())
        out += "null";
    else
        append(out, items.back());
}

// Why the file cannot be read, or "" when it can.
std::string readProblem(const KStr& path) {
    KFileClass probe;
    if (probe.Open(path, "r", "r"))
        return {};
    // The reason is the C library text for the error code of the failed open.
    return std::strerror(int(probe.LastError()));
}

} // namespace

std::string moleculeInfoJson(const KMolecule& molecule, std::string_view format,
                             std::optional<size_t> bondsByDistance) {
    const std::span<const KAtomInfo> atoms = molecule.atoms().Items();
    const std::span<const KBondInfo> bonds = molecule.bonds().Items();
    const bool hasAtoms = !atoms.empty();
    std::string out = "{\n";
    out += "  \"format\": \"" + std::string(format) + "\",\n";
    out += "  \"atoms\": " + std::to_string(atoms.size()) + ",\n";
    out += "  \"bonds\": " + std::to_string(bonds.size()) + ",\n";
    // This key appears only when distance bonds were added; "bonds" then already includes them.
    if (bondsByDistance)
        out += "  \"bonds_by_distance\": " + std::to_string(*bondsByDistance) + ",\n";
    out += "  \"centre\": ";
    appendPoint(out, hasAtoms, molecule.centre.x, molecule.centre.y, molecule.centre.z);
    out += ",\n  \"min\": ";
    appendPoint(out, hasAtoms, molecule.minX, molecule.minY, molecule.minZ);
    out += ",\n  \"max\": ";
    appendPoint(out, hasAtoms, molecule.maxX, molecule.maxY, molecule.maxZ);
    out += ",\n  \"extentX\": ";
    appendNumber(out, molecule.extentX());

    std::map<int32_t, int64_t> elements;
    for (const KAtomInfo& atom : atoms)
        ++elements[atom.element];
    std::map<int32_t, int64_t> bondTypes;
    for (const KBondInfo& bond : bonds)
        ++bondTypes[bond.bondType];
    out += ",\n  \"element_histogram\": ";
    appendHistogram(out, elements);
    out += ",\n  \"bond_type_histogram\": ";
    appendHistogram(out, bondTypes);
    out += ",\n";
    appendFirstAndLast(out, atoms, "first_atoms", "last_atom", appendAtom);
    out += ",\n";
    appendFirstAndLast(out, bonds, "first_bonds", "last_bond", appendBond);
    out += "\n}\n";
    return out;
}

namespace {

struct InfoOptions {
    std::string_view file;
    BondSource bonds = BondSource::File;
};

// FILE and "--bonds SOURCE" in either order; a one-line reason when they are
// not exactly that.
std::optional<InfoOptions> parseInfoOptions(std::span<const std::string_view> arguments,
                                            std::string& error) {
    InfoOptions options;
    bool named = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // --bonds takes the next argument as its source name. A missing or unknown name is an
        // error, and a repeated --bonds keeps the last one.
        if (argument == "--bonds") {
            const std::optional<BondSource> bonds =
                i + 1 < arguments.size() ? bondSourceOfName(arguments[++i]) : std::nullopt;
            if (!bonds) {
                error = "--bonds needs file or distance";
                return std::nullopt;
            }
            options.bonds = *bonds;
        } else if (argument.starts_with("-") || named) {
            error = "--info needs exactly one FILE (see --help)";
            return std::nullopt;
        } else {
            options.file = argument;
            named = true;
        }
    }
    if (!named) {
        error = "--info needs exactly one FILE (see --help)";
        return std::nullopt;
    }
    return options;
}

// Adds the bonds found by distance (the element table read first for their
// covalent radii); returns how many.
size_t addBondsByDistance(KMolecule& molecule) {
    loadAtomProperties(KStr());
    const std::vector<KBondInfo> found = findBondsByDistance(molecule);
    // Every found bond is added, and the count returned is how many were found.
    for (const KBondInfo& bond : found)
        molecule.addBond(bond);
    return found.size();
}

} // namespace

int runInfoCommand(std::span<const std::string_view> arguments) {
    std::string error;
    const std::optional<InfoOptions> options = parseInfoOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "quilloscope: %s\n", error.c_str());
        return 2;
    }
    const KStr path = KStr::Utf8(options->file);
    // The type is judged from the path alone, before any read; the fixed message goes to stderr.
    if (moleculeFormatOf(path) == MoleculeFormat::Unsupported) {
        std::fprintf(stderr, "%.*s\n", int(kUnsupportedMessage.size()), kUnsupportedMessage.data());
        return 2;
    }
    KMolecule molecule;
    // The format name printed is the one the read reports.
    const MoleculeFormat format = readMoleculeFile(molecule, path, nullptr);
    std::optional<size_t> byDistance;
    if (options->bonds == BondSource::FileAndDistance)
        byDistance = addBondsByDistance(molecule);
    const std::string json = moleculeInfoJson(molecule, moleculeFormatName(format), byDistance);
    std::fwrite(json.data(), 1, json.size(), stdout);
    // Output so far has gone to stdout, so the JSON is always complete before any error text
    // appears on stderr.
    const std::string problem = readProblem(path);
    if (problem.empty())
        return 0;
    std::fprintf(stderr, "quilloscope: cannot read %.*s: %s\n", int(options->file.size()),
                 options->file.data(), problem.c_str());
    return 1;
}

} // namespace quill
