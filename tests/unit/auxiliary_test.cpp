// Tips of the day, the about box's texts and the splash window's place.
#include <gtest/gtest.h>

#include <cstring>

#include "auxiliary/about.h"
#include "auxiliary/splash.h"
#include "auxiliary/tip_of_day.h"
#include "auxiliary/tips_text.h"
#include "auxiliary/tips_window.h"
#include "platform/memory/memory_registry.h"

namespace vx {
namespace {

// A literal backslash-n in an item becomes CRLF. A "||" splits the tip text from its link, and an
// optional "URL=" prefix in any case is dropped. A third part is the link text, which falls back
// to the link itself. Spaces around "||" are kept, and an item with no text before the first "||"
// does not parse.
TEST(TipItem, PartsLinksAndLineBreaks) {
    struct Case {
        const char* item;
        bool parsed;
        const char* text;
        const char* link;
        const char* linkText;
    };
    const Case cases[] = {
        {"Just a tip.", true, "Just a tip.", "", ""},
        {"One\\nTwo\\n", true, "One\r\nTwo\r\n", "", ""},
        // Without a link text the address itself is shown.
        {"Read more||URL=http://example.com/a", true, "Read more", "http://example.com/a",
         "http://example.com/a"},
        {"Read more||uRl=help:views||The views", true, "Read more", "help:views", "The views"},
        {"Read more||help:views||", true, "Read more", "help:views", "help:views"},
        {"Text||", true, "Text", "", ""},
        {"A || B", true, "A ", " B", " B"},
        {"", false, "", "", ""},
        {"||URL=http://example.com", false, "", "", ""},
    };
    for (const auto& c : cases) {
        Tip tip;
        ASSERT_EQ(ParseTipItem(c.item, tip), c.parsed) << c.item;
        if (!c.parsed) continue;
        EXPECT_EQ(tip.text, c.text) << c.item;
        EXPECT_EQ(tip.link, c.link) << c.item;
        EXPECT_EQ(tip.linkText, c.linkText) << c.item;
    }
}

// Load keeps only items that parse, so the five items give three tips. A first showing starts at
// "zero" and ignores the random number. Other showings start after the tip at the random index, so
// 0 gives "one" and 2 wraps round to "zero". For 7 of 3 the next tip is "two", as it would be for
// 1.
TEST(TipOfDay, FirstShowingStartsAtTheFirstTipLaterOnesAfterTheRandomOne) {
    TTipOfDay tips;
    tips.Load({"zero", "", "||no text", "one", "two"});
    ASSERT_EQ(tips.Count(), 3u);

    tips.Start(true, 1);
    EXPECT_EQ(tips.Next().text, "zero");
    EXPECT_EQ(tips.Next().text, "one");
    EXPECT_EQ(tips.Next().text, "two");
    EXPECT_EQ(tips.Next().text, "zero") << "Next wraps after the last tip";

    tips.Start(false, 0);
    EXPECT_EQ(tips.Next().text, "one");
    tips.Start(false, 2);
    EXPECT_EQ(tips.Next().text, "zero");
    tips.Start(false, 7);  // a random number out of range never reaches past the list
    EXPECT_EQ(tips.Next().text, "two");
}

// With no usable tips, Next and Current give an empty tip rather than failing.
TEST(TipOfDay, NoTipsAtAllIsSafe) {
    TTipOfDay tips;
    tips.Load({"", "||x"});
    EXPECT_TRUE(tips.Empty());
    tips.Start(true, 3);
    EXPECT_EQ(tips.Next().text, "");
    EXPECT_EQ(tips.Current().link, "");
}

// The shipped tips must all load, and there must be 15 to 25 of them with at least five carrying a
// link and its link text.
TEST(TipOfDay, DeliveredTipsAllParseAndLinkToWhatTheProgramOpens) {
    const auto& items = DesignedTips();
    EXPECT_GE(items.size(), 15u);
    EXPECT_LE(items.size(), 25u);
    TTipOfDay tips;
    tips.Load(items);
    EXPECT_EQ(tips.Count(), items.size());
    int links = 0;
    for (const auto& item : items) {
        Tip tip;
        ASSERT_TRUE(ParseTipItem(item, tip)) << item;
        // A language file holds one line per tip, in a single-byte code page.
        EXPECT_EQ(item.find_first_of("\r\n"), std::string::npos) << item;
        // Only bytes below 0x80, so a tip reads the same in any single-byte code page.
        for (char c : item) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << item;
        if (tip.link.empty()) continue;
        ++links;
        EXPECT_FALSE(tip.linkText.empty()) << item;
    }
    EXPECT_GE(links, 5);
}

TEST(TipOfDay, LinksOpenOnlyWhatATipCanMean) {
    struct Case {
        const char* link;
        TipLinkKind kind;
    };
    const Case cases[] = {
        {"http://example.com/page", TipLinkKind::Web},
        {"HTTPS://example.com", TipLinkKind::Web},
        {"mailto:someone@example.com", TipLinkKind::Web},
        {"help:notifications", TipLinkKind::Help},
        {"Help:ResBrowser", TipLinkKind::Help},
        {"Tutorial\\Welcome.htm", TipLinkKind::ProgramPage},
        {"page.HTML", TipLinkKind::ProgramPage},
        // A language file cannot make a tip run a program or reach outside the program folder.
        {"C:\\Windows\\notepad.exe", TipLinkKind::Refused},
        {"calc.exe", TipLinkKind::Refused},
        {"..\\..\\Users\\x\\evil.htm", TipLinkKind::Refused},
        {"\\\\server\\share\\page.htm", TipLinkKind::Refused},
        {"/etc/page.htm", TipLinkKind::Refused},
        {"file:///c:/x.htm", TipLinkKind::Refused},
        {"help:", TipLinkKind::Refused},
        {"help:../../x", TipLinkKind::Refused},
        {"http://example.com/\"quoted\"", TipLinkKind::Refused},
        {"", TipLinkKind::Refused},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyTipLink(c.link), c.kind) << c.link;
    // Every delivered tip's link opens.
    for (const auto& item : DesignedTips()) {
        Tip tip;
        ASSERT_TRUE(ParseTipItem(item, tip));
        if (!tip.link.empty()) {
            EXPECT_NE(ClassifyTipLink(tip.link), TipLinkKind::Refused) << tip.link;
        }
    }
}

// Day 0 is 30 December 1899, so 1 January 1900 is 2, 1 February is 33 and 28 February is 60. There
// is no 29 February, so 1 March is 61.
TEST(TipOfDay, DayNumbersCountFromTheLastDaysOf1899) {
    EXPECT_EQ(DayNumber(1899, 12, 30), 0);
    EXPECT_EQ(DayNumber(1899, 12, 31), 1);
    EXPECT_EQ(DayNumber(1900, 3, 1), 61);  // 1900 was no leap year
    EXPECT_EQ(DayNumber(2000, 2, 29), 36585);
    EXPECT_EQ(DayNumber(2026, 12, 13), 46369);
    EXPECT_EQ(DayNumber(2027, 1, 1) - DayNumber(2026, 12, 31), 1);
}

TEST(TipOfDay, WhenTheTipShowsAtStart) {
    const int today = 46369;
    struct Case {
        int mode;
        double tipDate;
        bool open;
        bool shows;
    };
    const Case cases[] = {
        {0, today, false, true},                                    // every start, even the second of the day
        {0, -1.0, false, true},          {1, today, false, false},  // once a day: already shown today
        {1, today + 0.75, false, false},                            // the time of the day does not matter
        {1, today - 1, false, true},     {1, -1.0, false, true},   {2, -1.0, false, false},  // never
        {0, -1.0, true, false},                                    // not while a tips window is open
        {1, today - 1, true, false},     {5, today, false, true},  // an unknown mode shows as "every start"
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldShowTipOfDay(c.mode, c.tipDate, today, c.open), c.shows)
            << c.mode << " " << c.tipDate << " " << c.open;
}

// StoredDate reads the raw double kept under TipOfDayDate. It returns -2 when the value is missing
// or has the wrong size, which differs from any real date and from the -1 of "never shown".
class TipsWindowTest : public ::testing::Test {
protected:
    double StoredDate() {
        const auto bytes = ReadBinary(registry, kSettingsKey, "TipOfDayDate");
        if (bytes.size() != sizeof(double)) return -2.0;
        double date;
        std::memcpy(&date, bytes.data(), sizeof(date));
        return date;
    }
    MemoryRegistry registry;
    Options options;
    static constexpr int kToday = 46369;
};

// The first model writes TipsShowed = "TRUE", so a later model on the same registry no longer
// counts as a first showing. It starts after the random index 4, at "five".
TEST_F(TipsWindowTest, TheFirstShowingEverStartsAtTipZeroAndIsRemembered) {
    const auto random = [](size_t) { return size_t{4}; };
    {
        TipsWindowModel model(registry, options, kToday);
        EXPECT_EQ(model.Show({"zero", "one", "two", "three", "four", "five", "six"}, random).text, "zero");
        EXPECT_EQ(ReadString(registry, kSettingsKey, "TipsShowed"), "TRUE");
        EXPECT_EQ(model.Next().text, "one");
    }
    TipsWindowModel later(registry, options, kToday);
    EXPECT_EQ(later.Show({"zero", "one", "two", "three", "four", "five", "six"}, random).text, "five");
}

// The chooser may be null here, and the same text comes back for an empty list and for one whose
// items all fail to parse.
TEST_F(TipsWindowTest, AnEmptyListShowsTheNoTipsText) {
    TipsWindowModel model(registry, options, kToday);
    EXPECT_EQ(model.Show({}, nullptr).text, "No tips, sorry.");
    EXPECT_EQ(model.Next().text, "No tips, sorry.");
    TipsWindowModel unusable(registry, options, kToday);
    EXPECT_EQ(unusable.Show({"", "||x"}, nullptr).text, "No tips, sorry.");
}

// CloseWithChoice stores the chosen mode. Closed writes today into the options and into the
// registry as a binary double.
TEST_F(TipsWindowTest, CloseTakesTheChoiceAndEveryCloseRecordsToday) {
    options.TipOfDayMode = 0;
    options.TipOfDayDate = 100.0;
    TipsWindowModel model(registry, options, kToday);
    model.Show({"a"}, nullptr);
    model.CloseWithChoice(1);
    model.Closed();
    EXPECT_EQ(options.TipOfDayMode, 1);
    EXPECT_EQ(options.TipOfDayDate, kToday);
    EXPECT_EQ(StoredDate(), kToday);
    EXPECT_EQ(registry.Read(kSettingsKey, "TipOfDayDate")->type, RegType::Binary);
}

// The date in the options is updated too, so the main window's later save cannot write the old
// date back.
TEST_F(TipsWindowTest, ClosedByItsFrameKeepsTheModeButStillRecordsTodayForTheMainWindowToo) {
    options.TipOfDayMode = 1;
    options.TipOfDayDate = 100.0;
    TipsWindowModel model(registry, options, kToday);
    model.Show({"a"}, nullptr);
    model.Closed();
    EXPECT_EQ(options.TipOfDayMode, 1);
    // The main window writes its copy at exit; it must not bring back the old date.
    EXPECT_EQ(options.TipOfDayDate, kToday);
    EXPECT_EQ(StoredDate(), kToday);
}

// An unknown stored mode shows as 0, and a choice of -1 leaves the mode as it was.
TEST_F(TipsWindowTest, TheBoxShowsTheModeAndIgnoresNoChoice) {
    for (int mode : {0, 1, 2}) {
        options.TipOfDayMode = mode;
        EXPECT_EQ(TipsWindowModel(registry, options, kToday).ModeShown(), mode);
    }
    options.TipOfDayMode = 9;
    EXPECT_EQ(TipsWindowModel(registry, options, kToday).ModeShown(), 0);
    options.TipOfDayMode = 2;
    TipsWindowModel model(registry, options, kToday);
    model.CloseWithChoice(-1);  // no row chosen
    EXPECT_EQ(options.TipOfDayMode, 2);
}

// The label is the high and low words of the first number, then the low word of the second, plus a
// trailing space. For 0x00010002 and 0x00030004 that gives 1.2.4, and the 3 is dropped.
TEST(About, VersionLabelFromTheVersionResourceWords) {
    EXPECT_EQ(VersionLabel(0x00010002, 0x00030004), "Vantorix 1.2.4 ");
    EXPECT_EQ(VersionLabel(0x00010000, 0x00000000), "Vantorix 1.0.0 ");
    EXPECT_EQ(VersionLabel(0xFFFF0010, 0x1234FFFF), "Vantorix 65535.16.65535 ");
}

TEST(About, SupportMailHasTheVersionAsItsSubject) {
    EXPECT_EQ(SupportMailTo("Vantorix 1.2.4 "),
              std::string("mailto:") + kSupportAddress + "?subject=Vantorix%201.2.4%20");
    // Characters that would cut the subject short are escaped as well.
    EXPECT_EQ(SupportMailTo("a&b?c#d%e"),
              std::string("mailto:") + kSupportAddress + "?subject=a%26b%3Fc%23d%25e");
}

// Left is (1024 - 365) / 2 = 329 and top is (768 - 230) / 4 = 134, both rounded down. When the
// window is taller than the screen, 200 - 230 is negative and top is held at 0.
TEST(Splash, CentredAcrossAndAQuarterDown) {
    const Box place = SplashPlace(1024, 768, 365, 230);
    EXPECT_EQ(place.left, 329);
    EXPECT_EQ(place.top, 134);
    EXPECT_EQ(place.right - place.left, 365);
    EXPECT_EQ(place.bottom - place.top, 230);
    const Box tall = SplashPlace(800, 200, 365, 230);
    EXPECT_EQ(tall.top, 0) << "never above the screen";
}

// A start count of -1 or 0 means the first start, so the splash needs both the wish and a count of
// at least 1.
TEST(Splash, ShownOnlyWhenWantedAndNotAtTheFirstStart) {
    EXPECT_TRUE(SplashWanted(true, 1));
    EXPECT_TRUE(SplashWanted(true, 7));
    EXPECT_FALSE(SplashWanted(true, -1));  // never started
    EXPECT_FALSE(SplashWanted(true, 0));
    EXPECT_FALSE(SplashWanted(false, 1));
}

}  // namespace
}  // namespace vx
