/*
 * Picks a molecule reader by file-name extension: moleculeFormatOf maps the extension to a
 * MoleculeFormat, and readMoleculeFile passes the path to the matching reader, giving the progress
 * receiver to the PDB reader alone.
 */
#include "molecule/MoleculeFile.h"

#include "base/KFormatItem.h"
#include "base/KStr.h"
#include "base/KStrFunctions.h"
#include "molecule/HinReader.h"
#include "molecule/MldReader.h"
#include "molecule/MolReader.h"
#include "molecule/PdbReader.h"

namespace quill {

MoleculeFormat moleculeFormatOf(const KStr& path) {
    KStr extension = KFormatItem::PathPart(path, KPathPart::Extension);
    // Capitalised before comparing, so "model.Pdb" and "model.pdb" both give ".PDB".
    Upper(extension);
    if (extension == ".PDB" || extension == ".ENT")
        return MoleculeFormat::Pdb;
    if (extension == ".HIN")
        return MoleculeFormat::Hin;
    if (extension == ".MOL")
        return MoleculeFormat::Mol;
    if (extension == ".MLD")
        return MoleculeFormat::Mld;
    return MoleculeFormat::Unsupported;
}

std::string_view moleculeFormatName(MoleculeFormat format) {
    switch (format) {
    case MoleculeFormat::Pdb:
        return "pdb";
    case MoleculeFormat::Hin:
        return "hin";
    case MoleculeFormat::Mol:
        return "mol";
    case MoleculeFormat::Mld:
        return "mld";
    case MoleculeFormat::Unsupported:
        break;
    }
    // Unsupported breaks out of the switch to reach this empty name.
    return "";
}

MoleculeFormat readMoleculeFile(KMolecule& molecule, const KStr& path, ReadProgress* progress) {
    const MoleculeFormat format = moleculeFormatOf(path);
    switch (format) {
    case MoleculeFormat::Pdb:
        readPdb(molecule, path, progress);
        break;
    case MoleculeFormat::Hin:
        readHin(molecule, path);
        break;
    case MoleculeFormat::Mol:
        readMol(molecule, path);
        break;
    case MoleculeFormat::Mld:
        readMld(molecule, path);
        break;
    case MoleculeFormat::Unsupported:
        break;
    }
    // The readers' results are not looked at: the format comes back even when the file could not
    // be opened.
    return format;
}

} // namespace quill
