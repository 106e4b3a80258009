/*
 * Runs one scan from command-line arguments. RunVxScan turns the kind and options into ScanInputs,
 * copies the platform's functions into ScanServices and runs ScanEngine, with ConsoleProgress
 * reporting through the platform's writeError. All system access goes through VxScanPlatform, so
 * each system's main only fills that in. After Execute the progress line is ended, a changes scan
 * settles its new images, and a report that could not be written becomes exit code 1.
 */
#include "vxscan.h"

#include <chrono>

#include "core/text.h"

#include "scan/report.h"
#include "scan/scan_engine.h"

namespace vx {

namespace {

// Written after every argument error, by fail in RunVxScan.
constexpr const char* kUsage =
    "usage: vxscan space|changes|duplicates ROOT... [--out DIR] [--results N] [--temp-masks TEXT] [--keep-image]\n"
    "              [--include-system] [--threads N] [--list-threads N]\n"
    "  space       the largest, the least recently used and the temporary files (Search.txt)\n"
    "  changes     new, deleted and resized files since the image kept by --keep-image (Changes.txt)\n"
    "  duplicates  files with the same content (Duplicates.txt)\n"
    "  --out DIR         where the report and the images go (default: the current folder)\n"
    "  --results N       how many largest and oldest files, 10 to 500 (default 100)\n"
    "  --temp-masks TEXT the masks of temporary files, e.g. \"*.bak, *.tmp\"\n"
    "  --keep-image      a changes scan keeps what it saw as the image for the next one\n"
    "  --threads N       threads reading and hashing files of a duplicates scan, 1 to 64\n"
    "                    (default: two per processor, at least 4, at most 8)\n"
    "  --list-threads N  threads listing folders ahead of the walk, 0 (none) to 64\n"
    "                    (default 6, 1 on Windows; they start only once listings wait for the disk)\n"
    "  --include-system  also files and folders marked as system files, and the Windows folder\n"
    "                    (left out by default)\n"
    "  A root given as a drive letter and a colon (C:) is the whole drive.\n";

// One line on standard error, rewritten in place, at most five times a second.
class ConsoleProgress : public ScanEvents {
public:
    // Keeps a reference to write, so the function passed in must outlive this object; RunVxScan
    // passes platform.writeError.
    explicit ConsoleProgress(const std::function<void(const std::string&)>& write) : write_(write) {}
    void Percent(int percent) override {
        percent_ = percent;
        Show(false);
    }
    // Only the file-count code changes files_. The other listed codes set the phase name, and any
    // other code just redraws.
    void Status(uint32_t value, int code) override {
        if (code == kStatusFileCount) files_ = value;
        if (code == kStatusHashing) phase_ = "hashing";
        if (code == kStatusComparing) phase_ = "comparing";
        if (code == kStatusLoadingImage) phase_ = "loading the image";
        if (code == kStatusSavingImage) phase_ = "saving the image";
        if (code == kStatusNewDisk) phase_ = "walking";
        Show(false);
    }
    void PathOn() override {}
    void PathOff() override {}
    void Finish() { Show(true); }

private:
    void Show(bool last) {
        const auto now = std::chrono::steady_clock::now();
        // A final call is never skipped, so the last counts always appear.
        if (!last && now - shown_ < std::chrono::milliseconds(200)) return;
        shown_ = now;
        // The leading \r returns to the start of the line, and the trailing spaces blank leftover
        // characters of a longer earlier line. The percentage appears only once it is above zero.
        std::string line = "\rvxscan: " + phase_ + ", " + std::to_string(files_) + " files";
        if (percent_ > 0) line += ", " + std::to_string(percent_) + "%";
        line += "      ";
        if (last) line += "\n";
        write_(line);
    }
    const std::function<void(const std::string&)>& write_;
    std::chrono::steady_clock::time_point shown_{};
    std::string phase_ = "walking";
    uint32_t files_ = 0;
    int percent_ = 0;
};

bool IsDriveLetterAndColon(const std::string& argument) {
    // OR-ing 0x20 lowercases an ASCII letter, so C: and c: both match. An empty argument gives 0,
    // which fails the range test.
    const char letter = static_cast<char>(argument.empty() ? 0 : argument[0] | 0x20);
    return argument.size() == 2 && argument[1] == ':' && letter >= 'a' && letter <= 'z';
}

}  // namespace

int RunVxScan(const std::vector<std::string>& arguments, VxScanPlatform& platform) {
    // Every argument error writes the problem and the usage text, then returns 2.
    const auto fail = [&](const std::string& problem) {
        platform.writeError("vxscan: " + problem + "\n" + kUsage);
        return 2;
    };
    if (arguments.empty()) return fail("no scan kind");
    ScanInputs inputs;
    const std::string& kind = arguments[0];
    if (kind == "space") {
        inputs.kind = ScanKind::FreeSpace;
    } else if (kind == "changes") {
        inputs.kind = ScanKind::Changes;
    } else if (kind == "duplicates") {
        inputs.kind = ScanKind::Duplicates;
    } else {
        return fail("unknown scan kind \"" + kind + "\"");
    }
    // Defaults before the options: the current folder for the report, the built-in temporary
    // masks, and system files left out.
    inputs.reportFolder = ".";
    inputs.tempMasks = " *.bak, *.tmp, *.temp, *.$$$, *.@@@, *.~*, *.*~, *.---, *.chk, *.dmp, ~$*.*, *.___, *.ncb, thumbs.db";
    inputs.excludeSystem = true;
    bool keepImage = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Consumes the next argument as the option's value by advancing i, so the loop skips it;
        // null when the option is the last argument.
        const auto value = [&]() -> const std::string* {
            return i + 1 < arguments.size() ? &arguments[++i] : nullptr;
        };
        if (argument == "--out") {
            const std::string* folder = value();
            if (!folder) return fail("--out needs a folder");
            inputs.reportFolder = *folder;
        } else if (argument == "--results") {
            const std::string* text = value();
            if (!text) return fail("--results needs a number");
            const auto count = ParseWhole<int>(*text);
            if (!count || *count < 10 || *count > 500) return fail("--results takes a number from 10 to 500");
            // The 10 to 500 check above keeps the value within int16_t.
            inputs.resultCount = static_cast<int16_t>(*count);
        } else if (argument == "--threads") {
            const std::string* text = value();
            const auto count = text ? ParseWhole<int>(*text) : std::nullopt;
            if (!count || *count < 1 || *count > 64) return fail("--threads takes a number from 1 to 64");
            inputs.hashThreads = static_cast<unsigned>(*count);
        } else if (argument == "--list-threads") {
            const std::string* text = value();
            const auto count = text ? ParseWhole<int>(*text) : std::nullopt;
            if (!count || *count < 0 || *count > 64)
                return fail("--list-threads takes a number from 0 to 64");
            inputs.listThreads = *count;
        } else if (argument == "--temp-masks") {
            const std::string* text = value();
            if (!text) return fail("--temp-masks needs a text");
            inputs.tempMasks = *text;
        } else if (argument == "--keep-image") {
            keepImage = true;
        } else if (argument == "--include-system") {
            inputs.excludeSystem = false;
        } else if (argument.rfind("--", 0) == 0) {
            return fail("unknown option " + argument);
        } else if (platform.driveLetters && IsDriveLetterAndColon(argument)) {
            const std::string drive = {static_cast<char>(argument[0] & ~0x20), ':'};
            if (!platform.isFolder(drive + "\\")) return fail("no such drive: " + argument);
            inputs.roots.push_back(drive);
        } else {
            if (!platform.isFolder(argument)) return fail("no such folder: " + argument);
            inputs.roots.push_back(platform.absolute(argument));
        }
    }
    if (inputs.roots.empty()) return fail("no folder to scan");
    // Checked only after all options, so the last --out given is the one used, then made absolute.
    if (!platform.isFolder(inputs.reportFolder)) return fail("no such folder: " + inputs.reportFolder);
    inputs.reportFolder = platform.absolute(inputs.reportFolder);
    // Without this callback, windowsDir stays unset.
    if (platform.windowsFolder) inputs.windowsDir = platform.windowsFolder();

    ScanServices services;
    services.files = platform.files;
    services.measure = platform.measure;
    services.imageName = platform.imageName;
    services.now = platform.now;
    services.toLocalTime = platform.toLocalTime;
    services.calcFile = platform.calcFile;
    ConsoleProgress progress(platform.writeError);
    ScanEngine engine(inputs, services, progress);
    engine.Execute();
    // Ends the progress line with a line break even when the last update was throttled.
    progress.Finish();
    // Runs only for changes scans, with the --keep-image choice, before the report's outcome is
    // checked.
    if (inputs.kind == ScanKind::Changes) KeepOrDropNewImages(*platform.files, inputs.reportFolder, keepImage);
    if (engine.ReportFailed()) {
        platform.writeError("vxscan: cannot write " + engine.ReportPath() + "\n");
        return 1;
    }
    return 0;
}

}  // namespace vx
