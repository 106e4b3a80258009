#pragma once
// What the notification ways work out before they call the system: the sound file's path and
// the command line of the program to start.
#include <functional>
#include <optional>
#include <string>

namespace vx {

// True when the text names a folder or drive ("\", "/" or ":" in it).
bool HasFolderPart(const std::string& path);

// A bare name is a sound of the Windows "MEDIA" folder; doubled backslashes become single, so
// that a Windows folder at a drive root gives "C:\MEDIA\". `windowsFolder` empty: the name alone.
std::string SoundPath(const std::string& param, const std::string& windowsFolder);

// The recipient of a network message as the system gets it: a name of at most 40 characters
// (UTF-16 units, as the system counts them) as it is, a longer one as an empty name, which the
// system refuses.
inline constexpr size_t kNetSendNameLimit = 40;
std::string NetSendRecipient(const std::string& name);

// The command line for "Execute application". `locate` gives the full path of a program part:
// a bare name is looked for on the search path (".exe" when it has no extension), a path must
// name an existing file; none when it finds nothing. The longest leading part (up to a blank)
// that locates is the program, written in quotes when it holds blanks, the rest following as
// its arguments; so "C:\Program Files\tool.exe /x" never starts "C:\Program.exe". A parameter
// that starts with a quote, or whose program is found nowhere, is the command line as it is.
std::string CommandLineFor(const std::string& param,
                           const std::function<std::optional<std::string>(const std::string& part)>& locate);

}  // namespace vx
