/*
 * ScanWizardWindow is the Win32 view behind a ScanWizard controller: the controller decides what
 * is shown and calls back through the WizardView methods, while this window sends the form's
 * commands, messages and notifications to it. A scan is started through the context's ScanStarter,
 * reports progress to the form through the UM_SCAN_* messages, and has its current folder polled
 * by a timer every 250 ms. The disk tree keeps each node's NodeId in the item's lParam and the
 * reverse link in items_, and both have to be kept in step whenever a node's children are rebuilt.
 * The changes scan uses a list view instead, whose rows carry their row index.
 */
#include "scan/scan_wizard_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "core/log.h"
#include "core/utf.h"
#include "disks/drive_list.h"
#include "intl/catalogue.h"
#include "platform/win/file_system_win.h"
#include "platform/win/paths_win.h"
#include "scan/disk_images.h"
#include "scan/scan_services_win.h"
#include "scan/scan_thread_win.h"
#include "scan/scan_wizard_form_win.h"
#include "scan/scan_wizard_services_win.h"
#include "scan/temp_masks_win.h"
#include "ui/combo_win.h"
#include "ui/dialogs_win.h"
#include "ui/theme_win.h"

namespace vx {

namespace {

constexpr UINT_PTR kPathTimer = 1;
// Messages of this number are answered with 0 and given no further handling.
constexpr UINT kScanIgnored = WM_USER + 3;

// Adapts TScan to RunningScan; the report loss the wizard asks about is TScan's ReportFailed.
class ThreadScan : public RunningScan {
public:
    explicit ThreadScan(ScanRequest request) : scan_(std::move(request)) {}
    void Cancel() override { scan_.Cancel(); }
    std::string CurrentFolder() const override { return scan_.CurrentFolder(); }
    std::string Faults() const override { return scan_.Faults(); }
    bool ReportLost() const override { return scan_.ReportFailed(); }

private:
    TScan scan_;
};

HICON SmallShellIcon(const std::string& path) {
    SHFILEINFOW info{};
    std::wstring wide = Widen(path);
    // A bare "C:" gets a trailing backslash so that the shell gives the icon of the drive's root.
    if (wide.size() == 2 && wide[1] == L':') wide += L'\\';
    if (!SHGetFileInfoW(wide.c_str(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON)) return nullptr;
    return info.hIcon;
}

void AddIcon(HIMAGELIST list, HICON icon) {
    // A missing icon falls back to the stock application icon, so each call adds exactly one image
    // and the list's indexes stay in step with the drive list.
    if (!icon) icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    ImageList_AddIcon(list, icon);
    DestroyIcon(icon);
}

// State images 1 to 3: a box unticked, partly ticked (a filled square) and ticked; 0 stays empty.
HIMAGELIST StateImages(int size) {
    // No mask is used, since each image fills the whole square with the window colour.
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24, 4, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    for (int state = 0; state < 4; ++state) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        RECT all{0, 0, size, size};
        FillThemed(dc, all, COLOR_WINDOW);
        // The tree treats state index 0 as no image, so that bitmap is left as plain background.
        // With size 16 the margin is 2, so the box spans 2 to 14.
        if (state > 0) {
            const int margin = size / 8;
            RECT box{margin, margin, size - margin, size - margin};
            DrawFrameControl(dc, &box, DFC_BUTTON,
                             DFCS_BUTTONCHECK | DFCS_FLAT | (state == 3 ? DFCS_CHECKED : 0));
            if (state == 2) {
                // With size 16, inner is 5 and the grey square spans 5 to 11, inside the box's
                // frame.
                const int inner = size / 4 + 1;
                RECT square{inner, inner, size - inner, size - inner};
                FillThemed(dc, square, COLOR_GRAYTEXT);
            }
        }
        // The bitmap is taken out of the memory DC before it is added to the list, and is then
        // deleted.
        SelectObject(dc, previous);
        ImageList_Add(list, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return list;
}

bool Ticked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetTicked(HWND box, bool ticked) {
    SendMessageW(box, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

std::unique_ptr<RunningScan> StartThreadScan(const WizardScanStart& start, HWND window,
                                             const std::wstring& digestLibrary) {
    ScanRequest request;
    request.kind = start.kind;
    request.roots = start.roots;
    request.resultCount = start.resultCount;
    request.tempMasks = start.tempMasks;
    request.searchTemp = start.searchTemp;
    request.excludeSystem = start.excludeSystem;
    request.notifyWindow = window;
    request.digestLibrary = digestLibrary;
    // Creating the scan can throw when its thread cannot be started; the null return lets
    // StartScan report a failed start to the controller.
    try {
        return std::make_unique<ThreadScan>(std::move(request));
    } catch (...) {
        return nullptr;  // no thread to be had
    }
}

ScanWizard::Context ScanWizardWindow::ControllerContext(const ScanWizardContext& context) {
    ScanWizard::Context out;
    out.options = context.options;
    out.drives = context.drives;
    Volumes* volumes = context.volumes;
    out.displayName = [volumes](const DriveRecord& drive) {
        return volumes ? GetDisplayName(*volumes, drive.Name, static_cast<int>(drive.kind)) : drive.Name;
    };
    out.listFolders = ListSubfolders;
    out.resolution = SystemDiskResolution();
    out.imageTime = [volumes](const DriveRecord& drive) -> std::optional<std::string> {
        if (!volumes) return std::nullopt;
        return StoredImageTime(*volumes, drive);
    };
    out.format = context.format;
    out.mainCaption = context.mainCaption;
    return out;
}

// The members are built in declaration order, so context_ already holds the moved-in context when
// the form reads its dpi and when ControllerContext reads it; the parameter itself is empty by
// then.
ScanWizardWindow::ScanWizardWindow(HWND owner, ScanKind kind, ScanWizardContext context)
    : context_(std::move(context)),
      kind_(kind),
      form_(CreateScanWizardForm(owner, context_.dpi)),
      wizard_(kind, ControllerContext(context_), *this) {
    // Without a form nothing is wired or filled, and Valid then makes RunScanWizard skip showing
    // the window.
    if (!form_) return;
    digestPath_ = ExeDirectoryWithSlash() + L"vxc.dll";
    designedChangesText_ = WindowTextOf(Item("lblChangesResults"));
    form_->onCommand = [this](const std::string& name) { OnCommand(name); };
    form_->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return OnMessage(message, wParam, lParam);
    };
    form_->onNotify = [this](const std::string& control, NMHDR* header) { return OnNotify(control, header); };
    // A close is allowed only when the controller agrees.
    form_->onCloseQuery = [this] { return wizard_.CloseQuery(); };
    Fill();
}

ScanWizardWindow::~ScanWizardWindow() {
    // The timer is stopped first so that no WM_TIMER reads a scan that is being torn down.
    if (form_) KillTimer(form_->Handle(), kPathTimer);
    scan_.reset();  // a scan still running is cancelled and waited for
    // The scan was given the library's path, so the scan goes before the library is unloaded.
    digests_.reset();
    form_.reset();
    // The form, and the controls that draw from these image lists, go before the lists.
    if (images_) ImageList_Destroy(images_);
    if (states_) ImageList_Destroy(states_);
}

void ScanWizardWindow::Fill() {
    for (const auto& name : KindControls()) {
        if (HWND control = Item(name.c_str()))
            ShowWindow(control, KindControlShown(kind_, name) ? SW_SHOW : SW_HIDE);
    }
    ShowWindow(Item("lblResults"), kind_ == ScanKind::FreeSpace ? SW_SHOW : SW_HIDE);
    ShowWindow(Item("lblChangesResults"), kind_ == ScanKind::FreeSpace ? SW_HIDE : SW_SHOW);
    const Options& options = *context_.options;
    SetTicked(Item("cbTemporary"), options.SearchForTempFiles);
    HWND edit = Item("edtResults");
    // ES_NUMBER lets only digits be typed, and the three-character limit matches the largest
    // value, 500.
    SetWindowLongPtrW(edit, GWL_STYLE, GetWindowLongPtrW(edit, GWL_STYLE) | ES_NUMBER);
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    // The up-down took the edit as its buddy when it was made (it follows it in the table).
    SendMessageW(Item("udResults"), UDM_SETRANGE32, 10, 500);
    // Each arrow click moves the value by 10, with no speed-up after a delay.
    UDACCEL step{0, 10};
    SendMessageW(Item("udResults"), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    // The stored count is clamped to the range, so 5 becomes 10 and 900 becomes 500, and the edit
    // is then filled from the up-down's own position.
    SendMessageW(Item("udResults"), UDM_SETPOS32, 0, std::clamp<int>(options.ResQuanity, 10, 500));
    SetWindowTextOf(edit, std::to_string(SendMessageW(Item("udResults"), UDM_GETPOS32, 0, 0)));
    SendMessageW(Item("pbScanning"), PBM_SETRANGE32, 0, 100);

    // Open runs before the tree or disk list is filled, since both are read from the controller.
    // The images come next because the tree and list index into them.
    wizard_.Open();
    FillImages();
    if (kind_ == ScanKind::Changes)
        FillDiskList();
    else
        FillTree();
    // The controller is asked once after filling so that it can set the buttons for the starting
    // selection.
    wizard_.DiskSelectionChanged();
}

// The Windows folder's icon stands for every folder; each disk has its own, in drive-list order.
void ScanWizardWindow::FillImages() {
    const int size = GetSystemMetricsForDpi(SM_CXSMICON, form_->Dpi());
    // Index 0 is the folder icon and drive i is at i + 1, which is how FillDiskList and the tree
    // nodes' image numbers refer to them.
    images_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8);
    AddIcon(images_, SmallShellIcon(WindowsFolderPath()));
    for (const auto& drive : context_.drives) AddIcon(images_, SmallShellIcon(drive.Name));
    states_ = StateImages(size);
}

void ScanWizardWindow::FillTree() {
    HWND tree = Item("tvDisks");
    TreeView_SetImageList(tree, images_, TVSIL_NORMAL);
    TreeView_SetImageList(tree, states_, TVSIL_STATE);
    for (NodeId root : wizard_.Tree().Roots()) InsertNode(root, TVI_ROOT);
}

void ScanWizardWindow::InsertNode(NodeId id, HTREEITEM parent) {
    const DiskNode& node = wizard_.Tree().Node(id);
    std::wstring text = Widen(node.text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = text.data();
    insert.item.iImage = insert.item.iSelectedImage = node.image;
    // The node's state, 1 to 3, picks the matching box from StateImages.
    insert.item.state = INDEXTOSTATEIMAGEMASK(static_cast<int>(node.state));
    insert.item.stateMask = TVIS_STATEIMAGEMASK;
    // The NodeId travels in lParam so that expansion, clicks and the Space key can find the node
    // again.
    insert.item.lParam = id;
    // An expandable node shows a plus before any of its children are read, so opening it raises
    // TVN_ITEMEXPANDING and NodeExpanding loads it then.
    insert.item.cChildren = wizard_.Tree().Expandable(id) ? 1 : 0;
    auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(Item("tvDisks"), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // If the insert fails, the node and all its children are left out of the tree and out of
    // items_.
    if (!item) return;
    items_[id] = item;
    for (NodeId child : node.children) InsertNode(child, item);
}

void ScanWizardWindow::FillDiskList() {
    HWND list = Item("lvDisks");
    ListView_SetImageList(list, images_, LVSIL_SMALL);
    const auto& rows = wizard_.DiskRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        std::wstring caption = Widen(rows[i].caption);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = caption.data();
        item.iImage = static_cast<int>(i) + 1;
        // The row index in lParam is what SelectedDiskPaths uses to find the row's path, whatever
        // position the control puts the row in.
        item.lParam = static_cast<LPARAM>(i);
        const int at =
            static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        std::wstring time = Widen(rows[i].imageTime);
        LVITEMW sub{};
        sub.iSubItem = 1;
        sub.pszText = time.data();
        // The second column holds the stored image time, taken from the row.
        SendMessageW(list, LVM_SETITEMTEXTW, at, reinterpret_cast<LPARAM>(&sub));
        // Selecting a row here raises LVN_ITEMCHANGED, which reaches the controller since onNotify
        // is wired before Fill runs.
        if (rows[i].selected) ListView_SetItemState(list, at, LVIS_SELECTED, LVIS_SELECTED);
    }
}

void ScanWizardWindow::Centre() {
    RECT window{};
    GetWindowRect(form_->Handle(), &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // The work area leaves out the taskbar. With a work area 1920 wide and a window 600 wide the
    // left edge is 660.
    GetMonitorInfoW(MonitorFromWindow(form_->Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    const int width = window.right - window.left, height = window.bottom - window.top;
    SetWindowPos(form_->Handle(), nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ScanWizardWindow::ShowModal() {
    // With no form, 0 is returned and nothing is shown.
    if (!form_) return 0;
    Centre();
    return form_->ShowModal();
}

void ScanWizardWindow::OnCommand(const std::string& name) {
    if (name == "btnNext") {
        wizard_.Next();
    } else if (name == "btnBack") {
        wizard_.Back();
    } else if (name == "btnCancel") {
        wizard_.Cancel();
    } else if (name == "cbTemporary") {
        wizard_.TemporaryClicked();
    } else if (name == "btnSettings") {
        // The masks dialog is run through masks_, the window's OnceAtATime.
        masks_.Run([this] { EditTempMasks(form_->Handle(), *context_.options, context_.dpi); });
    }
}

std::optional<LRESULT> ScanWizardWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case UM_SCAN_PERCENT:
            wizard_.ScanPercent(static_cast<int>(wParam));
            return 0;
        case UM_SCAN_STATUS:
            wizard_.ScanStatus(static_cast<uint32_t>(wParam), static_cast<int>(lParam));
            return 0;
        case UM_SCAN_PATH_ON:
            wizard_.ScanPathOn();
            return 0;
        case UM_SCAN_PATH_OFF:
            wizard_.ScanPathOff();
            return 0;
        // scan_ is read here before ForgetScan drops it, because its faults and report loss can
        // only be read once the thread has ended.
        case UM_SCAN_DONE:
            // The scan's thread has ended (this is its last message): its outcome can be read.
            wizard_.ScanDone(lParam != 0, scan_ ? scan_->Faults() : std::string(),
                             scan_ && scan_->ReportLost());
            return 0;
        case kScanIgnored:
            return 0;
        case WM_TIMER:
            // The current folder is polled instead of being sent, and the timer only updates the
            // label while a scan exists.
            if (wParam == kPathTimer && scan_) SetPathText(scan_->CurrentFolder());
            return 0;
        case WM_COMMAND:
            // With lParam 0 the command comes from the keyboard, not a control. Enter and Escape
            // act only when the matching button is enabled, so the keys cannot do what a disabled
            // button would not.
            if (lParam == 0 && LOWORD(wParam) == IDOK) {  // Enter: the default button
                if (IsWindowEnabled(Item("btnNext"))) wizard_.Next();
                return 0;
            }
            if (lParam == 0 && LOWORD(wParam) == IDCANCEL) {  // Escape
                if (IsWindowEnabled(Item("btnCancel"))) wizard_.Cancel();
                return 0;
            }
            // When the edit loses focus the controller turns its text into what should be shown,
            // and the text is written back only when it differs, which keeps the caret and change
            // notices undisturbed.
            if (reinterpret_cast<HWND>(lParam) == Item("edtResults") && HIWORD(wParam) == EN_KILLFOCUS) {
                const std::string text = WindowTextOf(Item("edtResults"));
                const std::string shown = wizard_.ResultsLeft(text);
                if (shown != text) SetWindowTextOf(Item("edtResults"), shown);
                return 0;
            }
            // Every other command falls through to the form's own handling.
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void ScanWizardWindow::NodeExpanding(HTREEITEM item) {
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!SendMessageW(Item("tvDisks"), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return;
    const auto id = static_cast<NodeId>(data.lParam);
    // A wait cursor is shown while the controller reads the folder's subfolders from disk.
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
    const std::vector<NodeId> before = wizard_.Tree().Node(id).children;
    // Only when the controller reports that the children changed are the tree items rebuilt;
    // redrawing is off so the rebuild does not flicker.
    if (wizard_.ExpandNode(id)) {
        HWND tree = Item("tvDisks");
        SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
        while (HTREEITEM child = TreeView_GetChild(tree, item)) TreeView_DeleteItem(tree, child);
        // The old children's items are gone, so entries of items_ whose NodeId the tree no longer
        // holds are dropped; RefreshTreeStates would otherwise look at deleted items.
        for (auto at = items_.begin(); at != items_.end();) {
            at = wizard_.Tree().Valid(at->first) ? std::next(at) : items_.erase(at);
        }
        for (NodeId child : wizard_.Tree().Node(id).children) InsertNode(child, item);
        TVITEMW children{};
        children.mask = TVIF_CHILDREN;
        children.hItem = item;
        // A folder found to have no subfolders loses its plus button.
        children.cChildren = wizard_.Tree().Node(id).children.empty() ? 0 : 1;
        SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&children));
        SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    }
    SetCursor(previous);
}

std::optional<LRESULT> ScanWizardWindow::OnNotify(const std::string& control, NMHDR* header) {
    if (control == "tvDisks") {
        HWND tree = Item("tvDisks");
        switch (header->code) {
            case TVN_ITEMEXPANDINGW:
            // Both the wide and narrow forms of the expanding notice are handled. Collapsing does
            // nothing, and FALSE lets the expansion go ahead.
            case TVN_ITEMEXPANDINGA: {
                auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
                if (change->action & TVE_EXPAND) NodeExpanding(change->itemNew.hItem);
                return FALSE;
            }
            case NM_CLICK: {
                TVHITTESTINFO hit{};
                // NM_CLICK carries no position, so the cursor is hit-tested; only a click on the
                // state box toggles the node, and TRUE stops the control's own handling of that
                // click.
                GetCursorPos(&hit.pt);
                ScreenToClient(tree, &hit.pt);
                TreeView_HitTest(tree, &hit);
                if (hit.hItem && (hit.flags & TVHT_ONITEMSTATEICON)) {
                    TVITEMW data{};
                    data.mask = TVIF_PARAM;
                    data.hItem = hit.hItem;
                    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
                    wizard_.ToggleNode(static_cast<NodeId>(data.lParam));
                    return TRUE;
                }
                return std::nullopt;
            }
            case TVN_KEYDOWN: {
                // Space toggles the selected node's box the way a click does; other keys are left
                // to the tree.
                if (reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey != VK_SPACE) return std::nullopt;
                if (HTREEITEM selected = TreeView_GetSelection(tree)) {
                    TVITEMW data{};
                    data.mask = TVIF_PARAM;
                    data.hItem = selected;
                    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
                    wizard_.ToggleNode(static_cast<NodeId>(data.lParam));
                }
                return TRUE;
            }
            default:
                return std::nullopt;
        }
    }
    if (control == "lvDisks" && header->code == LVN_ITEMCHANGED) {
        auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // Only changes to the selected bit reach the controller, so a change of focus or other
        // state is ignored.
        if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
            wizard_.DiskSelectionChanged();
        return 0;
    }
    return std::nullopt;
}

void ScanWizardWindow::ShowPage(WizardPage page) {
    // The WizardPage value is used as the page index of pcWizard.
    form_->ShowPage("pcWizard", static_cast<size_t>(page));
}

void ScanWizardWindow::SetStepText(const std::string& text) {
    SetWindowTextOf(Item("lblSteps"), text);
}

void ScanWizardWindow::SetNextCaption(const std::string& text) {
    SetWindowTextOf(Item("btnNext"), text);
}

void ScanWizardWindow::EnableButtons(bool back, bool next, bool cancel) {
    EnableWindow(Item("btnBack"), back);
    EnableWindow(Item("btnNext"), next);
    EnableWindow(Item("btnCancel"), cancel);
}

void ScanWizardWindow::EnableNext(bool enabled) {
    EnableWindow(Item("btnNext"), enabled);
}

void ScanWizardWindow::EnableSettings(bool enabled) {
    EnableWindow(Item("btnSettings"), enabled);
}

void ScanWizardWindow::ShowProgressBar(bool shown) {
    ShowWindow(Item("pbScanning"), shown ? SW_SHOW : SW_HIDE);
}

void ScanWizardWindow::SetProgress(int percent) {
    SendMessageW(Item("pbScanning"), PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

void ScanWizardWindow::SetPercentText(const std::string& text) {
    SetWindowTextOf(Item("lblPercents"), text);
}

void ScanWizardWindow::SetPathText(const std::string& text) {
    SetWindowTextOf(Item("lblPath"), text);
}

void ScanWizardWindow::SetProcessedText(const std::string& text) {
    SetWindowTextOf(Item("lblProcessedCount"), text);
}

void ScanWizardWindow::StartPathTimer() {
    SetTimer(form_->Handle(), kPathTimer, 250, nullptr);
}

void ScanWizardWindow::StopPathTimer() {
    KillTimer(form_->Handle(), kPathTimer);
}

void ScanWizardWindow::SetResultText(const std::string& text) {
    if (kind_ == ScanKind::FreeSpace)
        SetWindowTextOf(Item("lblResults"), text);
    else
        SetWindowTextOf(Item("lblChangesResults"), text.empty() ? designedChangesText_ : text);
}

void ScanWizardWindow::SetViewResults(bool ticked, bool enabled) {
    SetTicked(Item("cbViewResults"), ticked);
    EnableWindow(Item("cbViewResults"), enabled);
}

void ScanWizardWindow::SetKeepImage(bool ticked, bool shown) {
    SetTicked(Item("cbStoreChangesDatabase"), ticked);
    ShowWindow(Item("cbStoreChangesDatabase"), shown ? SW_SHOW : SW_HIDE);
}

bool ScanWizardWindow::TemporaryTicked() const {
    return Ticked(Item("cbTemporary"));
}

std::string ScanWizardWindow::ResultsText() const {
    return WindowTextOf(Item("edtResults"));
}

int ScanWizardWindow::ResultsUpDown() const {
    return static_cast<int>(SendMessageW(Item("udResults"), UDM_GETPOS32, 0, 0));
}

std::vector<std::string> ScanWizardWindow::SelectedDiskPaths() const {
    std::vector<std::string> paths;
    HWND list = Item("lvDisks");
    const auto& rows = wizard_.DiskRows();
    // Selected rows are walked from index -1 onward with LVNI_SELECTED; a row index outside the
    // controller's rows is skipped.
    for (int at = ListView_GetNextItem(list, -1, LVNI_SELECTED); at >= 0;
         at = ListView_GetNextItem(list, at, LVNI_SELECTED)) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = at;
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        if (item.lParam >= 0 && static_cast<size_t>(item.lParam) < rows.size())
            paths.push_back(rows[static_cast<size_t>(item.lParam)].path);
    }
    return paths;
}

bool ScanWizardWindow::ViewResultsTicked() const {
    return Ticked(Item("cbViewResults"));
}

bool ScanWizardWindow::KeepImageTicked() const {
    return Ticked(Item("cbStoreChangesDatabase"));
}

bool ScanWizardWindow::KeepImageShown() const {
    // The control's own WS_VISIBLE bit is read rather than asking whether it is visible on screen,
    // so the answer stays the same while its page is hidden.
    return (GetWindowLongPtrW(Item("cbStoreChangesDatabase"), GWL_STYLE) & WS_VISIBLE) != 0;
}

void ScanWizardWindow::RefreshTreeStates() {
    HWND tree = Item("tvDisks");
    for (const auto& [id, item] : items_) {
        // Entries whose node the tree no longer holds are skipped.
        if (!wizard_.Tree().Valid(id)) continue;
        TreeView_SetItemState(tree, item,
                              INDEXTOSTATEIMAGEMASK(static_cast<int>(wizard_.Tree().Node(id).state)),
                              TVIS_STATEIMAGEMASK);
    }
}

void ScanWizardWindow::ShowMessage(const std::string& text) {
    vx::ShowMessage(form_->Handle(), text, MB_ICONINFORMATION | MB_OK);
}

bool ScanWizardWindow::AskCancel() {
    // The second button, No, is the default, so pressing Enter does not cancel the scan.
    return vx::ShowMessage(form_->Handle(), CatalogueText(kEntryConfirmCancelScan),
                           MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2,
                           CatalogueText(kEntryScanSpaceTitle)) == IDYES;
}

bool ScanWizardWindow::StartScan(const WizardScanStart& start) {
    if (!context_.startScan) return false;
    // The digest library's path is passed only while the library is loaded, and an empty path
    // otherwise; a null scan tells the controller the start failed.
    scan_ = context_.startScan(start, form_->Handle(), digests_ ? digestPath_ : std::wstring());
    return scan_ != nullptr;
}

void ScanWizardWindow::CancelScan() {
    if (scan_) scan_->Cancel();
}

void ScanWizardWindow::ForgetScan() {
    scan_.reset();  // its thread has ended: UM_SCAN_DONE is its last word
}

std::optional<uintptr_t> ScanWizardWindow::LoadDigestLibrary() {
    digests_ = std::make_unique<DigestLibrary>(digestPath_);
    if (!digests_->Loaded()) {
        // A library that fails to load is released at once, so digests_ is either loaded or empty,
        // and StartScan relies on that.
        digests_.reset();
        return std::nullopt;
    }
    return digests_->EntryAddress();
}

void ScanWizardWindow::FreeDigestLibrary() {
    digests_.reset();
}

bool ScanWizardWindow::ChangesReportEmpty() {
    return ReportIsEmpty(ScanKind::Changes);
}

std::string ScanWizardWindow::KeepOrDropNewImages(bool keep) {
    WinFileSystem files;
    // New images are kept or dropped in the data folder through the real file system.
    return vx::KeepOrDropNewImages(files, Narrow(DataFolder()), keep);
}

void ScanWizardWindow::SetTrayTip(const std::string& text) {
    if (context_.setTrayTip) context_.setTrayTip(text);
}

void ScanWizardWindow::PostToMainWindow(uint32_t message) {
    // Without a main window the message is dropped.
    if (context_.mainWindow) PostMessageW(context_.mainWindow, message, 0, 0);
}

void ScanWizardWindow::Log(const std::string& line) {
    LogLine(line);
}

void ScanWizardWindow::Close() {
    // Ending the modal loop with IDOK makes ShowModal return.
    form_->EndModal(IDOK);
}

void RunScanWizard(HWND owner, ScanKind kind, ScanWizardContext context) {
    // The window lives on the stack, so this call blocks until the wizard closes and then tears
    // down its scan, library and form.
    ScanWizardWindow window(owner, kind, std::move(context));
    if (window.Valid()) window.ShowModal();
}

}  // namespace vx
