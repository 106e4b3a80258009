/*
 * Turns a language file's bytes into usable text. Lines are split while still bytes, and the
 * header's Charset chooses a single-byte code page unless a UTF-8 byte-order mark is present.
 * Values are looked up by INI section and key. The same helpers build the sorted language list,
 * choose a file for a locale, and fill a tutorial HTML template with escaped texts, marked
 * right-to-left for such charsets.
 */
#include "intl/language_file.h"

#include <algorithm>

#include "core/text.h"
#include "core/utf.h"
#include "intl/reading_order.h"
#include "intl/translator.h"

namespace vx {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Strips bytes up to space, control characters included. The unsigned cast keeps bytes of 0x80 and
// above, so multibyte text at either end survives.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// The raw value of a key by INI rules, from lines that are still bytes.
std::optional<std::string> IniValue(const std::vector<std::string>& lines, std::string_view section,
                                    std::string_view key) {
    bool inSection = false;
    for (const auto& raw : lines) {
        const std::string_view line = TrimBlanks(raw);
        if (line.empty() || line[0] == ';') continue;
        // A header without ']' names the rest of the line, and every header switches inSection, so
        // "[Strings]" gives "Strings" and the next section ends it. Section and key compare
        // ignoring case, and the first matching key wins.
        if (line[0] == '[') {
            const size_t close = line.find(']');
            inSection = EqualsIgnoreCase(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1), section);
            continue;
        }
        if (!inSection) continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (EqualsIgnoreCase(TrimBlanks(line.substr(0, equals)), key)) {
            return std::string(TrimBlanks(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

}  // namespace

// Maps a Windows font charset to its code page, for example 204 to 1251 and 128 to 932. Any other
// value, 1 among them, falls back to the given ANSI code page.
int CodePageForCharset(int charset, int ansiCodePage) {
    switch (charset) {
        case 0:
            return 1252;
        case 128:
            return 932;
        case 129:
            return 949;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        default:
            return ansiCodePage;
    }
}

// Returns the last valid Charset in the header, the lines before the first section, or `previous`
// when there is none. A value that is not a whole number or lies outside 0 to 255 yields 1, so
// "Charset=204" gives 204 and "Charset=300" gives 1. Blank, indented, '#' and ';' lines are passed
// over.
int HeaderCharset(const std::vector<std::string>& rawLines, int previous) {
    LanguageFonts fonts;
    fonts.charset = previous;
    for (size_t i = 0; i < rawLines.size(); ++i) {
        const std::string& line = rawLines[i];
        if (line.empty() || static_cast<unsigned char>(line[0]) <= ' ' || line[0] == '#' || line[0] == ';')
            continue;
        // A "[Intl File" line does not end the header; it and the line after it are passed over.
        if (line.compare(0, 10, "[Intl File") == 0) {
            ++i;
            continue;
        }
        if (line[0] == '[') break;  // the header ends at the first section
        const SplitLine split = SplitTranslationLine(line);
        long long number = 0;
        if (split.valid && split.property.empty() && split.name == "Charset") {
            fonts.charset = ParseWholeNumber(split.value, number) && number >= 0 && number <= 255
                                ? static_cast<int>(number)
                                : 1;
        }
    }
    return fonts.charset;
}

std::vector<std::string> DecodeLanguageFile(std::string_view bytes, int previousCharset, int ansiCodePage,
                                            const SingleByteDecoder& decode) {
    if (bytes.substr(0, 3) == kUtf8Bom) {
        bytes.remove_prefix(3);
        // Invalid sequences become U+FFFD rather than breaking the lines around them.
        return SplitLines(Narrow(Widen(bytes)));
    }
    std::vector<std::string> raw = SplitLines(bytes);
    // The charset has to be read from the undecoded bytes, since it decides how every line, the
    // header included, is decoded.
    const int codePage = CodePageForCharset(HeaderCharset(raw, previousCharset), ansiCodePage);
    for (auto& line : raw) line = decode(line, codePage);
    return raw;
}

std::optional<std::string> LookupLanguageText(std::string_view fileBytes, std::string_view section,
                                              std::string_view key, int ansiCodePage,
                                              const SingleByteDecoder& decode) {
    // Only the looked-up value is decoded, not the whole file. A BOM, or Format=UTF8 under [Intl
    // File 4.0], makes it UTF-8. Otherwise the header charset picks the code page, with 1 when
    // none is set.
    const bool bom = fileBytes.substr(0, 3) == kUtf8Bom;
    if (bom) fileBytes.remove_prefix(3);
    const std::vector<std::string> lines = SplitLines(fileBytes);
    auto value = IniValue(lines, section, key);
    if (!value) return std::nullopt;
    const auto format = IniValue(lines, "Intl File 4.0", "Format");
    if (bom || (format && EqualsIgnoreCase(*format, "UTF8"))) return Narrow(Widen(*value));
    return decode(*value, CodePageForCharset(HeaderCharset(lines, 1), ansiCodePage));
}

// Takes the first line starting with "language=" in any case and returns the rest of it untrimmed.
std::optional<std::string> LanguageDisplayName(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        if (StartsWithIgnoreCase(line, "language=")) return line.substr(9);
    }
    return std::nullopt;
}

// Each usable file gives "name=file" with every '&' removed, so "&Deutsch" with VX_de.int gives
// "Deutsch=VX_de.int". Inserting at lower_bound with ASCII-lowercased comparison keeps the list
// sorted ignoring case, which lower_bound itself needs. A line equal to an existing one ignoring
// case is dropped.
std::vector<std::string> BuildLanguageList(const std::vector<LanguageFileInfo>& files) {
    std::vector<std::string> list;
    for (const auto& file : files) {
        if (file.languageValue.empty() || file.languageValue == "&") continue;
        std::string name = file.languageValue;
        name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
        std::string line = name + "=" + file.fileName;
        auto pos = std::lower_bound(list.begin(), list.end(), line, [](const auto& a, const auto& b) {
            return AsciiLower(a) < AsciiLower(b);
        });
        if (pos != list.end() && EqualsIgnoreCase(*pos, line)) continue;
        list.insert(pos, std::move(line));
    }
    if (list.empty()) list.emplace_back("English=VX_en.int");
    return list;
}

// The result is always lowercased. For example, with no current language, isoCode "DE" gives
// "VX_de.int", and "vx_de.int" is returned only when a list line names that file; otherwise the
// answer is English.
std::string LanguageForLocale(const std::string& currentLanguage, bool currentLanguageFileExists,
                              std::optional<std::string> isoCode, bool serbianCyrillicFileExists,
                              const std::vector<std::string>& languageList) {
    if (!currentLanguage.empty() && currentLanguageFileExists) return AsciiLower(currentLanguage);
    if (!isoCode) return "vx_en.int";
    std::string code = AsciiLower(*isoCode);
    if (code == "sr" && serbianCyrillicFileExists) code = "src";
    const std::string candidate = "VX_" + code + ".int";
    for (const auto& line : languageList) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos && EqualsIgnoreCase(line.substr(equals + 1), candidate)) {
            return AsciiLower(candidate);
        }
    }
    return "vx_en.int";
}

// A placeholder is %s or %S followed by one to three digits, and its key keeps it as written, as
// in "%S12". `copied` marks where the unexpanded text starts, so the text between placeholders is
// copied in one piece. A key with no value becomes a notice text.
std::string ExpandTutorialTemplate(
    std::string_view text, const std::function<std::optional<std::string>(const std::string& key)>& value) {
    std::string out;
    size_t copied = 0;
    size_t pos = 0;
    while (pos + 1 < text.size()) {
        if (text[pos] != '%' || (text[pos + 1] != 's' && text[pos + 1] != 'S')) {
            ++pos;
            continue;
        }
        size_t digits = 0;
        while (pos + 2 + digits < text.size() && text[pos + 2 + digits] >= '0' &&
               text[pos + 2 + digits] <= '9')
            ++digits;
        // Four digits or more, as in "%s1234", stay in the text unchanged, and scanning resumes at
        // the digits.
        if (digits < 1 || digits > 3) {
            pos += 2;  // not a placeholder; it stays in the text
            continue;
        }
        out.append(text.substr(copied, pos - copied));
        const std::string key(text.substr(pos, 2 + digits));
        out += value(key).value_or("No string. Please check localization file");
        pos += 2 + digits;
        copied = pos;
    }
    out.append(text.substr(copied));
    return out;
}

std::string BuildTutorialPage(std::string_view templateText, std::string_view languageBytes,
                              std::string_view section, int ansiCodePage, const SingleByteDecoder& decode) {
    // Each text is HTML-escaped before it enters the page, so '&', '<', '>' and '"' in a
    // translation show as characters, not markup. %s0 is answered without reading the language
    // file.
    std::string page = ExpandTutorialTemplate(templateText, [&](const std::string& key) -> std::optional<std::string> {
        if (key == "%s0" || key == "%S0") return "utf-8";
        const auto text = LookupLanguageText(languageBytes, section, key, ansiCodePage, decode);
        if (!text) return std::nullopt;
        std::string escaped;
        for (char c : *text) {
            if (c == '&') {
                escaped += "&amp;";
            } else if (c == '<') {
                escaped += "&lt;";
            } else if (c == '>') {
                escaped += "&gt;";
            } else if (c == '"') {
                escaped += "&quot;";
            } else {
                escaped += c;
            }
        }
        return escaped;
    });
    // A right-to-left language reads the page from the right, as its windows do.
    if (IsRightToLeftCharset(HeaderCharset(SplitLines(languageBytes), 1))) {
        const size_t html = page.find("<html");
        // The attribute goes right after "<html" unless a "dir=" already appears before that tag's
        // first '>'. For example, "<html lang=x>" becomes "<html dir=\"rtl\" lang=x>".
        if (html != std::string::npos && page.find("dir=", html) > page.find('>', html))
            page.insert(html + 5, " dir=\"rtl\"");
    }
    return page;
}

}  // namespace vx
