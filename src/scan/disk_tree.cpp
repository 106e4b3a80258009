/*
 * Keeps a folder tree for tick-box selection. Nodes live in a flat vector and are addressed by
 * index, each with its parent and its child list. Loading is lazy: a ticked root, and each child
 * added, gets one chain of first subfolders so it shows as expandable. Expand replaces that chain
 * with all subfolders, sorted. Ticking sets a whole subtree and recomputes the ancestors, and
 * TopmostTicked descends through partly ticked nodes to the highest fully ticked ones. Removed
 * nodes stay in the vector flagged not alive, so indices never shift.
 */
#include "scan/disk_tree.h"

#include <algorithm>

#include "core/case_fold.h"

namespace vx {

namespace {

std::string ChildPath(const std::string& parent, const std::string& name) {
    // Avoids a doubled separator: "C:\" plus "a" gives "C:\a", and "C:\x" plus "a" gives "C:\x\a".
    if (!parent.empty() && (parent.back() == '\\' || parent.back() == '/')) return parent + name;
    return parent + "\\" + name;
}

}  // namespace

NodeId DiskTree::NewNode(NodeId parent, const std::string& path, const std::string& text, int image,
                         TickState state) {
    DiskNode node;
    node.path = path;
    node.text = text;
    node.image = image;
    node.state = state;
    node.parent = parent;
    nodes_.push_back(std::move(node));
    // The index is the id. Nothing shown erases from nodes_, so ids stay valid.
    const auto id = static_cast<NodeId>(nodes_.size() - 1);
    // The parent is looked up after push_back, because growing the vector would invalidate any
    // reference taken before it.
    if (parent != kNoNode) At(parent).children.push_back(id);
    return id;
}

NodeId DiskTree::AddRoot(const std::string& path, const std::string& text, int image, bool ticked) {
    const NodeId id = NewNode(kNoNode, path, text, image, ticked ? TickState::Ticked : TickState::Unticked);
    roots_.push_back(id);
    // A ticked root lists its subfolders at once. An unticked one is only flagged, without reading
    // the disk.
    if (ticked)
        AddChildren(id);
    else
        At(id).markedExpandable = true;
    return id;
}

void DiskTree::SortRoots() {
    SortChildren(roots_);
}

void DiskTree::SortChildren(std::vector<NodeId>& ids) const {
    // stable_sort keeps paths that differ only in case in their insertion order.
    std::stable_sort(ids.begin(), ids.end(), [this](NodeId a, NodeId b) {
        return CompareIgnoreCase(Node(a).path, Node(b).path) < 0;
    });
}

bool DiskTree::Expandable(NodeId id) const {
    const DiskNode& node = Node(id);
    // A flagged node that has been loaded and found empty stops showing as expandable.
    return !node.children.empty() || (node.markedExpandable && !node.loaded);
}

// Dot folders ("." and "..", and the hidden ones of that name) are never shown; system folders
// only when system files are scanned.
std::vector<FolderEntry> DiskTree::Subfolders(const std::string& path) const {
    std::vector<FolderEntry> shown;
    if (!lister_) return shown;
    for (auto& entry : lister_(path)) {
        // Skips every name that starts with '.', not only "." and "..".
        if (entry.name.empty() || entry.name[0] == '.') continue;
        if (entry.system && excludeSystem_) continue;
        shown.push_back(std::move(entry));
    }
    return shown;
}

void DiskTree::AddChildren(NodeId id) {
    const std::string path = Node(id).path;
    for (const auto& entry : Subfolders(path)) {
        // A new child takes its parent's tick state, so a ticked subtree stays ticked as it loads.
        const NodeId child = NewNode(id, ChildPath(path, entry.name), entry.name, 0, Node(id).state);
        // The chain gives the child a child of its own when one exists, so it shows as expandable.
        AddChain(child);
    }
}

// The first subfolder, its first subfolder, and so on down to a folder without any.
void DiskTree::AddChain(NodeId id) {
    NodeId at = id;
    // A folder link that leads back up would make the chain endless; no real path is this deep.
    for (int depth = 0; depth < 256; ++depth) {
        const std::string path = Node(at).path;
        const auto folders = Subfolders(path);
        if (folders.empty()) return;
        at = NewNode(at, ChildPath(path, folders.front().name), folders.front().name, 0, Node(at).state);
    }
}

void DiskTree::Remove(NodeId id) {
    // Recursively drops the subtree from its parent lists. The vector entries stay, flagged not
    // alive.
    for (NodeId child : Node(id).children) Remove(child);
    At(id).children.clear();
    At(id).alive = false;
}

bool DiskTree::Expand(NodeId id) {
    // Loads only once; a second call returns false and changes nothing.
    if (!Valid(id) || Node(id).loaded) return false;
    // Drops the placeholder chain before listing the real subfolders.
    for (NodeId child : Node(id).children) Remove(child);
    At(id).children.clear();
    AddChildren(id);
    At(id).loaded = true;
    // Sorted in a copy, then assigned back.
    std::vector<NodeId> children = Node(id).children;
    SortChildren(children);
    At(id).children = std::move(children);
    return true;
}

void DiskTree::SetSubtree(NodeId id, TickState state) {
    // Only nodes already loaded are reached; children added later inherit the state in
    // AddChildren.
    At(id).state = state;
    for (NodeId child : Node(id).children) SetSubtree(child, state);
}

void DiskTree::UpdateAncestors(NodeId id) {
    for (NodeId at = Node(id).parent; at != kNoNode; at = Node(at).parent) {
        bool anyTicked = false, anyUnticked = false, anyPartly = false;
        for (NodeId child : Node(at).children) {
            switch (Node(child).state) {
                case TickState::Ticked:
                    anyTicked = true;
                    break;
                case TickState::Unticked:
                    anyUnticked = true;
                    break;
                case TickState::Partly:
                    anyPartly = true;
                    break;
            }
        }
        // Any partly ticked child, or a mix of ticked and unticked children, makes the parent
        // Partly. All ticked gives Ticked, and all unticked gives Unticked.
        At(at).state = anyPartly || (anyTicked && anyUnticked) ? TickState::Partly
                       : anyTicked                             ? TickState::Ticked
                                                               : TickState::Unticked;
    }
}

void DiskTree::Toggle(NodeId id) {
    if (!Valid(id)) return;
    // Both Ticked and Partly nodes become Unticked; only an Unticked node becomes Ticked.
    SetSubtree(id, Node(id).state == TickState::Unticked ? TickState::Ticked : TickState::Unticked);
    UpdateAncestors(id);
}

bool DiskTree::AnyTicked() const {
    return std::any_of(roots_.begin(), roots_.end(),
                       [this](NodeId id) { return Node(id).state != TickState::Unticked; });
}

void DiskTree::CollectTopmost(NodeId id, std::vector<NodeId>& out) const {
    const DiskNode& node = Node(id);
    // Below a ticked node nothing more is collected, and unticked nodes are skipped along with
    // their subtrees.
    if (node.state == TickState::Ticked) {
        out.push_back(id);
    } else if (node.state == TickState::Partly) {
        for (NodeId child : node.children) CollectTopmost(child, out);
    }
}

std::vector<NodeId> DiskTree::TopmostTicked() const {
    std::vector<NodeId> out;
    for (NodeId root : roots_) CollectTopmost(root, out);
    return out;
}

std::vector<std::string> DiskTree::TopmostTickedPaths() const {
    std::vector<std::string> paths;
    for (NodeId id : TopmostTicked()) paths.push_back(Node(id).path);
    return paths;
}

bool DiskTree::Within(NodeId node, NodeId ancestor) const {
    // A node counts as within itself.
    for (NodeId at = node; at != kNoNode; at = Node(at).parent) {
        if (at == ancestor) return true;
    }
    return false;
}

std::vector<NodeId> DiskTree::AllNodes() const {
    std::vector<NodeId> out;
    // std::function lets the lambda call itself. The order is pre-order, and removed nodes are not
    // reached because their parents' child lists were cleared.
    std::function<void(NodeId)> walk = [&](NodeId id) {
        out.push_back(id);
        for (NodeId child : Node(id).children) walk(child);
    };
    for (NodeId root : roots_) walk(root);
    return out;
}

}  // namespace vx
