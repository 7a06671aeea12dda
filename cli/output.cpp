#include "cli/output.h"

#include "cli/echo.h"

#include <QFile>
#include <QImageWriter>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvik::cli {

namespace {

// Temporary output files to remove when a signal ends the process.  A
// signal handler may only touch memory like this (fixed, no allocation)
// and call functions such as unlink, hence the fixed slots.
constexpr int kCleanupSlots = 4;             // --output-csv, --curve, --plot: three at most
constexpr std::size_t kCleanupPathBytes = 4096;  // PATH_MAX on Linux, with its NUL
char cleanupPaths[kCleanupSlots][kCleanupPathBytes];
volatile std::sig_atomic_t cleanupUsed[kCleanupSlots];

extern "C" void removeTemporariesAndEnd(int signal)
{
    for (int i = 0; i < kCleanupSlots; ++i)
        if (cleanupUsed[i]) unlink(cleanupPaths[i]);
    // The default action again: the process ends as the signal says.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installCleanup()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // started with nohup and the like: stays ignored
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int rememberTemporary(const std::string& path)
{
    if (path.size() >= kCleanupPathBytes) return -1;
    for (int i = 0; i < kCleanupSlots; ++i) {
        if (cleanupUsed[i]) continue;
        std::memcpy(cleanupPaths[i], path.c_str(), path.size() + 1);
        cleanupUsed[i] = 1;
        return i;
    }
    return -1;
}

void forgetTemporary(int slot)
{
    if (slot >= 0) cleanupUsed[slot] = 0;
}

// Bytes of the final name kept in the temporary one: with the dot and the
// ".XXXXXX" of mkstemp, 255 - 8 = 247 bytes would fit; 200 leave room.
constexpr std::size_t kTemporaryNameBytes = 200;

// A file this process writes on standard output or error: replacing it
// would leave those writing to a removed file.
bool isStandardOutput(const std::string& path) { return sameFileAs(STDOUT_FILENO, path) || sameFileAs(STDERR_FILENO, path); }

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile()
{
    if (!committed_ && writePath_ != target_ && !writePath_.empty()) unlink(writePath_.c_str());
    forgetTemporary(slot_);
}

bool OutputFile::open()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    target_ = path_;
    if (fs::is_symlink(path_, ec)) {
        const fs::path resolved = fs::canonical(path_, ec);
        if (!ec) target_ = resolved.string();
    }
    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return false;
    if (exists && (!S_ISREG(existing.st_mode) || isStandardOutput(target_))) {
        writePath_ = target_;  // a device or a pipe: written in place
        return true;
    }
    const fs::path target(target_);
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    // ".NAME.XXXXXX", NAME cut so that it stays within a file name's 255 bytes.
    std::string name = folder + "/." + target.filename().string().substr(0, kTemporaryNameBytes) + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The mode a new file would get (or the replaced file's), not mkstemp's
    // 0600.  The mask is read by setting it: outputs are opened before any
    // worker thread starts, so no file is made meanwhile.
    const mode_t mask = umask(0);
    umask(mask);
    const int chmodded = fchmod(fd, exists ? existing.st_mode & 07777 : 0666 & ~mask);
    close(fd);
    writePath_ = name;
    slot_ = rememberTemporary(writePath_);
    return chmodded == 0;
}

bool OutputFile::commit()
{
    committed_ = true;
    if (writePath_ == target_) return true;
    const bool renamed = std::rename(writePath_.c_str(), target_.c_str()) == 0;
    if (!renamed) unlink(writePath_.c_str());
    forgetTemporary(slot_);
    slot_ = -1;
    return renamed;
}

bool finishFile(std::ofstream& out)
{
    out.flush();
    const bool flushed = static_cast<bool>(out);
    out.close();  // fails when the last bytes cannot be written
    return flushed && !out.fail();
}

bool sameFileAs(int fd, const std::string& path)
{
    struct stat a {}, b {};
    return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<std::string> outputClashesWithStandardStreams(
    std::initializer_list<std::pair<const char*, const std::optional<std::string>*>> outputs)
{
    for (const auto& [fd, stream] : {std::pair{STDOUT_FILENO, "standard output"}, {STDERR_FILENO, "standard error"}}) {
        struct stat s {};
        if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) continue;
        for (const auto& [option, path] : outputs)
            if (*path && sameFileAs(fd, **path))
                return std::string(option) + " '" + echoText(**path) + "' is the file " + stream +
                       " is written to: the two would write over each other";
    }
    return std::nullopt;
}

void guardStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        const int opened = open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    installCleanup();
}

bool writePng(const QImage& image, const std::string& path)
{
    QFile file(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QImageWriter writer(&file, "png");
    const bool written = writer.write(image);
    const bool flushed = file.flush();
    file.close();
    return written && flushed && file.error() == QFileDevice::NoError;
}

bool finishStandardOutput()
{
    std::cout.flush();
    const bool ok = static_cast<bool>(std::cout) && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!ok) std::cerr << "brenvik-cli: cannot write the standard output" << std::endl;
    return ok;
}

}  // namespace brenvik::cli
