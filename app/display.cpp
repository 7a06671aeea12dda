#include "app/display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <limits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "text/readers.h"

namespace brenvik {

namespace {

std::string_view env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

// Connects to a Unix stream socket; `abstract` names one in the abstract
// namespace (as the X server also listens on).
bool socketAccepts(const std::string& path, bool abstract)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // leading NUL byte
    if (path.size() + offset >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;  // cannot tell: let the toolkit try
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0;
    ::close(fd);
    return ok;
}

// An X display: local ones (":N", ":N.S", "unix:N") are tried on their
// socket; a remote host or an unusual form is assumed reachable (trying a
// network connection could take long).
bool xDisplayReachable(std::string_view display)
{
    if (display.empty()) return false;
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) return true;
    const std::string_view host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return true;
    std::string_view number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    const auto n = readWholeNumber(number, 0, std::numeric_limits<unsigned>::max());
    if (!n) return true;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(*n);
    return socketAccepts(path, true) || socketAccepts(path, false);
}

}  // namespace

bool displayAvailable()
{
    // The platforms the toolkit will try, in order ("name:options;...").
    std::vector<std::string_view> platforms;
    std::string_view list = env("QT_QPA_PLATFORM");
    while (!list.empty()) {
        const std::size_t semi = list.find(';');
        std::string_view item = list.substr(0, semi);
        item = item.substr(0, item.find(':'));
        if (!item.empty()) platforms.push_back(item);
        list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
    }
    if (platforms.empty()) platforms = {"xcb", "wayland"};

    for (const std::string_view p : platforms) {
        if (p == "xcb") {
            if (xDisplayReachable(env("DISPLAY"))) return true;
        } else if (p.substr(0, 7) == "wayland") {
            if (!env("WAYLAND_DISPLAY").empty()) return true;
        } else {
            return true;
        }
    }
    return false;
}

}  // namespace brenvik
