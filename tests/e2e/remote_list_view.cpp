/*
 * Reads a list view that lives in another process by giving every message that carries a pointer a
 * buffer inside that process. The constructor opens the list's owning process and commits one
 * 8192-byte region there. Getters that pass a structure write it at offset 0 with Put, point its
 * text field at kTextOffset, send the message with the remote address, then read the answer back
 * with Take or TakeText. Messages that carry only integers (counts, widths, state) are sent
 * directly. If opening or allocating fails, Valid is false and the pointer-based getters return
 * empty results.
 */
#include "remote_list_view.h"

#include <commctrl.h>

namespace vx::e2e {

namespace {
// A structure sits at offset 0 and text at kTextOffset. 1024 wide characters take 2048 bytes, so
// text spans bytes 1024 to 3072, inside the 8192, and any structure put at offset 0 must stay
// under 1024 bytes.
constexpr size_t kBufferSize = 8192;
constexpr size_t kTextOffset = 1024;
constexpr int kTextChars = 1024;
}  // namespace

// Only memory rights are asked for: VirtualAllocEx needs PROCESS_VM_OPERATION, and the reads and
// writes need the other two. A refused open leaves process_ null, and then no buffer is made.
RemoteListView::RemoteListView(HWND list) : list_(list) {
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_) {
        memory_ = static_cast<char*>(
            VirtualAllocEx(process_, nullptr, kBufferSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
}

// The buffer is released before the handle is closed, because VirtualFreeEx needs that handle;
// size 0 with MEM_RELEASE frees the whole region.
RemoteListView::~RemoteListView() {
    if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
}

// True only when all sizeof(T) bytes were written, so a partial write counts as failure; Take
// below keeps the same rule for reads.
template <typename T>
bool RemoteListView::Put(const T& value, size_t offset) const {
    SIZE_T written = 0;
    return WriteProcessMemory(process_, memory_ + offset, &value, sizeof(T), &written) && written == sizeof(T);
}

template <typename T>
bool RemoteListView::Take(T& value, size_t offset) const {
    SIZE_T read = 0;
    return ReadProcessMemory(process_, memory_ + offset, &value, sizeof(T), &read) && read == sizeof(T);
}

// One character less than the local array is read, so its last element stays zero and the string
// ends even when the remote text fills all 1024 characters. A failed read yields an empty string.
std::wstring RemoteListView::TakeText(size_t offset) const {
    wchar_t text[kTextChars] = {};
    SIZE_T read = 0;
    ReadProcessMemory(process_, memory_ + offset, text, sizeof(text) - sizeof(wchar_t), &read);
    return text;
}

HWND RemoteListView::Header() const {
    return reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
}

int RemoteListView::RowCount() const {
    return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
}

int RemoteListView::ColumnCount() const {
    return static_cast<int>(SendMessageW(Header(), HDM_GETITEMCOUNT, 0, 0));
}

int RemoteListView::ColumnWidth(int column) const {
    return static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, column, 0));
}

std::wstring RemoteListView::ColumnCaption(int column) const {
    if (!Valid()) return {};
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = reinterpret_cast<wchar_t*>(memory_ + kTextOffset);
    info.cchTextMax = kTextChars;
    Put(info);
    // Zeroing the remote text first means a column without a caption reads as empty, not as the
    // previous call's text.
    Put(wchar_t{0}, kTextOffset);
    if (!SendMessageW(list_, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(memory_))) return {};
    return TakeText(kTextOffset);
}

std::wstring RemoteListView::Text(int row, int column) const {
    if (!Valid()) return {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(memory_ + kTextOffset);
    item.cchTextMax = kTextChars;
    Put(item);
    Put(wchar_t{0}, kTextOffset);
    // The row goes in wParam, and only iSubItem, pszText and cchTextMax are read, so no mask is
    // set. The result is not checked; a cell with no text leaves the pre-cleared empty string.
    SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(memory_));
    return TakeText(kTextOffset);
}

int RemoteListView::Image(int row, int column) const {
    if (!Valid()) return -1;
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    Put(item);
    if (!SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory_))) return -1;
    // The image index comes back inside the structure, so the whole LVITEMW is read back after the
    // message.
    Take(item);
    return item.iImage;
}

UINT RemoteListView::State(int row, UINT mask) const {
    // Integers only, so no buffer is needed and this works even when Valid is false.
    return static_cast<UINT>(SendMessageW(list_, LVM_GETITEMSTATE, row, mask));
}

std::vector<std::vector<std::wstring>> RemoteListView::Rows() const {
    std::vector<std::vector<std::wstring>> rows;
    const int columns = ColumnCount();
    // RowCount is asked again on every pass, ColumnCount only once.
    for (int row = 0; row < RowCount(); ++row) {
        std::vector<std::wstring> texts;
        for (int column = 0; column < columns; ++column) texts.push_back(Text(row, column));
        rows.push_back(std::move(texts));
    }
    return rows;
}

RECT RemoteListView::CellRect(int row, int column) const {
    // LVM_GETSUBITEMRECT takes its inputs from the rectangle, with left holding the LVIR_ flag and
    // top the column index; the message overwrites both with the bounds.
    RECT rect{LVIR_BOUNDS, column, 0, 0};
    if (!Valid() || !Put(rect)) return {};
    if (!SendMessageW(list_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(memory_))) return {};
    Take(rect);
    if (column == 0) {
        // The first column's bounds are the whole row's; its own width ends it.
        rect.right = rect.left + ColumnWidth(0);
    }
    return rect;
}

RECT RemoteListView::HeaderItemRect(int column) const {
    RECT rect{};
    if (!Valid() || !Put(rect)) return {};
    if (!SendMessageW(Header(), HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(memory_))) return {};
    Take(rect);
    return rect;
}

HWND ListViewIn(HWND monitor) {
    // Searches only direct children of monitor, so a list view nested deeper is not found.
    return FindWindowExW(monitor, nullptr, WC_LISTVIEWW, nullptr);
}

}  // namespace vx::e2e
