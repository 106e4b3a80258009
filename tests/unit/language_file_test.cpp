/*
 * Tests that language files are decoded into UTF-8 lines and read as INI text, through TestDecode
 * passed in as the decoder. The charset comes from the file's Charset line, else from the charset
 * passed in from an earlier file, and a byte order mark means UTF-8. Other tests cover the
 * language list built for the wizard, picking a file for a locale, filling tutorial page templates
 * with escaped, decoded texts and a right-to-left mark, and loading malformed files into the
 * published catalogue.
 */
#include <gtest/gtest.h>

#include <random>

#include "intl/catalogue.h"
#include "intl/language_file.h"
#include "intl/translator.h"

namespace vx {
namespace {

// Enough of code page 1251 for the tests: Cyrillic А..я (0xC0..0xFF); Latin-1 for the others.
std::string TestDecode(std::string_view bytes, int codePage) {
    // Two passes: bytes to wide characters by code page, then wide characters to UTF-8. For
    // example 0xC0 under 1251 becomes U+0410 and then D0 90, while under 1252 it becomes U+00C0
    // and then C3 80.
    std::wstring wide;
    for (unsigned char c : bytes) {
        if (codePage == 1251 && c >= 0xC0) {
            wide += static_cast<wchar_t>(0x0410 + (c - 0xC0));
        } else {
            wide += static_cast<wchar_t>(c);
        }
    }
    std::string out;
    for (wchar_t w : wide) {
        if (w < 0x80) {
            out += static_cast<char>(w);
        } else if (w < 0x800) {
            out += static_cast<char>(0xC0 | (w >> 6));
            out += static_cast<char>(0x80 | (w & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (w >> 12));
            out += static_cast<char>(0x80 | ((w >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (w & 0x3F));
        }
    }
    return out;
}

// Passed as the system ANSI code page, the fallback whenever a charset does not name its own code
// page.
constexpr int kAnsi = 1252;

TEST(DecodeLanguageFile, UsesTheFilesOwnCharset) {
    const std::string file =
        "[Intl File 4.0]\r\nLanguage=Russian\r\nCharset=204\r\n[Strings]\r\n\xC0\xC1\xC2\r\n";
    // The second argument is the charset carried over from an earlier file; here the file's
    // Charset=204 overrides it and selects 1251.
    const auto lines = DecodeLanguageFile(file, 1, kAnsi, TestDecode);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "\xD0\x90\xD0\x91\xD0\x92");  // АБВ
}

TEST(DecodeLanguageFile, WithoutCharsetTheEarlierFileDecides) {
    const std::string file = "[Intl File 4.0]\r\nLanguage=Russian\r\n[Strings]\r\n\xC0\r\n";
    // With no Charset line the carried-over 204 decides, giving 1251; a carried-over 1 uses the
    // ANSI page, 1252.
    EXPECT_EQ(DecodeLanguageFile(file, 204, kAnsi, TestDecode)[3], "\xD0\x90");
    EXPECT_EQ(DecodeLanguageFile(file, 1, kAnsi, TestDecode)[3], "\xC3\x80");  // À in 1252
}

TEST(DecodeLanguageFile, TheLineAfterTheHeaderNeverSetsTheCharset) {
    const std::string file = "[Intl File 4.0]\r\nCharset=204\r\n[Strings]\r\n\xC0\r\n";
    // A Charset line directly under the header is ignored, so the carried-over value 1 is
    // returned.
    EXPECT_EQ(HeaderCharset({"[Intl File 4.0]", "Charset=204"}, 1), 1);
    EXPECT_EQ(DecodeLanguageFile(file, 1, kAnsi, TestDecode)[3], "\xC3\x80");
}

TEST(DecodeLanguageFile, AByteOrderMarkMeansUtf8WhateverTheCharset) {
    // Lines here end with a bare LF and the mark is stripped from the first line.
    const std::string file =
        "\xEF\xBB\xBF[Intl File 4.0]\nLanguage=x\nCharset=204\n[Strings]\n\xD0\x90\n\xFF\n";
    const auto lines = DecodeLanguageFile(file, 1, kAnsi, TestDecode);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "[Intl File 4.0]");
    EXPECT_EQ(lines[4], "\xD0\x90");
    // 0xFF is not valid UTF-8 and becomes U+FFFD (EF BF BD), so the line count stays 6.
    EXPECT_EQ(lines[5], "\xEF\xBF\xBD");  // a bad byte is marked, not dropped
}

TEST(CodePageForCharset, TheKnownSetsAndTheAnsiFallback) {
    EXPECT_EQ(CodePageForCharset(204, kAnsi), 1251);
    EXPECT_EQ(CodePageForCharset(238, kAnsi), 1250);
    // Charset 0 gives 1252 whatever the ANSI page; charset 1 and unknown charsets such as 77 take
    // the ANSI page passed in.
    EXPECT_EQ(CodePageForCharset(0, 1251), 1252);
    EXPECT_EQ(CodePageForCharset(1, 1251), 1251);
    EXPECT_EQ(CodePageForCharset(77, 932), 932);
}

TEST(LookupLanguageText, IniRulesAndUtf8Format) {
    const std::string file =
        "[Intl File 4.0]\r\nLanguage=Deutsch\r\nformat = utf8\r\n[Uninstall]\r\n  Question =  "
        "L\xC3\xB6schen?  \r\n";
    // Section and key match case-insensitively, spaces around key and value are trimmed, and
    // "format = utf8" is recognised despite its spaces and case.
    EXPECT_EQ(LookupLanguageText(file, "uninstall", "QUESTION", kAnsi, TestDecode), "L\xC3\xB6schen?");
    EXPECT_EQ(LookupLanguageText(file, "INTL FILE 4.0", "language", kAnsi, TestDecode), "Deutsch");
    EXPECT_FALSE(LookupLanguageText(file, "Uninstall", "Missing", kAnsi, TestDecode));
    EXPECT_FALSE(LookupLanguageText(file, "Other", "Question", kAnsi, TestDecode));
    // Without Format=UTF8 the same bytes are single-byte text.
    const std::string ansi = "[Intl File 4.0]\r\nLanguage=x\r\n[Uninstall]\r\nQuestion=L\xF6schen?\r\n";
    // The single byte F6 decoded as 1252 gives the same UTF-8 ö as the UTF-8 file.
    EXPECT_EQ(LookupLanguageText(ansi, "Uninstall", "Question", kAnsi, TestDecode), "L\xC3\xB6schen?");
}

TEST(LanguageLists, OptionsDisplayName) {
    EXPECT_EQ(LanguageDisplayName({"[Intl File 4.0]", "LANGUAGE=Deutsch"}), "Deutsch");
    // Only a key named Language, in any case, gives the display name; "Lang" gives none.
    EXPECT_EQ(LanguageDisplayName({"[Intl File 4.0]", "Lang=Deutsch"}), std::nullopt);
}

TEST(LanguageLists, InstallWizardList) {
    // The expected list shows '&' removed from names, entries left empty dropped, the second
    // English entry (file name differing only in case) dropped, and names sorted ignoring case, so
    // "deutsch" comes before "English". An empty input still yields the English entry.
    const auto list = BuildLanguageList({{"VX_ru.int", "&Russian"},
                                         {"VX_en.int", "English"},
                                         {"VX_xx.int", "&"},
                                         {"VX_yy.int", ""},
                                         {"vx_EN.int", "English"},
                                         {"VX_de.int", "deutsch"}});
    EXPECT_EQ(list,
              (std::vector<std::string>{"deutsch=VX_de.int", "English=VX_en.int", "Russian=VX_ru.int"}));
    EXPECT_EQ(BuildLanguageList({}), std::vector<std::string>{"English=VX_en.int"});
}

TEST(LanguageLists, LanguageForLocale) {
    const std::vector<std::string> list{"English=VX_en.int", "Russian=VX_ru.int", "Ukrainian=VX_ua.int",
                                        "Srpski=VX_src.int"};
    // Results are lower-cased file names; with the second argument true the given file wins over
    // the locale "en".
    EXPECT_EQ(LanguageForLocale("VX_RU.int", true, "en", false, list), "vx_ru.int");
    EXPECT_EQ(LanguageForLocale("vx_ru.int", false, "RU", false, list), "vx_ru.int");
    EXPECT_EQ(LanguageForLocale("", false, "uk", false, list),
              "vx_en.int");  // Ukrainian is "uk", the file "ua"
    // "sr" reaches the src file only when the fourth argument is true; otherwise, as with no
    // locale at all, the result is English.
    EXPECT_EQ(LanguageForLocale("", false, "sr", true, list), "vx_src.int");
    EXPECT_EQ(LanguageForLocale("", false, "sr", false, list), "vx_en.int");
    EXPECT_EQ(LanguageForLocale("", false, std::nullopt, false, list), "vx_en.int");
}

TEST(TutorialTemplate, PlaceholdersOfOneToThreeDigits) {
    const auto values = [](const std::string& key) -> std::optional<std::string> {
        if (key == "%s1") return "one";
        if (key == "%s22") return "two";
        if (key == "%S333") return "three";
        return std::nullopt;
    };
    // %s and %S both work with one to three digits; a fourth digit leaves the whole placeholder as
    // it is.
    EXPECT_EQ(ExpandTutorialTemplate("%s1%s22%S333%s4444", values), "onetwothree%s4444");
    EXPECT_EQ(ExpandTutorialTemplate("<p>%s7</p>", values),
              "<p>No string. Please check localization file</p>");
    // A percent sign without digits after %s or %S is copied unchanged.
    EXPECT_EQ(ExpandTutorialTemplate("100%s, %s and %", values), "100%s, %s and %");
    EXPECT_EQ(ExpandTutorialTemplate("", values), "");
}

// A page is written in UTF-8: its declared character set must say so whatever the file's own code
// page, its texts are decoded from that code page, and a quote in a text stays inside its attribute.
TEST(TutorialTemplate, PageIsUtf8WithEscapedTexts) {
    const std::string language =
        "[Intl File 4.0]\r\nLanguage=Russian\r\nCharset=204\r\n"
        "[Welcome.HTM]\r\n%s0=windows-1251\r\n%s1=\xCF\xF0\xE8\r\n%s2=The \"sticker\" <b> & more\r\n"
        "[first.htm]\r\n%s1=other page\r\n[Strings]\r\nBytes\r\n";
    // The section is found ignoring case; %s0 becomes utf-8 although the file says otherwise, %s1
    // is decoded with 1251 from Charset=204, %s2 is HTML-escaped, and %s3, missing, gets the
    // fallback text.
    const std::string page =
        BuildTutorialPage("<meta content=\"text/html; charset=%s0\"><title>%s1</title><img alt=\"%s2\">%s3",
                          language, "welcome.htm", kAnsi, TestDecode);
    EXPECT_EQ(page,
              "<meta content=\"text/html; charset=utf-8\"><title>\xD0\x9F\xD1\x80\xD0\xB8</title>"
              "<img alt=\"The &quot;sticker&quot; &lt;b&gt; &amp; more\">No string. Please check "
              "localization file");
    // A section that is missing leaves every text but the character set unfilled.
    EXPECT_EQ(BuildTutorialPage("%s0|%s1", language, "second.htm", kAnsi, TestDecode),
              "utf-8|No string. Please check localization file");
}

// A right-to-left language's pages read from the right; the others keep their template as it is.
TEST(TutorialPages, ARightToLeftLanguageMarksItsPagesSo) {
    const std::string page = "<html>\r\n<body>%s1</body></html>";
    const auto build = [&](const std::string& charset) {
        const std::string language =
            "[Intl File 4.0]\r\nLanguage=X\r\nCharset=" + charset + "\r\n[welcome.htm]\r\n%s1=a\r\n";
        return BuildTutorialPage(page, language, "welcome.htm", kAnsi, TestDecode);
    };
    // Charsets 178 and 177 add dir="rtl" to the html tag; 204 leaves the template unchanged.
    EXPECT_EQ(build("178"), "<html dir=\"rtl\">\r\n<body>a</body></html>");
    EXPECT_EQ(build("177"), "<html dir=\"rtl\">\r\n<body>a</body></html>");
    EXPECT_EQ(build("204"), "<html>\r\n<body>a</body></html>");
    // A template that sets its own direction keeps it.
    EXPECT_EQ(BuildTutorialPage("<html dir=\"ltr\">", "[Intl File 4.0]\r\nLanguage=X\r\nCharset=178\r\n",
                                "welcome.htm", kAnsi, TestDecode),
              "<html dir=\"ltr\">");
}

class BadLanguageFiles : public ::testing::Test {
protected:
    // Publishing an empty catalogue keeps one test's entries from reaching the next.
    void TearDown() override { PublishCatalogue({}); }
    void Load(const std::string& bytes) {
        PublishCatalogue({});
        // fonts persists across Load calls within a test, so its charset feeds each following
        // decode.
        const auto lines = DecodeLanguageFile(bytes, fonts.charset, kAnsi, TestDecode);
        TranslateForm(lines, fonts, {}, nullptr);
        // A catalogue never holds more entries than the file has lines.
        EXPECT_LE(CurrentCatalogue()->size(), lines.size());
    }
    LanguageFonts fonts;
};

TEST_F(BadLanguageFiles, RandomBytesHugeLinesAndLongCatalogues) {
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    std::string noise(200000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    Load(noise);
    Load("[Intl File 4.0]\r\nLanguage=x\r\nFont=" + std::string(1 << 20, 'F') + "\r\n");
    // A 1 MiB font name is kept whole, not cut short.
    EXPECT_EQ(fonts.face.size(), 1u << 20);
    std::string many = "[Strings]\r\n";
    for (int i = 0; i < 100000; ++i) many += "entry\r\n";
    Load(many);
    // Each line under [Strings] becomes one catalogue entry.
    EXPECT_EQ(CurrentCatalogue()->size(), 100000u);
    // An unclosed section, empty keys and an overflowing charset only have to load without
    // failing.
    Load("[Strings\r\nnot closed\r\n[\r\n]\r\n=\r\n.=\r\nCharset=99999999999999999999999\r\n");
}

}  // namespace
}  // namespace vx
