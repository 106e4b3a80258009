// The temporary-file masks as the masks dialog stores them.
#include <gtest/gtest.h>

#include "scan/temp_masks.h"

namespace vx {
namespace {

TEST(TempMasks, Normalized) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"bak", "*.BAK, "},
        {"*.tmp, *.bak", "*.BAK, *.TMP, "},
        {"tmp\r\nbak\r\n", "*.BAK, *.TMP, "},
        {"*.tmp *.TMP tmp", "*.TMP, "},                   // each once, letter case ignored
        {"  ,,; #bak/~*", "*.BAK, *.~*, "},               // characters that begin no mask dropped
        {"~$*.doc; thumbs.db", "THUMBS.DB, ~$*.DOC;, "},  // only blank, comma and "/" end a mask
        {"*.bak, *.tmp, ", "*.BAK, *.TMP, "},             // a stored text reads back as itself
        {"\xc3\xa9t\xc3\xa9", "*.\xc3\xa9T\xc3\xa9, "},   // other letters begin masks, only ASCII upper-cased
        {"\xc2\xa7tmp", "*.TMP, "},                       // a symbol does not
    };
    for (const auto& [input, output] : cases) EXPECT_EQ(NormalizeTempMasks(input), output) << input;
}

TEST(TempMasks, ANulSeparatesLikeABlank) {
    EXPECT_EQ(NormalizeTempMasks(std::string("tmp\0bak", 7)), "*.BAK, *.TMP, ");
}

}  // namespace
}  // namespace vx
