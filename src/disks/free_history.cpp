/*
 * Keeps a bounded free-space history per drive, fits least-squares lines through it to estimate
 * when a drive fills, and stores it as a checksummed little-endian binary file. Record adds
 * samples and prunes them, and Trend fits one line over a time window. TimeUntilFull runs Trend
 * over a short and a long window and keeps the sooner zero. Serialize and Parse round-trip the
 * drives, with Reader bounding every read. The translatable texts live in one shared TrendTexts,
 * which is copied under a mutex.
 */
#include "disks/free_history.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "core/lower_case.h"

namespace vx {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a == b || LowerCaseText(a) == LowerCaseText(b);
}

// The file: "VXFH", version, drive count, the drives, then an FNV-1a digest of everything before.
constexpr char kMagic[4] = {'V', 'X', 'F', 'H'};
constexpr uint32_t kVersion = 1;
constexpr size_t kMaxNameBytes = 1024;

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Writes little-endian and only the low `bytes` bytes, dropping any higher bits. PutUnsigned(out,
// 0x0102, 2) appends 02, then 01.
void PutUnsigned(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // A request longer than what remains gives none and leaves the position where it was. at_
    // never passes the end, so the subtraction cannot wrap.
    std::optional<uint64_t> Unsigned(int count) {
        if (bytes_.size() - at_ < static_cast<size_t>(count)) return std::nullopt;
        uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += static_cast<size_t>(count);
        return value;
    }
    std::optional<std::string_view> Bytes(size_t count) {
        if (bytes_.size() - at_ < count) return std::nullopt;
        std::string_view piece = bytes_.substr(at_, count);
        at_ += count;
        return piece;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace

const DriveHistory* FreeHistory::Find(const std::string& name) const {
    for (const auto& drive : drives_) {
        if (SameName(drive.name, name)) return &drive;
    }
    return nullptr;
}

DriveHistory* FreeHistory::FindMutable(const std::string& name) {
    // Casting away const holds because this object is itself non-const, and the search stays in
    // one place.
    return const_cast<DriveHistory*>(static_cast<const FreeHistory*>(this)->Find(name));
}

bool FreeHistory::Record(const std::string& name, uint32_t serial, int64_t capacity, int64_t free,
                         int64_t now) {
    if (capacity <= 0 || free < 0 || name.empty() || name.size() > kMaxNameBytes) return false;
    DriveHistory* drive = FindMutable(name);
    if (drive == nullptr) {
        // A drive without samples counts as the oldest, so it goes first. Erasing before push_back
        // keeps the count at most kMaxDrives.
        if (drives_.size() >= kMaxDrives) {
            // The drive heard from least recently makes room.
            auto stalest = std::min_element(drives_.begin(), drives_.end(), [](const auto& a, const auto& b) {
                const int64_t ta = a.samples.empty() ? INT64_MIN : a.samples.back().time;
                const int64_t tb = b.samples.empty() ? INT64_MIN : b.samples.back().time;
                return ta < tb;
            });
            drives_.erase(stalest);
        }
        drives_.push_back(DriveHistory{name, serial, capacity, {}});
        // drive is taken only after push_back, which may move the vector's elements.
        drive = &drives_.back();
    }
    // A new entry already matches here, so this only clears a known drive whose serial or capacity
    // changed.
    if (drive->serial != serial || drive->capacity != capacity) {
        // Another volume under the same name: its past says nothing about this one.
        drive->serial = serial;
        drive->capacity = capacity;
        drive->samples.clear();
    }
    auto& samples = drive->samples;
    // The clock went back: samples "from the future" would bend every line, so they go.
    while (!samples.empty() && samples.back().time > now) samples.pop_back();
    // A measurement closer than five minutes to the last sample is not stored. With the last
    // sample at 9800 and now at 10000, the 200 seconds give false.
    if (!samples.empty() && now - samples.back().time < kSpacing) return false;
    samples.push_back(FreeSample{now, free});
    const int64_t oldest = now - kKept;
    const auto firstKept = std::find_if(samples.begin(), samples.end(),
                                        [oldest](const FreeSample& s) { return s.time >= oldest; });
    samples.erase(samples.begin(), firstKept);
    // After the week's trim the count is capped too, keeping the newest kMaxSamples (7·24·3600/300
    // + 2 = 2018).
    if (samples.size() > kMaxSamples) samples.erase(samples.begin(), samples.end() - kMaxSamples);
    return true;
}

std::optional<FreeTrend> FreeHistory::Trend(const std::string& name, int64_t now, int64_t window) const {
    const DriveHistory* drive = Find(name);
    if (drive == nullptr) return std::nullopt;
    std::vector<FreeSample> in;
    for (const auto& sample : drive->samples) {
        // Both ends of the window are inclusive. Samples after now, left by a clock that went
        // back, stay out.
        if (sample.time >= now - window && sample.time <= now) in.push_back(sample);
    }
    // The fit needs at least six samples spread over at least 30 minutes; with n ≥ 6, the n − 2
    // below is at least 4.
    if (in.size() < kMinSamples || in.back().time - in.front().time < kMinSpan) return std::nullopt;
    // Centred sums, so that times in seconds since 1970 and sizes in bytes lose nothing in doubles.
    const double n = static_cast<double>(in.size());
    double meanT = 0, meanF = 0;
    for (const auto& s : in) {
        meanT += static_cast<double>(s.time - in.front().time);
        meanF += static_cast<double>(s.free);
    }
    meanT /= n;
    meanF /= n;
    double sxx = 0, sxy = 0;
    for (const auto& s : in) {
        const double x = static_cast<double>(s.time - in.front().time) - meanT;
        sxx += x * x;
        sxy += x * (static_cast<double>(s.free) - meanF);
    }
    if (sxx <= 0) return std::nullopt;
    FreeTrend trend;
    trend.samples = in.size();
    trend.bytesPerSecond = sxy / sxx;
    double residuals = 0;
    for (const auto& s : in) {
        const double x = static_cast<double>(s.time - in.front().time) - meanT;
        const double r = static_cast<double>(s.free) - meanF - trend.bytesPerSecond * x;
        residuals += r * r;
    }
    // This is the slope's standard error from the residual variance over n − 2 degrees of freedom.
    // A slope of −1000 B/s with an error of 200 lies five errors out and is clear; with an error
    // of 300 it lies only 3.3 out and is not.
    trend.standardError = std::sqrt(residuals / (n - 2) / sxx);
    trend.clearlyDownward =
        trend.bytesPerSecond < 0 && -trend.bytesPerSecond >= kClearSlope * trend.standardError;
    return trend;
}

std::optional<FullEstimate> FreeHistory::TimeUntilFull(const std::string& name, int64_t now) const {
    const DriveHistory* drive = Find(name);
    if (drive == nullptr || drive->samples.empty()) return std::nullopt;
    const FreeSample& latest = drive->samples.back();
    if (latest.time > now) return std::nullopt;  // the clock went back since: wait for new samples
    std::optional<FullEstimate> best;
    auto consider = [&](int64_t window) {
        const auto trend = Trend(name, now, window);
        if (!trend || !trend->clearlyDownward) return;
        // This is the time for the latest free space to run out at this rate, less the time since
        // that sample. 3.6e9 bytes at −100000 B/s take 36000 s, so a sample 600 s old leaves
        // 35400.
        const double seconds = static_cast<double>(latest.free) / -trend->bytesPerSecond -
                               static_cast<double>(now - latest.time);
        if (seconds > static_cast<double>(kLongestEstimate)) return;
        const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(seconds));
        // A zero already passed is clamped to 0 seconds. The strict less-than keeps the short
        // window on a tie.
        if (!best || left < best->secondsLeft) best = FullEstimate{left, window};
    };
    consider(kShortWindow);
    // The week's line counts only once the oldest sample lies a day or more before now.
    if (now - drive->samples.front().time >= kLongReach) consider(kKept);
    return best;
}

std::string FreeHistory::Serialize() const {
    // The layout is: magic, version (4 bytes), drive count (4). Each drive then has name length
    // (2), name, serial (4), capacity (8), sample count (4) and first time (8), followed by a
    // 4-byte step and an 8-byte free value per sample. The 8-byte digest comes last.
    std::string out(kMagic, sizeof kMagic);
    PutUnsigned(out, kVersion, 4);
    PutUnsigned(out, drives_.size(), 4);
    for (const auto& drive : drives_) {
        PutUnsigned(out, drive.name.size(), 2);
        out += drive.name;
        PutUnsigned(out, drive.serial, 4);
        PutUnsigned(out, static_cast<uint64_t>(drive.capacity), 8);
        PutUnsigned(out, drive.samples.size(), 4);
        // previous starts at the first sample's time, so that sample's stored step is 0 and Parse
        // rebuilds its time from the first-time field.
        int64_t previous = drive.samples.empty() ? 0 : drive.samples.front().time;
        PutUnsigned(out, static_cast<uint64_t>(previous), 8);
        for (const auto& sample : drive.samples) {
            // Times as steps from the previous sample: four bytes instead of eight.
            PutUnsigned(out, static_cast<uint64_t>(sample.time - previous), 4);
            PutUnsigned(out, static_cast<uint64_t>(sample.free), 8);
            previous = sample.time;
        }
    }
    PutUnsigned(out, Fnv1a(out), 8);
    return out;
}

std::optional<FreeHistory> FreeHistory::Parse(std::string_view bytes) {
    // The smallest accepted file is the magic plus version, count and digest: 4 + 16 bytes.
    if (bytes.size() < sizeof kMagic + 16 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader digest(bytes.substr(bytes.size() - 8));
    // The digest covers the magic too, because body starts at the file's first byte.
    if (digest.Unsigned(8) != Fnv1a(body)) return std::nullopt;
    Reader in(body.substr(sizeof kMagic));
    if (in.Unsigned(4) != kVersion) return std::nullopt;
    const auto count = in.Unsigned(4);
    if (!count || *count > kMaxDrives) return std::nullopt;
    FreeHistory history;
    for (uint64_t d = 0; d < *count; ++d) {
        DriveHistory drive;
        const auto nameLength = in.Unsigned(2);
        if (!nameLength || *nameLength == 0 || *nameLength > kMaxNameBytes) return std::nullopt;
        const auto name = in.Bytes(*nameLength);
        const auto serial = in.Unsigned(4);
        const auto capacity = in.Unsigned(8);
        const auto samples = in.Unsigned(4);
        const auto first = in.Unsigned(8);
        if (!name || !serial || !capacity || !samples || !first) return std::nullopt;
        drive.name = std::string(*name);
        drive.serial = static_cast<uint32_t>(*serial);
        drive.capacity = static_cast<int64_t>(*capacity);
        // Duplicate names, as Find matches them, are refused like any damage. So is a capacity
        // that Record would never have stored.
        if (drive.capacity <= 0 || *samples > kMaxSamples || history.Find(drive.name)) return std::nullopt;
        int64_t time = static_cast<int64_t>(*first);
        for (uint64_t s = 0; s < *samples; ++s) {
            const auto step = in.Unsigned(4);
            const auto free = in.Unsigned(8);
            if (!step || !free || static_cast<int64_t>(*free) < 0) return std::nullopt;
            // The first step may be 0, as Serialize writes it, but every later step must be
            // positive. The next check stops the running sum from overflowing.
            if (s > 0 && *step == 0) return std::nullopt;  // times rise strictly
            if (time > INT64_MAX - static_cast<int64_t>(*step)) return std::nullopt;
            time += static_cast<int64_t>(*step);
            drive.samples.push_back(FreeSample{time, static_cast<int64_t>(*free)});
        }
        history.drives_.push_back(std::move(drive));
    }
    // Bytes left over after the declared drives also count as damage.
    if (!in.AtEnd()) return std::nullopt;
    return history;
}

LeftText LeftAmount(int64_t secondsLeft) {
    constexpr int64_t kHour = 3600, kDay = 24 * kHour;
    // Days round down, and hours round to the nearest but stay at most 47. 200000 s gives 2 days.
    // 172799 s gives (172799 + 1800) / 3600 = 48 hours, capped to 47.
    if (secondsLeft >= 2 * kDay) return LeftText{LeftUnit::Days, secondsLeft / kDay};
    if (secondsLeft >= 2 * kHour)
        return LeftText{LeftUnit::Hours, std::min<int64_t>(47, (secondsLeft + kHour / 2) / kHour)};
    return LeftText{LeftUnit::UnderTwoHours, 0};
}

const std::vector<TrendTextLabel>& TrendTextLabels() {
    // The list is built once, on the first call. Each entry pairs a hidden label's name with the
    // TrendTexts member it fills.
    static const std::vector<TrendTextLabel> labels = {
        {"lblUnderTwoHoursLeft", &TrendTexts::underTwoHours},
        {"lblHoursLeft", &TrendTexts::hours},
        {"lblDaysLeft", &TrendTexts::days},
        {"lblFullIn", &TrendTexts::fullIn},
        {"lblGrewMost", &TrendTexts::grew},
        {"lblDaysUntilFull", &TrendTexts::daysQuantity},
    };
    return labels;
}

namespace {
// One lock guards the shared texts, so a reader never copies a half-assigned set while another
// thread publishes.
std::mutex trendTextsGuard;
TrendTexts& PublishedTrendTexts() {
    static TrendTexts texts;
    return texts;
}
}  // namespace

void PublishTrendTexts(TrendTexts texts) {
    std::lock_guard lock(trendTextsGuard);
    PublishedTrendTexts() = std::move(texts);
}

TrendTexts CurrentTrendTexts() {
    std::lock_guard lock(trendTextsGuard);
    return PublishedTrendTexts();
}

std::string TimeLeftText(const FullEstimate& estimate, const TrendTexts& texts) {
    const LeftText left = LeftAmount(estimate.secondsLeft);
    if (left.unit == LeftUnit::UnderTwoHours) return texts.underTwoHours;
    std::string text = left.unit == LeftUnit::Days ? texts.days : texts.hours;
    // Only the first "%1" is replaced, and a text without one is returned as it is. An estimate of
    // 259200 s gives "about 3 days left".
    const size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(left.count));
    return text;
}

}  // namespace vx
