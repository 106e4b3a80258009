#pragma once
#include <vector>

namespace vx {

// The uninstaller's texts in English, by their key in the "dlgInstall" section of a language file;
// the install wizard carries them as hidden labels, so that the reference file lists them.
struct UninstallTextDefault {
    const char* name;  // the label; its key is name + ".Caption"
    const char* text;
};
const std::vector<UninstallTextDefault>& UninstallTextDefaults();

}  // namespace vx
