// vxpack PROGRAM FOLDER OUTPUT [LIST]: writes OUTPUT, the program file with the archive of the
// folder's files appended. LIST names the files to take, one a line, in their order in the
// archive; without it every file under FOLDER goes in, in the order of their names.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/text.h"
#include "vxpack.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; false when it cannot be opened or a read fails, while an empty
// file gives true and no bytes.
bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Joins the path's components with backslashes, the archive's separator on every platform, so
// sub/a.txt becomes sub\a.txt.
std::string ArchiveName(const fs::path& relative) {
    std::string name;
    for (const auto& step : relative) {
        if (!name.empty()) name += '\\';
        name += step.string();
    }
    return name;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "vxpack: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for a wrong argument count, 1 from Fail for any other failure, 0 once the file
    // is written.
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: vxpack PROGRAM FOLDER OUTPUT [LIST]\n");
        return 2;
    }
    const fs::path program = argv[1];
    const fs::path folder = argv[2];
    const fs::path output = argv[3];
    std::vector<uint8_t> image;
    if (!ReadFile(program, image)) return Fail("cannot read " + program.string());

    std::vector<std::string> names;
    std::error_code error;
    if (argc == 5) {
        std::vector<uint8_t> list;
        if (!ReadFile(argv[4], list)) return Fail(std::string("cannot read ") + argv[4]);
        // Lines are trimmed and blank ones skipped. Names keep their order and are not checked
        // here; PackDistribution rejects those the archive cannot hold.
        for (const std::string& line : vx::SplitLines(std::string(list.begin(), list.end()))) {
            if (!vx::Trim(line).empty()) names.push_back(vx::Trim(line));
        }
    } else {
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file()) names.push_back(ArchiveName(fs::relative(it->path(), folder)));
        }
        if (error) return Fail("cannot list " + folder.string());
        // Sorting the backslash-joined names makes the archive's order independent of the order
        // the directory listing returns.
        std::sort(names.begin(), names.end());
    }

    std::vector<vx::PackFile> files;
    for (const std::string& name : names) {
        std::string relative = name;
        // Archive names use backslashes, and turning them into slashes lets the file be opened on
        // POSIX systems as well as on Windows.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        vx::PackFile file{name, {}};
        if (!ReadFile(folder / relative, file.bytes))
            return Fail("cannot read " + (folder / relative).string());
        files.push_back(std::move(file));
    }
    std::string problem;
    const auto packed = vx::PackDistribution(image, files, problem);
    if (!packed) return Fail(problem);
    // Writing to OUTPUT.part and renaming it afterwards leaves no half-written OUTPUT when the
    // write fails.
    const fs::path partial = output.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed->data()),
                  static_cast<std::streamsize>(packed->size()));
        out.close();
        // Checked after close, so a failure while flushing is caught too.
        if (!out) return Fail("cannot write " + partial.string());
    }
    fs::rename(partial, output, error);
    if (error) return Fail("cannot write " + output.string());
    std::printf("vxpack: %zu files, %zu bytes\n", files.size(), packed->size());
    return 0;
}
