#pragma once
// The about box's texts: the version label and the support mail.
#include <cstdint>
#include <string>

namespace vx {

// Where users write to the maker.
inline constexpr const char* kSupportAddress = "support@brelling.example";

// "Vantorix 1.2.3 ": major and minor from the most significant version word, the build from the
// low half of the least significant one.
std::string VersionLabel(uint32_t versionMs, uint32_t versionLs);

// The mailto: address of a new mail to support whose subject is `subject` with blanks as "%20".
std::string SupportMailTo(const std::string& subject);

}  // namespace vx
