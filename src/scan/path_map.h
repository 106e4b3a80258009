#pragma once
// The path map of a disk (TMapStrings): one line per file, "relative path TAB size", kept as a
// tree split at the path separator. Each level is a list sorted with letter case ignored whose
// entries are folder names (owning the next level) or the last part of a line (a leaf), and which
// knows how many leaves lie below it, so that the i-th line is found without walking everything.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class PathMap {
public:
    explicit PathMap(char separator = '\\');
    ~PathMap();
    PathMap(PathMap&&) noexcept;
    PathMap& operator=(PathMap&&) noexcept;

    // A line already present (letter case ignored) and an empty line change nothing.
    void Add(std::string_view line);
    size_t Count() const;
    bool Empty() const { return Count() == 0; }
    // The i-th line in map order; empty beyond the end.
    std::string Get(size_t index) const;
    // Every part compared with letter case ignored; -1 when absent.
    long IndexOf(std::string_view line) const;
    // The line of the file whatever its size: folders with letter case ignored, the file name
    // with letter case significant; -1 when absent.
    long IndexOfName(std::string_view relativePath) const;
    void Delete(size_t index);
    void Clear();

    // The same operations without positions, for walking a whole map: the line is removed and
    // returned, or nothing when absent.
    std::optional<std::string> RemoveLine(std::string_view line);
    std::optional<std::string> RemoveName(std::string_view relativePath);
    std::optional<std::string> TakeFirst();
    // Every line in map order.
    void ForEach(const std::function<void(const std::string& line)>& visit) const;
    // Every line followed by CR LF, in map order.
    std::string SaveText() const;
    // Gives back the room kept for growth, once the map is complete.
    void Compact();

private:
    struct Level;
    // 16 bytes: the text lives in its level's one string, folder names once per folder.
    struct Entry {
        uint32_t offset = 0;
        uint32_t length = 0;
        std::unique_ptr<Level> child;  // null for a leaf
        size_t Leaves() const;
    };
    struct Level {
        std::vector<Entry> entries;
        std::string text;  // every entry's text, one after another
        size_t leaves = 0;
        std::string_view TextOf(const Entry& entry) const { return {text.data() + entry.offset, entry.length}; }
        std::string_view TextAt(size_t at) const { return TextOf(entries[at]); }
    };
    // The parts of a line: its folders and its leaf text.
    std::vector<std::string_view> Split(std::string_view line) const;
    static size_t LowerBound(const Level& level, std::string_view text);
    // The chain of (level, entry position) down to a leaf; empty when absent.
    using Chain = std::vector<std::pair<Level*, size_t>>;
    Chain FindLine(std::string_view line) const;
    Chain FindName(std::string_view relativePath) const;
    Chain FindIndex(size_t index) const;
    static size_t PositionOf(const Chain& chain);
    std::string LineOf(const Chain& chain) const;
    void Erase(const Chain& chain);

    char separator_;
    std::unique_ptr<Level> root_;
};

}  // namespace vx
