/*
 * Holds the English fallback for each uninstaller text, keyed by label name; texts keep a "%s" for
 * the product name, and the rights text a literal backslash-n that the loader turns into a line
 * break.
 */
#include "install/uninstall_texts.h"

namespace vx {

const std::vector<UninstallTextDefault>& UninstallTextDefaults() {
    static const std::vector<UninstallTextDefault> defaults = {
        {"ilUninstCapt", "Uninstall %s"},
        {"ilRemoveQ", "Do you really want to completely remove %s?"},
        {"ilRemoved", "%s successfully removed from your system."},
        {"ilRebootQ", "You need to restart your computer in order to finish the uninstall process. Reboot now?"},
        {"ilNoEnoughRights",
         "Sorry, but you do not have enough rights to complete this operation.\\nPlease ask your administrator to "
         "perform the operation."},
    };
    return defaults;
}

}  // namespace vx
