// Writing brenvik-cli's outputs so that no failure goes unnoticed.
#pragma once

#include <QImage>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <utility>
#include <string>

namespace brenvik::cli {

// Makes sure standard input, output and error are open descriptors: a
// closed one is reopened on /dev/null read-only, so that writes to it fail
// (and are reported) instead of landing in a file opened later.  A file
// beyond the size limit fails with EFBIG instead of ending the process.
void guardStandardStreams();

// Also: SIGPIPE is ignored, so a reader of standard output that goes away
// shows as a failed write (the run stops there, outputs are cleaned up)
// instead of ending the process mid-file; Ctrl-C and the like remove the
// temporary files of OutputFile before the process ends.

// An output file (--output-csv, --curve, --plot) that appears under its
// name only when complete: written to a temporary file in the same folder
// and renamed over the name by commit(); removed if never committed, also
// when the process is interrupted.  A name that is a device or a pipe
// (/dev/full, /dev/stdout) is written directly: it cannot be replaced.  A
// symbolic link is followed, so its target is the file replaced.
class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file; false when it cannot be made.
    bool open();
    // Where to write: the temporary file (or the device itself).
    const std::string& writePath() const { return writePath_; }
    // Puts the written file in place; false (nothing in place, the
    // temporary removed) when the rename fails.
    bool commit();

private:
    std::string path_;       // as given
    std::string target_;     // the file replaced (a link's target)
    std::string writePath_;  // temporary or direct
    int slot_ = -1;          // in the interrupt cleanup list, or -1
    bool committed_ = false;
};

// Flushes and closes `out` and says whether everything written reached the
// file (the state is checked after the flush, which is where a full device
// shows).
bool finishFile(std::ofstream& out);

// Whether `path` names the file open on descriptor `fd` (same device and
// inode: hard links and symbolic links included).
bool sameFileAs(int fd, const std::string& path);

// The output files (option name, path) that are the regular file standard
// output or standard error already writes to: the two would write over
// each other.  A pipe or a terminal is no such clash (--curve /dev/stdout
// through a pipe interleaves as asked).  The usage error's text, or nullopt.
std::optional<std::string> outputClashesWithStandardStreams(
    std::initializer_list<std::pair<const char*, const std::optional<std::string>*>> outputs);

// Writes `image` as PNG; false when any part of it could not be written.
bool writePng(const QImage& image, const std::string& path);

// Flushes standard output; false (and a line on stderr) when anything
// written to it was lost.
bool finishStandardOutput();

}  // namespace brenvik::cli
