// The results browser's lists at full size: a generated report of 500,000 entries of each kind is
// loaded the way the browser loads it (batches moved into the shown list), then sorted by every
// column both ways. Prints the load time, the bytes per entry beyond the path text, and the sort
// times.
//
//   vx_results_bench [entries]
//   vx_results_bench --report space|changes|duplicates FILE
// The second form loads a report file as the browser does (read whole, every listed file checked
// to be there, batches moved into the three lists) and prints the time and the lists' sizes; run
// it under /usr/bin/time -v for the peak memory (bench/scale_bench.sh does).
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "scan/report.h"
#include "scan/report_loader.h"
#include "scan/result_list.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall time and the process's processor time: on a shared machine the second is the steadier one.
struct Stopwatch {
    // Both clocks are read when the stopwatch is constructed; the methods return the seconds since
    // then.
    Clock::time_point wall = Clock::now();
    std::clock_t cpu = std::clock();
    double Wall() const { return std::chrono::duration<double>(Clock::now() - wall).count(); }
    // std::clock counts processor time of the whole process, in CLOCKS_PER_SEC ticks.
    double Cpu() const { return static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

// Paths shaped like a user's disk: a few top folders, nested project folders, numbered files with
// one of some thirty extensions.
vx::FoundList MakeFiles(size_t count, bool groups) {
    static const char* kExtensions[] = {"txt", "jpg", "png", "doc",  "docx", "xls",  "pdf", "zip",
                                        "iso", "mp3", "mp4", "avi",  "exe",  "dll",  "tmp", "log",
                                        "ini", "cpp", "h",   "json", "xml",  "html", "css", "js",
                                        "bak", "dat", "bin", "7z",   "wav",  "mkv"};
    static const char* kTops[] = {"C:\\Users\\Example\\Documents\\", "C:\\Users\\Example\\Pictures\\",
                                  "D:\\Archive\\", "C:\\Program Files\\Some Vendor\\", "E:\\Media\\Video\\"};
    vx::FoundList files(count);
    // xorshift state: each call to next shifts and mixes it three times and returns the new state.
    uint64_t seed = 88172645463325252ull;
    const auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    uint32_t group = 0;
    for (size_t i = 0; i < count; ++i) {
        vx::TFound& file = files[i];
        const uint64_t r = next();
        // Different slices of r choose the top folder (r % 5), the project (of 300), the part (of
        // 20) and the extension (of 30); File_i keeps every path unique.
        file.Path = std::string(kTops[r % 5]) + "Project " + std::to_string(r / 5 % 300) + "\\part" +
                    std::to_string(r / 1500 % 20) + "\\File_" + std::to_string(i) + "." +
                    kExtensions[r / 140000 % 30];
        // Sizes fall below 5,000,000,000 bytes.
        file.Size = r / 7 % 5000000000ull;
        file.LastAccessTime = 130000000000000000ull + next() % 10000000000000000ull;
        file.LastWriteTime = 130000000000000000ull + next() % 10000000000000000ull;
        file.CreationTime = 129000000000000000ull;
        // next() % 2000001 gives 0 to 2,000,000, so the change runs from -1,000,000 to +1,000,000.
        file.SizeDelta = static_cast<int64_t>(next() % 2000001) - 1000000;
        if (groups) {
            // Groups of two to four copies of one content.
            if (i == 0 || next() % 3 == 0) ++group;
            // Files of one group share both QuickCrc and Digest, so the loader can see them as
            // copies of one content.
            file.QuickCrc = group;
            file.Digest = vx::Md5Of(std::to_string(group));
        }
    }
    return files;
}

const char* KeyName(vx::ResultSortKey key) {
    switch (key) {
        case vx::ResultSortKey::FileName:
            return "file name";
        case vx::ResultSortKey::Folder:
            return "folder";
        case vx::ResultSortKey::Size:
            return "size";
        case vx::ResultSortKey::SizeDelta:
            return "change";
        case vx::ResultSortKey::AccessDate:
            return "last accessed";
        case vx::ResultSortKey::ModifiedDate:
            return "modified";
        case vx::ResultSortKey::TypeName:
            return "type";
    }
    // Reached only for a value outside the listed keys.
    return "?";
}

// Generates `count` entries into the first section of a report of `kind`, with the other two
// sections empty, writes it as text, loads it as the browser does and measures the load, the
// memory per entry and a sort by each key in both directions.
void Run(vx::ScanKind kind, const char* name, size_t count) {
    const vx::FoundList files = MakeFiles(count, kind == vx::ScanKind::Duplicates);
    const vx::FoundList none;
    vx::ReportContent content;
    content.kind = kind;
    content.first = &files;
    content.second = &none;
    content.third = &none;
    content.creationTime = "12/12/2026 1:05:00 PM";
    const std::string report = vx::WriteReportText(content, nullptr);

    int questions = 0;
    // Counts each name the type table asks about and returns the extension plus " File". A name
    // without a dot makes rfind return npos, and npos + 1 wraps to 0, so the whole name is used.
    auto types = std::make_shared<vx::ResultTypes>([&](std::string_view fileName) {
        ++questions;
        return vx::ResultType{std::string(fileName.substr(fileName.rfind('.') + 1)) + " File", questions};
    });
    std::vector<vx::ResultList> lists;
    // Only the first list of a duplicates run gets true as its second argument.
    for (int i = 0; i < 3; ++i) lists.emplace_back(types, kind == vx::ScanKind::Duplicates && i == 0);
    vx::ResultLoadEvents events;
    size_t calls = 0;
    // Each batch is appended to the list with its section number, so the section must be 0, 1 or
    // 2.
    events.section = [&](int section, vx::ResultList& batch, bool) {
        ++calls;
        lists[static_cast<size_t>(section)].AppendFrom(batch);
    };
    const Stopwatch loading;
    vx::LoadResults(report, kind, types, events);
    const double load = loading.Wall();
    const double loadCpu = loading.Cpu();

    vx::ResultList& list = lists[0];
    // Bytes beyond the path text per entry: 48 MB in all with 20 MB of paths over 500,000 entries
    // gives 56.
    const double grown =
        static_cast<double>(list.MemoryBytes() - list.PathBytes()) / static_cast<double>(list.Size());
    // Measured again after shrinking, so the two figures show the spare capacity growth leaves.
    list.ShrinkToFit();
    const double tight =
        static_cast<double>(list.MemoryBytes() - list.PathBytes()) / static_cast<double>(list.Size());
    std::printf(
        "%s: %zu entries, report %.1f MB, path text %.1f bytes per entry, %d types asked, %zu section "
        "calls\n",
        name, list.Size(), static_cast<double>(report.size()) / 1e6,
        static_cast<double>(list.PathBytes()) / static_cast<double>(list.Size()), questions, calls);
    std::printf(
        "  load %.3f s (processor %.3f s); beyond the path text: %.1f bytes per entry as loaded, "
        "%.1f after shrinking\n",
        load, loadCpu, grown, tight);
    for (auto key : {vx::ResultSortKey::FileName, vx::ResultSortKey::Folder, vx::ResultSortKey::Size,
                     vx::ResultSortKey::SizeDelta, vx::ResultSortKey::AccessDate,
                     vx::ResultSortKey::ModifiedDate, vx::ResultSortKey::TypeName}) {
        double wall[2], cpu[2];
        // Ascending runs first and is stored at index 1; the descending sort then starts from the
        // ascending order.
        for (int ascending = 1; ascending >= 0; --ascending) {
            const Stopwatch sorting;
            list.Sort(key, ascending != 0);
            wall[ascending] = sorting.Wall();
            cpu[ascending] = sorting.Cpu();
        }
        std::printf(
            "  sort by %-13s ascending %.3f s (processor %.3f s), descending %.3f s (processor %.3f s)\n",
            KeyName(key), wall[1], cpu[1], wall[0], cpu[0]);
    }
}

int LoadReportFile(const char* kindName, const char* file) {
    vx::ScanKind kind;
    if (std::strcmp(kindName, "space") == 0) {
        kind = vx::ScanKind::FreeSpace;
    } else if (std::strcmp(kindName, "changes") == 0) {
        kind = vx::ScanKind::Changes;
    } else if (std::strcmp(kindName, "duplicates") == 0) {
        kind = vx::ScanKind::Duplicates;
    } else {
        std::fprintf(stderr, "vx_results_bench: unknown report kind %s\n", kindName);
        return 2;
    }
    // Started before the file is opened, so the read time includes opening and reading it whole.
    const Stopwatch total;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vx_results_bench: cannot read %s\n", file);
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const double read = total.Wall();

    // Types by extension, as the shell names them.
    auto types = std::make_shared<vx::ResultTypes>([](std::string_view fileName) {
        // A name without a dot gets just " File" as its type.
        const size_t dot = fileName.rfind('.');
        return vx::ResultType{
            std::string(dot == std::string_view::npos ? "" : fileName.substr(dot + 1)) + " File", 0};
    });
    std::vector<vx::ResultList> lists;
    for (int i = 0; i < 3; ++i) lists.emplace_back(types, kind == vx::ScanKind::Duplicates && i == 0);
    vx::ResultLoadEvents events;
    events.section = [&](int section, vx::ResultList& batch, bool) {
        lists[static_cast<size_t>(section)].AppendFrom(batch);
    };
    size_t checked = 0;
    // Counts every check; only an existing regular file counts as present, so a directory or
    // missing path does not.
    events.exists = [&](const std::string& path) {
        ++checked;
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    };
    const Stopwatch loading;
    vx::LoadResults(bytes, kind, types, events);
    const double load = loading.Wall();
    const double loadCpu = loading.Cpu();
    // Totals cover all three lists after each one is shrunk.
    size_t memory = 0, paths = 0;
    for (auto& list : lists) {
        list.ShrinkToFit();
        memory += list.MemoryBytes();
        paths += list.PathBytes();
    }
    std::printf(
        "%s report %s: %.1f MB, read %.3f s, loaded %.3f s (processor %.3f s); lists %zu + %zu + %zu "
        "entries, "
        "%zu files checked; lists %.1f MB (path text %.1f MB)\n",
        kindName, file, static_cast<double>(bytes.size()) / 1e6, read, load, loadCpu, lists[0].Size(),
        lists[1].Size(), lists[2].Size(), checked, static_cast<double>(memory) / 1e6,
        static_cast<double>(paths) / 1e6);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--report") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "usage: vx_results_bench --report space|changes|duplicates FILE\n");
            return 2;
        }
        return LoadReportFile(argv[2], argv[3]);
    }
    // An argument that is not a number makes strtoul return 0.
    const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 500000;
    Run(vx::ScanKind::FreeSpace, "free space", count);
    Run(vx::ScanKind::Changes, "changes", count);
    Run(vx::ScanKind::Duplicates, "duplicates", count);
    return 0;
}
