/*
 * Loads a digest DLL and looks up its CalcFile entry point. Calc hashes a file through it only
 * when the path converts to the system ANSI code page without loss and fits the classic length
 * limit. The module stays loaded for the object's lifetime and is freed by the destructor.
 */
#include "scan/digest_library_win.h"

#include "core/utf.h"

namespace vx {

DigestLibrary::DigestLibrary(const std::wstring& path) {
    module_ = LoadLibraryW(path.c_str());
    if (module_) calcFile_ = reinterpret_cast<CalcFileProc>(reinterpret_cast<void*>(GetProcAddress(module_, "CalcFile")));
    // 32-bit builds decorate stdcall names.
    if (module_ && !calcFile_)
        calcFile_ = reinterpret_cast<CalcFileProc>(reinterpret_cast<void*>(GetProcAddress(module_, "CalcFile@8")));
}

DigestLibrary::~DigestLibrary() {
    if (module_) FreeLibrary(module_);
}

std::optional<std::string> AnsiPathOf(const std::string& path) {
    const std::wstring wide = Widen(path);
    // An empty path yields an empty string, not nullopt.
    if (wide.empty()) return std::string();
    // Set by the conversion when some character had to be replaced. WC_NO_BEST_FIT_CHARS stops a
    // look-alike character from counting as a match.
    BOOL defaulted = FALSE;
    // First call only measures the output length.
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, &defaulted);
    if (length <= 0 || defaulted) return std::nullopt;
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()), ansi.data(), length,
                        nullptr, &defaulted);
    // Checked again on the real conversion.
    if (defaulted) return std::nullopt;
    return ansi;
}

std::optional<Md5Digest> DigestLibrary::Calc(const std::string& path) const {
    if (!calcFile_) return std::nullopt;
    // CalcFile takes the classic path length only.
    const auto ansi = AnsiPathOf(path);
    // MAX_PATH includes the terminating null, so 259 characters pass and 260 do not.
    if (!ansi || ansi->size() >= MAX_PATH) return std::nullopt;
    // Zero-filled before CalcFile writes into it.
    Md5Digest digest{};
    if (!calcFile_(ansi->c_str(), digest.data())) return std::nullopt;
    return digest;
}

}  // namespace vx
