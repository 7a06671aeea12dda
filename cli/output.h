// Writing brenvik-cli's outputs so that no failure goes unnoticed.
#pragma once

#include <QImage>
#include <string>

namespace brenvik::cli {

// Makes sure standard input, output and error are open descriptors: a
// closed one is reopened on /dev/null read-only, so that writes to it fail
// (and are reported) instead of landing in a file opened later.  A file
// beyond the size limit fails with EFBIG instead of ending the process.
void guardStandardStreams();

// Writes `image` as PNG; false when any part of it could not be written.
bool writePng(const QImage& image, const std::string& path);

// Flushes standard output; false (and a line on stderr) when anything
// written to it was lost.
bool finishStandardOutput();

}  // namespace brenvik::cli
