// Errorlevels that the answers of a run turn into.
#include "common/number.h"
#include "message/velk.h"

namespace velk {

int result_from_number(const char* typed) {
    int value = number_parse(typed);
    if (value < 0) return 0;
    if (value > 255) return 255;
    return value;
}

// 12 am is the hour after midnight (24); 12 pm stays 12; other pm hours add 12.
int result_from_hour(int hour12, bool afternoon) {
    if (afternoon) return hour12 == 12 ? 12 : hour12 + 12;
    return hour12 == 12 ? 24 : hour12;
}

int result_from_dos_version(int major, int minor) { return major * 10 + minor / 10; }

int result_from_answer(uint16_t key) {
    switch (key & 0xFF) {
    case 'Y':
    case 'y':
        return 1;
    case 'N':
    case 'n':
        return 0;
    default:
        return -1;
    }
}

}  // namespace velk
