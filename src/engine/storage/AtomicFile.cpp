#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/storage/Durable.h"

namespace Engine {

namespace {

std::string Failure(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// A rename or removal is durable only once the folder holding it is.
void SyncFolderOf(const std::string& path) {
    Durable::Written();
    std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> AtomicFile::Stage(std::string_view content, const std::string& temporaryPath) {
    int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot create", temporaryPath, errno);
    const char* at = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temporaryPath.c_str());
            return Failure("cannot write", temporaryPath, error);
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temporaryPath.c_str());
        return Failure("cannot flush", temporaryPath, error);
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temporaryPath.c_str());
        return Failure("cannot close", temporaryPath, error);
    }
    return std::nullopt;
}

std::optional<std::string> AtomicFile::Commit(const std::string& temporaryPath, const std::string& path) {
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporaryPath.c_str());
        return Failure("cannot rename into", path, error);
    }
    SyncFolderOf(path);
    return std::nullopt;
}

std::optional<std::string> AtomicFile::Write(const std::string& path, std::string_view content,
                                             const std::string& temporaryPath) {
    if (auto error = Stage(content, temporaryPath)) return error;
    return Commit(temporaryPath, path);
}

std::optional<std::string> AtomicFile::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return Failure("cannot remove", path, errno);
    }
    SyncFolderOf(path);
    return std::nullopt;
}

}  // namespace Engine
