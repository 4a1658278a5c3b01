#pragma once

#include <cstdint>

// The character set that text typed on a keyboard of a Windows language id
// goes to; 0xFA (Unicode) for a language the table does not list. Armenian
// keyboards (1067) type into the Armenian set 0x2A, where the classification
// puts Armenian letters too.
uint8_t LanguageSet(int languageId);
