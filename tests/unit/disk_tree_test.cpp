// The wizard's disk tree and the same-disk test of duplicates scans, on folder trees scripted in
// memory.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "scan/disk_tree.h"
#include "scan/same_disk.h"

namespace vx {
namespace {

// Folders by path; every listing is counted, so that a test can see what was read.
struct Folders {
    std::map<std::string, std::vector<FolderEntry>> children;
    std::map<std::string, int> listed;
    // The returned lambda captures this, so the Folders object must outlive the tree that holds
    // the lister and must not be moved; each test declares it before the tree for that reason.
    FolderLister Lister() {
        return [this](const std::string& path) {
            ++listed[path];
            const auto found = children.find(path);
            // A path with no entry lists as empty, the same as a folder with no subfolders, so
            // leaves such as C:\Work\a need no entry of their own.
            return found == children.end() ? std::vector<FolderEntry>{} : found->second;
        };
    }
};

// Work lists b before a, so a sorted listing can be told from one in the system's order. The entry
// flagged true is System Volume Information, which the tree leaves out when built with true and
// shows when built with false.
Folders SampleDisk() {
    Folders folders;
    folders.children["C:"] = {{"Work"}, {".git"}, {"System Volume Information", true}, {"docs"}};
    folders.children["C:\\Work"] = {{"b"}, {"a"}};
    folders.children["C:\\Work\\b"] = {{"deep"}};
    folders.children["C:\\Work\\b\\deep"] = {{"deeper"}};
    folders.children["C:\\docs"] = {};
    return folders;
}

// Linear search of the parent's children by displayed text; it returns kNoNode when none matches,
// so tests can assert that a folder was left out.
NodeId ChildNamed(const DiskTree& tree, NodeId parent, const std::string& text) {
    for (NodeId child : tree.Node(parent).children) {
        if (tree.Node(child).text == text) return child;
    }
    return kNoNode;
}

// Keeps the order of the ids, so comparisons check the order of children as well as which ones are
// there.
std::vector<std::string> Texts(const DiskTree& tree, const std::vector<NodeId>& ids) {
    std::vector<std::string> texts;
    for (NodeId id : ids) texts.push_back(tree.Node(id).text);
    return texts;
}

TEST(DiskTree, ATickedDiskGetsItsFoldersWithChainsOfFirstSubfolders) {
    Folders folders = SampleDisk();
    DiskTree tree(folders.Lister(), true);
    // A disk added ticked is listed at once, and its folders keep the lister's order, so Work
    // comes before docs.
    const NodeId c = tree.AddRoot("C:", "Local Disk (C:)", 1, true);
    EXPECT_EQ(Texts(tree, tree.Node(c).children), (std::vector<std::string>{"Work", "docs"}))
        << "dot folders and system folders left out, in the system's order until opened";
    const NodeId work = ChildNamed(tree, c, "Work");
    // Work's chain: its first subfolder "b", then b's first "deep", then "deeper".
    EXPECT_EQ(Texts(tree, tree.Node(work).children), (std::vector<std::string>{"b"}));
    const NodeId b = ChildNamed(tree, work, "b");
    const NodeId deep = ChildNamed(tree, b, "deep");
    ASSERT_NE(deep, kNoNode);
    EXPECT_EQ(tree.Node(deep).path, "C:\\Work\\b\\deep");
    EXPECT_TRUE(tree.Expandable(work));
    EXPECT_FALSE(tree.Expandable(ChildNamed(tree, c, "docs"))) << "no subfolder, no expand button";
    // Every node loaded under a root added ticked starts ticked.
    for (NodeId id : tree.AllNodes()) EXPECT_EQ(tree.Node(id).state, TickState::Ticked) << tree.Node(id).path;
    // listed only gets a key when a path is actually read, so count() is zero for a folder that
    // was never listed.
    EXPECT_EQ(folders.listed.count("C:\\Work\\a"), 0u) << "siblings of the chain are not read";
}

TEST(DiskTree, AnUntickedDiskIsOnlyMarkedUntilOpenedAndOpeningReadsAfresh) {
    Folders folders = SampleDisk();
    DiskTree tree(folders.Lister(), true);
    // Added unticked, the root is not listed, yet Expandable is already true before its folders
    // are known.
    const NodeId c = tree.AddRoot("C:", "C", 1, false);
    EXPECT_TRUE(tree.Node(c).children.empty());
    EXPECT_TRUE(tree.Expandable(c));
    EXPECT_EQ(folders.listed.count("C:"), 0u);
    // The first Expand lists the folder and returns true; a second Expand of the same node returns
    // false without reading again.
    ASSERT_TRUE(tree.Expand(c));
    const NodeId work = ChildNamed(tree, c, "Work");
    ASSERT_TRUE(tree.Expand(work));
    EXPECT_EQ(Texts(tree, tree.Node(work).children), (std::vector<std::string>{"a", "b"}))
        << "sorted once loaded";
    EXPECT_FALSE(tree.Expand(work)) << "read once";
    // Folders loaded under an unticked parent start unticked.
    EXPECT_EQ(tree.Node(ChildNamed(tree, work, "a")).state, TickState::Unticked);
}

TEST(DiskTree, SystemFoldersShowWhenSystemFilesAreScanned) {
    Folders folders = SampleDisk();
    // With false, the System Volume Information folder appears, while the dot folder .git is still
    // left out.
    DiskTree tree(folders.Lister(), false);
    const NodeId c = tree.AddRoot("C:", "C", 1, true);
    EXPECT_NE(ChildNamed(tree, c, "System Volume Information"), kNoNode);
    EXPECT_EQ(ChildNamed(tree, c, ".git"), kNoNode);
}

TEST(DiskTree, TicksSpreadDownAndAncestorsFollowTheirChildren) {
    Folders folders = SampleDisk();
    DiskTree tree(folders.Lister(), true);
    const NodeId c = tree.AddRoot("C:", "C", 1, false);
    tree.Expand(c);
    const NodeId work = ChildNamed(tree, c, "Work");
    tree.Expand(work);
    const NodeId a = ChildNamed(tree, work, "a"), b = ChildNamed(tree, work, "b");

    // Ticking b also ticks deep, which was already loaded below it. Work then has one ticked and
    // one unticked child, so it becomes Partly, and that Partly state climbs to C.
    tree.Toggle(b);
    EXPECT_EQ(tree.Node(b).state, TickState::Ticked);
    EXPECT_EQ(tree.Node(ChildNamed(tree, b, "deep")).state, TickState::Ticked) << "loaded descendants too";
    EXPECT_EQ(tree.Node(work).state, TickState::Partly) << "a stays unticked";
    EXPECT_EQ(tree.Node(c).state, TickState::Partly)
        << "a partly ticked child makes its parent partly ticked";
    EXPECT_TRUE(tree.AnyTicked());

    // With a and b both ticked, Work becomes Ticked, but C stays Partly because docs is unticked.
    tree.Toggle(a);
    EXPECT_EQ(tree.Node(work).state, TickState::Ticked) << "both children ticked";
    EXPECT_EQ(tree.Node(c).state, TickState::Partly) << "docs is still unticked";

    tree.Toggle(c);  // partly ticked: everything unticked
    for (NodeId id : tree.AllNodes())
        EXPECT_EQ(tree.Node(id).state, TickState::Unticked) << tree.Node(id).path;
    // Once every node is unticked, AnyTicked reports false; the ancestors follow the children down
    // to Unticked as well.
    EXPECT_FALSE(tree.AnyTicked());
}

TEST(DiskTree, TheScanGetsTheTopmostTickedNodesInTreeOrder) {
    Folders folders = SampleDisk();
    folders.children["D:"] = {{"x"}};
    DiskTree tree(folders.Lister(), true);
    // D is added before C and with a lowercase path; SortRoots puts C first because letter case is
    // ignored, and "d:" keeps its own spelling in the result.
    const NodeId d = tree.AddRoot("d:", "D", 2, true);
    const NodeId c = tree.AddRoot("C:", "C", 1, false);
    tree.SortRoots();
    EXPECT_EQ(Texts(tree, tree.Roots()), (std::vector<std::string>{"C", "D"}))
        << "by path, letter case ignored";
    tree.Expand(c);
    const NodeId work = ChildNamed(tree, c, "Work");
    tree.Expand(work);
    tree.Toggle(ChildNamed(tree, work, "b"));  // two levels down
    // Walking the tree in order: C and Work are only Partly, so the walk goes down to b and
    // reports it. d: is ticked as a whole disk, so only its root path is reported and none of its
    // folders.
    EXPECT_EQ(tree.TopmostTickedPaths(), (std::vector<std::string>{"C:\\Work\\b", "d:"}))
        << "just the ticked folder, not the disk holding it";
    (void)d;
}

std::vector<DriveRecord> Drives() {
    // Only kind and Name are set; resolution goes through the lambdas below.
    return {{.kind = DriveKind::Fixed, .Name = "C:"},
            {.kind = DriveKind::Network, .Name = "M:"},
            {.kind = DriveKind::Network, .Name = "N:"},
            {.kind = DriveKind::Fixed, .Name = "S:"},
            {.kind = DriveKind::NetworkFolder, .Name = "\\\\srv\\share"}};
}

DiskResolution Resolution() {
    DiskResolution resolution;
    // M: and N: both map to one share, so they are two names for one place.
    resolution.remoteName = [](const std::string& drive) -> std::optional<std::string> {
        if (drive == "M:" || drive == "N:") return "\\\\srv\\share";
        return std::nullopt;
    };
    resolution.deviceName = [](const std::string& drive) -> std::optional<std::string> {
        if (drive == "S:") return "\\??\\C:\\Data";
        return "\\Device\\HarddiskVolume1";
    };
    return resolution;
}

TEST(SameDisk, NetworkDrivesAndSubstitutesAreResolved) {
    const auto drives = Drives();
    const auto resolution = Resolution();
    // Q: is missing from the drive list and comes back as given; a plain folder comes back
    // unchanged as well.
    const std::pair<const char*, const char*> cases[] = {
        {"M:", "\\\\srv\\share"}, {"N:", "\\\\srv\\share"},
        {"S:", "C:\\Data"},       {"C:", "C:"},
        {"C:\\Data", "C:\\Data"}, {"Q:", "Q:"},  // not in the list
    };
    for (const auto& [path, resolved] : cases)
        EXPECT_EQ(ResolveDiskPath(path, drives, resolution), resolved) << path;
}

TEST(SameDisk, TwoNamesOfOnePlaceAreRefusedWithTheMessage) {
    const auto drives = Drives();
    const auto resolution = Resolution();
    const auto refusal = SameDiskRefusal("N:", {"C:", "M:"}, drives, resolution);
    ASSERT_TRUE(refusal.has_value());
    // The message names the new path, the chosen path it clashes with, and the place both resolve
    // to in parentheses; it ends with a space and CRLF.
    EXPECT_EQ(*refusal,
              "You cannot select disks N: and M: (\\\\srv\\share) because they refer to the same "
              "physical disk drive. \r\n");
    // The share added directly as a folder clashes with the chosen "n:", so drive letters are
    // matched regardless of case.
    EXPECT_TRUE(SameDiskRefusal("\\\\srv\\share", {"n:"}, drives, resolution))
        << "the share added as a folder";
    EXPECT_TRUE(SameDiskRefusal("S:", {"C:"}, drives, resolution)) << "a substitute inside a chosen disk";
    EXPECT_TRUE(SameDiskRefusal("C:\\Data\\old", {"S:"}, drives, resolution))
        << "a folder inside a substitute";
    // Containment needs a separator after the prefix: C:\Database begins with C:\Data but is
    // another folder.
    EXPECT_FALSE(SameDiskRefusal("C:\\Database", {"S:"}, drives, resolution))
        << "a longer name is another folder";
    EXPECT_FALSE(SameDiskRefusal("N:", {"C:"}, drives, resolution));
    // With nothing chosen yet, there is nothing to clash with.
    EXPECT_FALSE(SameDiskRefusal("M:", {}, drives, resolution));
}

}  // namespace
}  // namespace vx
