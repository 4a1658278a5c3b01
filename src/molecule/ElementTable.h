#pragma once

#include "base/KArray.h"
#include "molecule/KAtomProperty.h"

#include <cstdint>

// The process-wide element table: one KAtomProperty per element, by atomic
// number, plus a default and a link-point record. The settings loader sizes it
// to kElementTableSize empty slots and fills it once; the scene builder reads
// it through lookupAtomProperty.
//
//   slots 1-111  the elements by atomic number
//   slot 200     the default, for element codes that name no element
//   slot 201     the link point (element code LP)
namespace quill::elements {
inline constexpr int kElementTableSize = 210;
inline constexpr int kLastElement = 111;
inline constexpr int kDefaultSlot = 200;
inline constexpr int kLinkPointSlot = 201;
// The record every used slot holds when the settings file says nothing.
inline constexpr KAtomProperty kBuiltInDefault{KAtomProperty::kBuiltInTag, 0, 200.0f};
} // namespace quill::elements

// The table itself, created on first use and destroyed at process exit.
KArray<KAtomProperty>& elementTable();

// The table slot for an element code: 1-111 when the code is the upper-case
// symbol of that element, 201 for LP, 200 for anything else (including 0 and
// symbols written in lower case).
int atomicNumberOf(int32_t elementCode);

// The record in slot index, or the all-zero record (black, radius 0) when the
// slot is empty or outside the table.
KAtomProperty lookupAtomProperty(int index);

// The radius of single-bond cylinders, filled with the table ("Stick_R");
// 0 when the settings give none, and cylinders then take their radius from
// the bond type and the display scale alone.
float stickRadius();
void setStickRadius(float radius);
