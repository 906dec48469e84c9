// Scans of the renderer's cell arrays a word at a time: marks (0 or 1 a
// cell, as `ours` and `known` are) and page-0 cells (two bytes each). A
// frame crosses most cells in long stretches that are all alike; these
// step over eight cells or marks in one compare and find the one that
// differs with a count of trailing zeros.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace cell_scan {

inline uint64_t load(const uint8_t* at) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

// The place, in memory order, of the first nonzero byte of a nonzero word
// read with load().
inline int first_nonzero_byte(uint64_t word) {
    uint64_t low = word;
    if constexpr (std::endian::native == std::endian::big) low = __builtin_bswap64(word);
    return __builtin_ctzll(low) / 8;
}

// The word with the byte first_nonzero_byte() names cleared: a loop over
// the set marks of a word steps with it.
inline uint64_t without_first_nonzero_byte(uint64_t word) {
    int shift = 8 * first_nonzero_byte(word);
    if constexpr (std::endian::native == std::endian::big) shift = 56 - shift;
    return word & ~(uint64_t{0xFF} << shift);
}

// A mask of the first `count` bytes, in memory order, of a word read with
// load(): all of them for a count of 8 or more.
inline uint64_t first_bytes_mask(int count) {
    if (count >= 8) return ~uint64_t{0};
    if (count <= 0) return 0;
    if constexpr (std::endian::native == std::endian::big) return ~uint64_t{0} << (8 * (8 - count));
    return (uint64_t{1} << (8 * count)) - 1;
}

// Are the eight marks from `marks` on all clear?
inline bool eight_clear(const uint8_t* marks) { return load(marks) == 0; }

// The first index in [from, to) whose byte, XORed with each byte of
// `flip`, is nonzero; or `to`. Reads no byte outside [from, to) but for
// the eight before `to`, which must exist when the last step is short.
inline int first_differing(const uint8_t* marks, int from, int to, uint64_t flip) {
    while (from + 8 <= to) {
        uint64_t word = load(marks + from) ^ flip;
        if (word != 0) return from + first_nonzero_byte(word);
        from += 8;
    }
    if (from >= to) return to;
    if constexpr (std::endian::native == std::endian::little) {
        if (to >= 8) {  // the last eight bytes, those before `from` shifted out
            uint64_t word = (load(marks + to - 8) ^ flip) >> (8 * (8 - (to - from)));
            return word != 0 ? from + first_nonzero_byte(word) : to;
        }
    }
    while (from < to && (marks[from] ^ static_cast<uint8_t>(flip)) == 0) ++from;
    return from;
}

// The first index in [from, to) whose mark is set, or `to`. The bytes from
// marks up to marks + to are readable.
inline int first_set(const uint8_t* marks, int from, int to) { return first_differing(marks, from, to, 0); }

// The first index in [from, to) whose mark is clear, or `to`.
inline int first_clear(const uint8_t* marks, int from, int to) {
    return first_differing(marks, from, to, 0x0101010101010101);
}

// The first cell in [from + 1, to) that is not the same as cell `from`
// (character and attribute), or `to`. Cells are indexed as in page 0.
inline int run_end(const uint8_t* cells, int from, int to) {
    auto same = [&](int cell) { return cells[cell * 2] == cells[from * 2] && cells[cell * 2 + 1] == cells[from * 2 + 1]; };
    if (from + 1 >= to || !same(from + 1)) return from + 1;  // most runs are one cell long
    uint64_t one = static_cast<uint64_t>(cells[from * 2]) | static_cast<uint64_t>(cells[from * 2 + 1]) << 8;
    if constexpr (std::endian::native == std::endian::big) one = one >> 8 | (one & 0xFF) << 8;
    uint64_t four = one * 0x0001000100010001;  // the cell four times
    int cell = from + 2;
    while (cell + 4 <= to) {
        uint64_t differ = load(cells + cell * 2) ^ four;
        if (differ != 0) return cell + first_nonzero_byte(differ) / 2;
        cell += 4;
    }
    while (cell < to && same(cell)) ++cell;
    return cell;
}

}  // namespace cell_scan
