// Files of UTF-8 text: told apart from the rest at the start, and their
// characters shown as code page 437 cells.
#pragma once

#include <cstddef>
#include <cstdint>

namespace murlo {

// How many bytes of the file's start decide how it is read.
constexpr std::size_t kUtf8SampleBytes = 65536;

// The sample is valid UTF-8 with at least one sequence of several bytes.
// cut: the sample stops inside the file, so a sequence cut off by its end
// still counts as valid.
bool utf8_text_detect(const uint8_t* bytes, std::size_t length, bool cut);

// The bytes of the sequence a lead byte starts (1 for ASCII), 0 for a byte
// that starts none.
int utf8_sequence_length(uint8_t lead);

// The code page 437 cell for a complete sequence (length bytes, from
// utf8_sequence_length): its character where the code page has one, else
// the stand-in. Overlong forms and surrogates are the stand-in too.
uint8_t utf8_to_cell(const uint8_t* sequence, int length);

// The kit's one stand-in for a character the code page lacks: ¿ (0xA8),
// never '?', which could read as a wildcard the user typed.
constexpr uint8_t kUtf8StandIn = 0xA8;

}  // namespace murlo
