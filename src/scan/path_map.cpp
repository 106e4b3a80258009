/*
 * Keeps the lines of a disk's path map in a tree of sorted levels and finds them by line text, by
 * file name or by position. Add and the Find methods walk down from the root one part at a time,
 * and each step is a binary search with case ignored. A Chain records the (level, position) pairs
 * of that walk, and PositionOf, LineOf and Erase all work from it. The leaf counts in every level
 * let FindIndex and PositionOf turn a position into a chain and back, so every change must keep
 * them in step with the entries below. Entry text is only ever appended to a level's string;
 * Compact drops what erased entries leave behind.
 */
#include "scan/path_map.h"

#include <algorithm>

#include "core/case_fold.h"

namespace vx {

// A leaf counts as one line, and a folder counts as every line below it.
size_t PathMap::Entry::Leaves() const {
    return child ? child->leaves : 1;
}

PathMap::PathMap(char separator) : separator_(separator), root_(std::make_unique<Level>()) {}
PathMap::~PathMap() = default;
PathMap::PathMap(PathMap&&) noexcept = default;
PathMap& PathMap::operator=(PathMap&&) noexcept = default;

// Example with a backslash separator: a\b.txt TAB 12 gives "a" and "b.txt TAB 12", so the text of
// a leaf keeps its tab and size.
std::vector<std::string_view> PathMap::Split(std::string_view line) const {
    std::vector<std::string_view> parts;
    // Only the path before the tab is split: the size never holds a separator.
    const size_t tab = line.find('\t');
    const size_t pathEnd = tab == std::string_view::npos ? line.size() : tab;
    size_t start = 0;
    for (size_t at = line.find(separator_); at != std::string_view::npos && at < pathEnd;
         at = line.find(separator_, start)) {
        parts.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    // The last part runs to the end of the line. A line with no separator gives one part.
    parts.push_back(line.substr(start));
    return parts;
}

// The first entry whose text is not below `text` with case ignored. Any entries that equal it with
// case ignored follow from here, leaves and folders mixed.
size_t PathMap::LowerBound(const Level& level, std::string_view text) {
    const auto it = std::lower_bound(level.entries.begin(), level.entries.end(), text,
                                     [&level](const Entry& entry, std::string_view value) {
                                         return CompareIgnoreCase(level.TextOf(entry), value) < 0;
                                     });
    return static_cast<size_t>(it - level.entries.begin());
}

void PathMap::Add(std::string_view line) {
    if (line.empty()) return;
    const auto parts = Split(line);
    // Known first, so that the leaf counts on the way down are raised only for a new line.
    if (!FindLine(line).empty()) return;
    Level* level = root_.get();
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool leaf = i + 1 == parts.size();
        // Every level on the way, the root first, counts the new line. Nothing after this point
        // can skip the insert, so each count stays equal to the leaves below it.
        level->leaves++;
        size_t at = LowerBound(*level, parts[i]);
        // Among entries equal with case ignored, a folder is found by its kind.
        while (!leaf && at < level->entries.size() && SameIgnoringCase(level->TextAt(at), parts[i]) &&
               !level->entries[at].child)
            ++at;
        // Appends the part to the level's text and inserts its entry at `at`, which keeps the
        // level sorted with case ignored. A new leaf goes before any entries equal to it with case
        // ignored.
        const auto insert = [&](std::unique_ptr<Level> child) {
            Entry entry{static_cast<uint32_t>(level->text.size()), static_cast<uint32_t>(parts[i].size()), std::move(child)};
            level->text.append(parts[i]);
            level->entries.insert(level->entries.begin() + static_cast<long>(at), std::move(entry));
        };
        if (leaf) {
            insert(nullptr);
            return;
        }
        // An existing folder of the same name in any letter case is reused. The line joins it
        // under the spelling that folder first had.
        if (at == level->entries.size() || !SameIgnoringCase(level->TextAt(at), parts[i]) ||
            !level->entries[at].child) {
            insert(std::make_unique<Level>());
        }
        level = level->entries[at].child.get();
    }
}

size_t PathMap::Count() const {
    return root_->leaves;
}

PathMap::Chain PathMap::FindLine(std::string_view line) const {
    if (line.empty()) return {};
    const auto parts = Split(line);
    Chain chain;
    Level* level = root_.get();
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool leaf = i + 1 == parts.size();
        size_t at = LowerBound(*level, parts[i]);
        // Among the entries equal with case ignored, the first of the wanted kind is taken: a
        // folder for inner parts and a leaf for the last part.
        for (; at < level->entries.size() && SameIgnoringCase(level->TextAt(at), parts[i]); ++at) {
            if ((level->entries[at].child == nullptr) == leaf) break;
        }
        if (at == level->entries.size() || !SameIgnoringCase(level->TextAt(at), parts[i])) return {};
        chain.emplace_back(level, at);
        if (leaf) return chain;
        level = level->entries[at].child.get();
    }
    return {};
}

