#pragma once
// Bytes copied out of a file into a text are Windows-1252; the program's texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>

// The character a byte stands for in Windows-1252; the five unassigned bytes give the C1
// control of the same value.
char32_t Windows1252CodePoint(uint8_t byte);

// Each byte as its Windows-1252 character in UTF-8; the five unassigned bytes map to the
// C1 controls of the same value, so the result is always valid UTF-8.
std::string Windows1252ToUtf8(const uint8_t* bytes, size_t length);
