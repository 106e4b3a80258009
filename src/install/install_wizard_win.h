#pragma once
// The installer role: the install wizard TdlgInstall over the archive appended to the program.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class Form;
class InstanceMutex;

// The wizard's window as its table builds it, hidden.
std::unique_ptr<Form> CreateInstallWizardForm(HWND owner);

// Runs the wizard (or the silent installation) and returns the process's exit code.
// `closeMonitor` is set when a monitor is running; it closes it and waits for it. The process's
// instance mutex is released before an elevated copy starts.
int RunInstaller(const std::vector<std::string>& arguments, const std::function<void()>& closeMonitor,
                 InstanceMutex& instanceMutex);

}  // namespace vx