PathMap::Chain PathMap::FindName(std::string_view relativePath) const {
    const auto parts = Split(relativePath);
    Chain chain;
    Level* level = root_.get();
    // Every part but the last is a folder, matched with case ignored.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        size_t at = LowerBound(*level, parts[i]);
        while (at < level->entries.size() && SameIgnoringCase(level->TextAt(at), parts[i]) &&
               !level->entries[at].child)
            ++at;
        if (at == level->entries.size() || !SameIgnoringCase(level->TextAt(at), parts[i])) return {};
        chain.emplace_back(level, at);
        level = level->entries[at].child.get();
    }
    // Leaves of the name are together: the tab sorts before every character a name can hold.
    const std::string prefix = std::string(parts.back()) + '\t';
    for (size_t at = LowerBound(*level, parts.back()); at < level->entries.size(); ++at) {
        const Entry& entry = level->entries[at];
        const std::string_view head = level->TextOf(entry).substr(0, prefix.size());
        // Stops only once the head sorts after the prefix with case ignored. A head equal to it
        // only with case ignored is passed over, so "readme.txt TAB 5" does not match the name
        // README.txt, while a "README.txt TAB 9" further on does.
        if (!SameIgnoringCase(head, prefix) && CompareIgnoreCase(head, prefix) > 0) break;
        if (!entry.child && head == prefix) {
            chain.emplace_back(level, at);
            return chain;
        }
    }
    return {};
}

PathMap::Chain PathMap::FindIndex(size_t index) const {
    // A valid index keeps every inner scan inside its level, because the entries' leaves add up to
    // more than what is left of the index.
    if (index >= Count()) return {};
    Chain chain;
    Level* level = root_.get();
    for (;;) {
        size_t at = 0;
        // Entries that end before the index are skipped whole. Example: a folder A holding 3
        // lines, then a leaf B, with index 3. A takes 3 off, leaving 0, and B is chosen.
        for (; at < level->entries.size(); ++at) {
            const size_t leaves = level->entries[at].Leaves();
            if (index < leaves) break;
            index -= leaves;
        }
        chain.emplace_back(level, at);
        Entry& entry = level->entries[at];
        if (!entry.child) return chain;
        level = entry.child.get();
    }
}

// The inverse of FindIndex: at each level of the chain, it adds the lines of every entry before
// the chosen one.
size_t PathMap::PositionOf(const Chain& chain) {
    size_t position = 0;
    for (const auto& [level, at] : chain) {
        for (size_t i = 0; i < at; ++i) position += level->entries[i].Leaves();
    }
    return position;
}

std::string PathMap::LineOf(const Chain& chain) const {
    std::string line;
    for (size_t i = 0; i < chain.size(); ++i) {
        // A folder may have an empty name ("\\name" in a hand-edited image): the separator counts.
        if (i > 0) line += separator_;
        line += chain[i].first->TextAt(chain[i].second);
    }
    return line;
}

