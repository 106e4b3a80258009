/*
 * Only the Hebrew and Arabic charsets count as right to left.
 */
#include "intl/reading_order.h"

namespace vx {

bool IsRightToLeftCharset(int charset) {
    return charset == kHebrewCharset || charset == kArabicCharset;
}

}  // namespace vx
