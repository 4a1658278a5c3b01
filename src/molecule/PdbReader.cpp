#include "molecule/PdbReader.h"

#include "molecule/FileLineSource.h"
#include "molecule/KMolecule.h"
#include "molecule/LineSource.h"
#include "molecule/NumberText.h"
#include "molecule/PdbRecord.h"
#include "molecule/ReadProgress.h"

#include <cstdint>

namespace quill {
namespace {

// Progress is reported, and waiting messages handled, after every this many
// lines of the reading pass.
constexpr int64_t kProgressInterval = 20;

struct RecordCounts {
    int64_t records = 0; // ATOM, HETATM and CONECT lines
    int64_t atoms = 0;   // ATOM and HETATM lines
};

RecordCounts countRecords(LineSource& lines) {
    RecordCounts counts;
    std::string_view line;
    while (lines.nextLine(line)) {
        const pdb::Record record = pdb::recordOf(line);
        if (record != pdb::Record::Atom && record != pdb::Record::Conect)
            continue;
        ++counts.records;
        if (record == pdb::Record::Atom)
            ++counts.atoms;
    }
    return counts;
}

// The percentage compares all lines read so far with the records of interest
// only, so it passes 100 in files with other records; receivers ignore that.
// Its low 16 bits are the code, as a notification code can carry no more.
int progressCode(int64_t lineCounter, int64_t recordCount) {
    if (recordCount == 0)
        return 0;
    const double percent = double(lineCounter) * 100.0 / double(recordCount);
    return truncateToInt(percent) & 0xFFFF;
}

void addConectBonds(KMolecule& molecule, std::string_view line) {
    const int32_t serial = pdb::conectSerial(line);
    if (serial < 1)
        return;
    const int atom = molecule.findAtomBySerial(serial);
    if (atom == 0)
        return; // no partner can make a bond without it
    for (int field = 1; field <= pdb::kConectPartnerFields; ++field) {
        const int32_t partnerSerial = pdb::conectPartner(line, field);
        if (partnerSerial <= 0)
            continue;
        const int partner = molecule.findAtomBySerial(partnerSerial);
        if (partner > 0)
            molecule.addBond(KBondInfo{atom, partner, pdb::conectBondType(field)});
    }
}

} // namespace

void readPdbLines(KMolecule& molecule, LineSource& lines, ReadProgress* progress) {
    molecule.beginRead();
    const RecordCounts counts = countRecords(lines);
    lines.rewind();
    // The first pass knows how many atoms there are: one block for all of
    // them. Should that fail, the array grows as atoms come.
    if (counts.atoms <= INT32_MAX)
        (void)molecule.initAtoms(int(counts.atoms));

    int64_t lineCounter = 0;
    // Every model of an ensemble is read, each an overlaid copy of the
    // structure: the atoms remember which.
    AtomVariant variant;
    std::string_view line;
    while (lines.nextLine(line)) {
        switch (pdb::recordOf(line)) {
        case pdb::Record::Atom:
            variant.alternateLocation = pdb::alternateLocationOf(line);
            molecule.addAtom(pdb::atomOf(line), variant);
            break;
        case pdb::Record::Conect:
            addConectBonds(molecule, line);
            break;
        case pdb::Record::Model:
            ++variant.model;
            break;
        case pdb::Record::Other:
            break;
        }
        ++lineCounter;
        if (progress && lineCounter % kProgressInterval == 0) {
            progress->sendProgress(progressCode(lineCounter, counts.records));
            progress->processWaitingMessages();
        }
    }
    molecule.endRead();
}

} // namespace quill

bool readPdb(KMolecule& molecule, const KStr& path, quill::ReadProgress* progress) {
    molecule.clear();
    if (progress)
        progress->sendProgress(quill::ReadProgress::kBegin);
    {
        quill::FileLineSource file;
        if (file.open(path))
            quill::readPdbLines(molecule, file, progress);
    } // closed before the end is reported
    if (progress)
        progress->sendProgress(quill::ReadProgress::kEnd);
    return false;
}
