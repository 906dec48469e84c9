// Screen cell values: attribute * 256 + character.
#pragma once

#include <cstdint>

constexpr uint16_t cell_make(uint8_t ch, uint8_t attr) { return static_cast<uint16_t>(attr << 8 | ch); }

// A blank (character 32) in attr, what clearing leaves behind.
constexpr uint16_t cell_blank(uint8_t attr) { return cell_make(' ', attr); }
