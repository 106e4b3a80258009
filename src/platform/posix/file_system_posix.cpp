#include "platform/posix/file_system_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/batch_reads.h"

namespace vx {

namespace {

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

FileTimes TimesOfStat(const struct stat& info) {
    FileTimes times;
    times.lastAccess = FileTimeOfUnix(info.st_atim.tv_sec, info.st_atim.tv_nsec);
    times.lastWrite = FileTimeOfUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    // POSIX keeps no creation time: the last status change stands in for it.
    times.creation = FileTimeOfUnix(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
    return times;
}

// Files of this thread opened ahead by Prefetch, in the order they will be read.
class PrefetchedFiles {
public:
    struct File {
        std::string path;
        int fd = -1;
        std::string head;       // the first bytes, when the page cache held them
        bool headRead = false;  // `head` was read (it may be shorter than asked: the file's end)
    };

    ~PrefetchedFiles() { Clear(); }

    void Clear() {
        for (File& file : files_) {
            if (file.fd >= 0) close(file.fd);
        }
        files_.clear();
        next_ = 0;
    }
    File& Add() { return files_.emplace_back(); }
    std::vector<File>& Files() { return files_; }
    // The file opened for `path`, handed over with its descriptor; none when it was not opened ahead.
    std::optional<File> Take(const std::string& path) {
        for (size_t tried = 0; tried < files_.size(); ++tried) {
            File& file = files_[(next_ + tried) % files_.size()];
            if (file.fd < 0 || file.path != path) continue;
            next_ = (next_ + tried + 1) % files_.size();
            File taken = std::move(file);
            file.fd = -1;
            return taken;
        }
        return std::nullopt;
    }

private:
    std::vector<File> files_;
    size_t next_ = 0;  // where the next read most likely is
};

thread_local PrefetchedFiles prefetched;

// Heads up to this size are read ahead when the page cache holds them; larger reads are only
// announced to the disk.
constexpr size_t kHeadAhead = 64 * 1024;
// Of a whole file, the disk is asked for this much at once: the system's own read-ahead follows a
// file read from the start.
constexpr size_t kWholeAhead = 1 << 20;

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

// The heads of the files opened ahead, read in one batch; false when batches are not to be had.
bool ReadHeadsTogether(size_t bytes) {
    BatchReads* batch = BatchReads::OfThisThread();
    if (!batch) return false;
    thread_local std::vector<BatchReads::Read> reads;
    reads.clear();
    for (PrefetchedFiles::File& file : prefetched.Files()) {
        if (file.fd < 0) continue;
        file.head.resize(bytes);
        reads.push_back(BatchReads::Read{file.fd, file.head.data(), bytes});
    }
    const bool handedOver = batch->ReadAll(reads);
    size_t next = 0;
    for (PrefetchedFiles::File& file : prefetched.Files()) {
        if (file.fd < 0) continue;
        const ssize_t got = reads[next++].result;
        // A head not read here is read by ReadHead as without the batch.
        file.headRead = got >= 0;
        file.head.resize(got >= 0 ? static_cast<size_t>(got) : 0);
    }
    return handedOver;
}

}  // namespace

void PosixFileSystem::Prefetch(const std::vector<const std::string*>& paths, size_t bytes) {
    prefetched.Clear();
    for (const std::string* path : paths) {
        PrefetchedFiles::File& file = prefetched.Add();
        file.path = *path;
        file.fd = OpenForReading(*path);
    }
    if (bytes <= kHeadAhead && ReadHeadsTogether(bytes)) return;
    for (PrefetchedFiles::File& file : prefetched.Files()) {
        if (file.fd < 0) continue;
        if (bytes <= kHeadAhead) {
            // What the cache holds is taken now, without waiting: a warm scan pays no extra call.
            file.head.resize(bytes);
            iovec into{file.head.data(), file.head.size()};
            const ssize_t got = preadv2(file.fd, &into, 1, 0, RWF_NOWAIT);
            if (got >= 0) {
                file.head.resize(static_cast<size_t>(got));
                file.headRead = true;
                continue;
            }
            file.head.clear();
        }
        posix_fadvise(file.fd, 0, static_cast<off_t>(std::min(bytes, kWholeAhead)), POSIX_FADV_WILLNEED);
    }
}

bool PosixFileSystem::List(const std::string& folder, const std::function<bool(const DirEntry&)>& entry) {
    Descriptor fd(open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    DIR* dir = fdopendir(fd.get());
    if (!dir) return false;
    const int dirFd = fd.release();
    (void)dirFd;  // owned by the stream now
    // One entry for the whole listing: its name's text is reused, not allocated for every file.
    DirEntry found;
    while (dirent* item = readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        struct stat info {};
        if (fstatat(dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        found.name.assign(name);
        found.reparse = false;
        if (S_ISLNK(info.st_mode)) {
            found.reparse = true;
            // A link is what it points at; a dangling link is left out.
            if (fstatat(dirfd(dir), item->d_name, &info, 0) != 0) continue;
        }
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
        found.directory = S_ISDIR(info.st_mode);
        found.hidden = name[0] == '.';
        found.size = found.directory ? 0 : static_cast<uint64_t>(info.st_size);
        found.times = TimesOfStat(info);
        found.identity = FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
        if (!entry(found)) break;
    }
    closedir(dir);
    return true;
}

std::optional<FileIdentity> PosixFileSystem::Identity(const std::string& path) {
    struct stat info {};
    if (stat(path.empty() ? "/" : path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

std::optional<FileSystem::Head> PosixFileSystem::ReadHead(const std::string& path, size_t count) {
    std::optional<PrefetchedFiles::File> ahead = prefetched.Take(path);
    Descriptor fd(ahead ? ahead->fd : OpenForReading(path));
    if (fd.get() < 0) return std::nullopt;
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) return std::nullopt;
    Head head;
    head.size = static_cast<uint64_t>(info.st_size);
    head.identity = FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, head.size));
    // A head read ahead serves when it holds all that is wanted now.
    if (ahead && ahead->headRead && ahead->head.size() >= wanted) {
        head.bytes = std::move(ahead->head);
        head.bytes.resize(wanted);
        return head;
    }
    head.bytes.resize(wanted);
    size_t done = 0;
    while (done < head.bytes.size()) {
        const ssize_t got = read(fd.get(), head.bytes.data() + done, head.bytes.size() - done);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    head.bytes.resize(done);
    return head;
}

bool PosixFileSystem::ReadAll(const std::string& path, const std::function<bool(const char*, size_t)>& piece) {
    const std::optional<PrefetchedFiles::File> ahead = prefetched.Take(path);
    Descriptor fd(ahead ? ahead->fd : OpenForReading(path));
    if (fd.get() < 0) return false;
    // One buffer per thread: a fresh megabyte for each of many small files costs more than reading
    // them. Left uninitialised, so that only the pages a thread's files fill are ever touched.
    constexpr size_t kBuffer = 1 << 20;
    thread_local const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBuffer);
    for (bool first = true;; first = false) {
        const ssize_t got = read(fd.get(), buffer.get(), kBuffer);
        if (got < 0) return false;
        if (got == 0) return true;
        // Only a file longer than one buffer gains from the system's read-ahead hint.
        if (first && static_cast<size_t>(got) == kBuffer) posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
        if (!piece(buffer.get(), static_cast<size_t>(got))) return false;
    }
}

std::optional<FileTimes> PosixFileSystem::TimesOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return TimesOfStat(info);
}

std::optional<std::string> PosixFileSystem::ReadWhole(const std::string& path) {
    std::string bytes;
    const bool read = ReadAll(path, [&](const char* data, size_t size) {
        bytes.append(data, size);
        return true;
    });
    if (!read) return std::nullopt;
    return bytes;
}

bool PosixFileSystem::Failed(unsigned long code) {
    lastError_ = std::strerror(static_cast<int>(code));
    return false;
}

bool PosixFileSystem::WriteWhole(const std::string& path, std::string_view bytes) {
    Descriptor fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return Failed(errno);
    while (!bytes.empty()) {
        const ssize_t written = write(fd.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Failed(errno);
        // A write that takes nothing would take nothing again.
        if (written == 0) return Failed(ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    // A full disk may only show when the data reach it.
    if (fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) return Failed(errno);
    if (close(fd.release()) != 0) return Failed(errno);
    return true;
}

bool PosixFileSystem::Remove(const std::string& path) {
    return unlink(path.c_str()) == 0 || Failed(errno);
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0 || Failed(errno);
}

}  // namespace vx
