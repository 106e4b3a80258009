#pragma once
// The scan wizard's tree of disks and folders, apart from the tree control: folders are read
// when a node is opened, every folder shown carries a chain of first subfolders so that it gets
// an expand button without the whole disk being read, and ticks spread down to the descendants
// and up to the ancestors as all, none or some.
#include <functional>
#include <string>
#include <vector>

namespace vx {

enum class TickState : int { Unticked = 1, Partly = 2, Ticked = 3 };  // the state image's index

// One subfolder of a listed folder.
struct FolderEntry {
    std::string name;
    bool system = false;  // the folder has the system attribute
};
// The subfolders of a path ("C:" or "C:\Dir"), in the order the system lists them.
using FolderLister = std::function<std::vector<FolderEntry>(const std::string& path)>;

using NodeId = int;
inline constexpr NodeId kNoNode = -1;

struct DiskNode {
    std::string path;  // "C:", "C:\Dir", "\\server\share\Dir"
    std::string text;  // the disk's display name, or the folder's name
    int image = 0;     // the disk's icon; 0 is the folder icon
    TickState state = TickState::Unticked;
    bool loaded = false;            // every subfolder has been read
    bool markedExpandable = false;  // an unticked root: it shows an expand button before any read
    NodeId parent = kNoNode;
    std::vector<NodeId> children;
    bool alive = true;
};

class DiskTree {
public:
    DiskTree(FolderLister lister, bool excludeSystem)
        : lister_(std::move(lister)), excludeSystem_(excludeSystem) {}

    // A disk: ticked, it gets its subfolders (each with its chain of first subfolders) at once;
    // unticked, it is only marked as having some.
    NodeId AddRoot(const std::string& path, const std::string& text, int image, bool ticked);
    // Roots by path, letter case ignored.
    void SortRoots();

    const std::vector<NodeId>& Roots() const { return roots_; }
    const DiskNode& Node(NodeId id) const { return nodes_.at(static_cast<size_t>(id)); }
    bool Valid(NodeId id) const {
        return id >= 0 && static_cast<size_t>(id) < nodes_.size() && nodes_[static_cast<size_t>(id)].alive;
    }
    // Whether the node shows an expand button.
    bool Expandable(NodeId id) const;

    // Opening a node that is not loaded reads its subfolders afresh (the old children and their
    // descendants are gone) and sorts them; true when that happened.
    bool Expand(NodeId id);

    // A click on the node's state image: an unticked node and its descendants become ticked,
    // a ticked or partly ticked one and its descendants unticked; the ancestors follow.
    void Toggle(NodeId id);

    // Next may be pressed: some root is ticked or partly ticked.
    bool AnyTicked() const;
    // The nodes that become scan roots, in tree order: ticked nodes whose parent is not ticked.
    std::vector<NodeId> TopmostTicked() const;
    std::vector<std::string> TopmostTickedPaths() const;
    // True when `node` lies below `ancestor` (or is it).
    bool Within(NodeId node, NodeId ancestor) const;
    // Every node in tree order, for a view that redraws the states.
    std::vector<NodeId> AllNodes() const;

private:
    NodeId NewNode(NodeId parent, const std::string& path, const std::string& text, int image,
                   TickState state);
    std::vector<FolderEntry> Subfolders(const std::string& path) const;
    void AddChildren(NodeId id);
    void AddChain(NodeId id);
    void Remove(NodeId id);
    void SetSubtree(NodeId id, TickState state);
    void UpdateAncestors(NodeId id);
    void SortChildren(std::vector<NodeId>& ids) const;
    void CollectTopmost(NodeId id, std::vector<NodeId>& out) const;
    DiskNode& At(NodeId id) { return nodes_.at(static_cast<size_t>(id)); }

    FolderLister lister_;
    bool excludeSystem_;
    std::vector<DiskNode> nodes_;
    std::vector<NodeId> roots_;
};

}  // namespace vx
