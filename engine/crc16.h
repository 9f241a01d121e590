#pragma once
// The two CRC-16s of an MP3 file. CRC-16/ARC (0x8005 reflected, start 0) guards the LAME
// tag and the audio it describes; it runs over whole files, so it reads sixteen bytes per
// step. The frame CRC (0x8005 as written, start 0xFFFF) guards a protected frame's header
// and side information: a few dozen bytes at a time.

#include <cstddef>
#include <cstdint>
#include <span>

// CRC-16/ARC of `bytes`, carrying on from `crc` (0 to start; pass the last result to go on
// with the next piece: the CRC of a whole is that of its pieces in a row).
uint16_t Crc16Arc(std::span<const uint8_t> bytes, uint16_t crc = 0);

// The same one byte at a time: the plain rule the fast one must agree with.
uint16_t Crc16ArcBytewise(std::span<const uint8_t> bytes, uint16_t crc = 0);

// The MPEG frame CRC of `bytes`, carrying on from `crc` (0xFFFF to start).
uint16_t Crc16Mpeg(std::span<const uint8_t> bytes, uint16_t crc = 0xFFFF);

// The CRC a protected Layer III frame stores at bytes 4-5: over header bytes 2-3 and the
// `sideInfoBytes` bytes of side information after the stored CRC. The frame must hold
// 6 + sideInfoBytes bytes.
uint16_t Layer3FrameCrc(const uint8_t* frame, size_t sideInfoBytes);
