#pragma once
// A short history of each drive's free space, and the time at which a clearly falling trend
// reaches zero. Samples are kept one per few minutes for a week per drive, so that the history
// stays small in memory and in its file. A history belongs to one volume: when the volume behind
// a name changes (another serial number or capacity), the history starts again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct FreeSample {
    int64_t time = 0;  // seconds since 1970-01-01 UTC
    int64_t free = 0;  // bytes
};

struct DriveHistory {
    std::string name;  // "C:" or a folder path
    uint32_t serial = 0;
    int64_t capacity = 0;
    std::vector<FreeSample> samples;  // oldest first, times strictly rising
};

// The least-squares line through a window of samples. "Clearly downward" means the slope is
// negative and at least kClearSlope standard errors away from zero (a one-sided t test far beyond
// what noise around a flat line gives), so a drive whose free space only wobbles shows nothing.
struct FreeTrend {
    double bytesPerSecond = 0;  // negative while free space falls
    double standardError = 0;
    size_t samples = 0;
    bool clearlyDownward = false;
};

struct FullEstimate {
    int64_t secondsLeft = 0;
    int64_t windowSeconds = 0;  // the span of the line it came from (6 hours or up to 7 days)
};

class FreeHistory {
public:
    static constexpr int64_t kSpacing = 5 * 60;                  // one sample per 5 minutes
    static constexpr int64_t kKept = 7 * 24 * 3600;              // a week
    static constexpr int64_t kShortWindow = 6 * 3600;            // the recent line
    static constexpr int64_t kLongReach = 24 * 3600;             // the week's line once history is this old
    static constexpr size_t kMaxSamples = kKept / kSpacing + 2;  // per drive
    static constexpr size_t kMaxDrives = 64;
    static constexpr size_t kMinSamples = 6;
    static constexpr int64_t kMinSpan = 30 * 60;
    static constexpr double kClearSlope = 4.0;
    static constexpr int64_t kLongestEstimate = 365LL * 24 * 3600;  // a farther zero is no warning

    // One measurement. A record without figures (capacity 0 or less) is ignored. Returns true when
    // a sample was stored (the history then wants saving).
    bool Record(const std::string& name, uint32_t serial, int64_t capacity, int64_t free, int64_t now);

    // The trend over the samples of the last `window` seconds up to `now`.
    std::optional<FreeTrend> Trend(const std::string& name, int64_t now, int64_t window) const;
    // When free space reaches zero at the clearly falling rate: the sooner of the 6-hour line and,
    // when the history reaches back a day or more, the line over everything kept. None when
    // neither line falls clearly, or when the zero lies more than a year away.
    std::optional<FullEstimate> TimeUntilFull(const std::string& name, int64_t now) const;

    const std::vector<DriveHistory>& Drives() const { return drives_; }
    const DriveHistory* Find(const std::string& name) const;

    // The file form: a header with a version, the drives, and a checksum over everything before
    // it. Loading refuses a file that is damaged in any way (the history then starts empty).
    std::string Serialize() const;
    static std::optional<FreeHistory> Parse(std::string_view bytes);

private:
    DriveHistory* FindMutable(const std::string& name);
    std::vector<DriveHistory> drives_;
};

// How a time left is said: whole days (rounded down) from two days on, whole hours (rounded)
// from two hours on, "less than two hours" below.
enum class LeftUnit { UnderTwoHours, Hours, Days };
struct LeftText {
    LeftUnit unit = LeftUnit::UnderTwoHours;
    int64_t count = 0;
};
LeftText LeftAmount(int64_t secondsLeft);

// The texts that tell a time until full and what grew, in the language of the moment; the
// English ones until a language file says otherwise.
struct TrendTexts {
    std::string underTwoHours = "less than two hours left";
    std::string hours = "about %1 hours left";
    std::string days = "about %1 days left";
    std::string fullIn = "Full in";  // the drive information dialog's row
    std::string grew = "Grew most since the last changes scan: %1";
    std::string daysQuantity = "Days until full";  // the conditions' third quantity
};
// The hidden labels of the main window that carry the texts through translation.
struct TrendTextLabel {
    const char* label;
    std::string TrendTexts::*text;
};
const std::vector<TrendTextLabel>& TrendTextLabels();
// The texts of the language of the moment, for every thread; the English ones until published.
void PublishTrendTexts(TrendTexts texts);
TrendTexts CurrentTrendTexts();

// "about 3 days left"; "%1" stands for the number.
std::string TimeLeftText(const FullEstimate& estimate, const TrendTexts& texts);

}  // namespace vx