void PathMap::Erase(const Chain& chain) {
    // Every level on the chain, the root included, loses the one line before any entry goes.
    for (const auto& [level, at] : chain) level->leaves--;
    // From the leaf upwards, levels left empty go with their folder entry.
    for (size_t i = chain.size(); i-- > 0;) {
        auto& [level, at] = chain[i];
        Entry& entry = level->entries[at];
        // The leaf has no child, so it is always erased. The climb stops at the first folder that
        // still holds lines. Erased text stays in the level's string until Compact.
        if (entry.child && entry.child->leaves > 0) break;
        level->entries.erase(level->entries.begin() + static_cast<long>(at));
    }
}

std::string PathMap::Get(size_t index) const {
    const Chain chain = FindIndex(index);
    return chain.empty() ? std::string() : LineOf(chain);
}

long PathMap::IndexOf(std::string_view line) const {
    const Chain chain = FindLine(line);
    return chain.empty() ? -1 : static_cast<long>(PositionOf(chain));
}

long PathMap::IndexOfName(std::string_view relativePath) const {
    const Chain chain = FindName(relativePath);
    return chain.empty() ? -1 : static_cast<long>(PositionOf(chain));
}

void PathMap::Delete(size_t index) {
    const Chain chain = FindIndex(index);
    if (!chain.empty()) Erase(chain);
}

void PathMap::Clear() {
    // A fresh root drops every level at once and sets Count back to zero.
    root_ = std::make_unique<Level>();
}

std::optional<std::string> PathMap::RemoveLine(std::string_view line) {
    const Chain chain = FindLine(line);
    if (chain.empty()) return std::nullopt;
    // Read before Erase, because Erase destroys the entries the chain points at.
    std::string found = LineOf(chain);
    Erase(chain);
    return found;
}

std::optional<std::string> PathMap::RemoveName(std::string_view relativePath) {
    const Chain chain = FindName(relativePath);
    if (chain.empty()) return std::nullopt;
    std::string found = LineOf(chain);
    Erase(chain);
    return found;
}

std::optional<std::string> PathMap::TakeFirst() {
    const Chain chain = FindIndex(0);
    if (chain.empty()) return std::nullopt;
    std::string found = LineOf(chain);
    Erase(chain);
    return found;
}

// Goes depth first in entry order, the same order FindIndex counts in, so the n-th call gets the
// same text as Get(n).
void PathMap::ForEach(const std::function<void(const std::string& line)>& visit) const {
    std::string prefix;
    const std::function<void(const Level&)> walk = [&](const Level& level) {
        for (const Entry& entry : level.entries) {
            if (!entry.child) {
                std::string line = prefix;
                line += level.TextOf(entry);
                visit(line);
                continue;
            }
            const size_t length = prefix.size();
            prefix += level.TextOf(entry);
            prefix += separator_;
            walk(*entry.child);
            // Restores the parent's path, so the next sibling does not inherit this folder's name.
            prefix.resize(length);
        }
    };
    walk(*root_);
}

void PathMap::Compact() {
    const std::function<void(Level&)> compact = [&](Level& level) {
        // The text of entries that were deleted goes too.
        size_t total = 0;
        for (const Entry& entry : level.entries) total += entry.length;
        std::string text;
        text.reserve(total);
        for (Entry& entry : level.entries) {
            // Read from the old string, which stays whole until the new one replaces it after the
            // loop.
            const std::string_view own = level.TextOf(entry);
            entry.offset = static_cast<uint32_t>(text.size());
            text.append(own);
            if (entry.child) compact(*entry.child);
        }
        level.text = std::move(text);
        level.text.shrink_to_fit();
        level.entries.shrink_to_fit();
    };
    compact(*root_);
}

std::string PathMap::SaveText() const {
    std::string text;
    ForEach([&](const std::string& line) {
        text += line;
        text += "\r\n";
    });
    return text;
}

}  // namespace vx
