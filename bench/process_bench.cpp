#include "process_bench.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Cost {
    double cpuMs;   // user + system time
    double peakKiB; // maximum resident set
};

// Runs argv with its output thrown away; the child's own rusage.
bool runOnce(const std::vector<std::string>& args, Cost& cost)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    cost.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    cost.peakKiB = static_cast<double>(usage.ru_maxrss);
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

bool compareProcesses(int pairs)
{
    struct Program {
        const char* name;
        std::vector<std::string> args;
        std::vector<double> cpu, peak;
    } programs[] = {
        {"default press", {BRENVIK_CLI_PATH}, {}, {}},
        {"fails at field 1 (--S x)", {BRENVIK_CLI_PATH, "--S", "x"}, {}, {}},
        {"--version", {BRENVIK_CLI_PATH, "--version"}, {}, {}},
        {"bare Qt Core+Gui program", {BRENVIK_BARE_QT_PATH}, {}, {}},
    };
    // Interleaved, so that a busy moment of the machine falls on all alike.
    for (int round = 0; round < pairs; ++round) {
        for (Program& p : programs) {
            Cost c{};
            if (!runOnce(p.args, c)) {
                std::printf("cannot run %s\n", p.args[0].c_str());
                return false;
            }
            p.cpu.push_back(c.cpuMs);
            p.peak.push_back(c.peakKiB);
        }
    }
    std::printf("\nwhole processes, %d interleaved runs each (medians):\n", pairs);
    std::printf("%-28s %10s %12s\n", "brenvik-cli", "cpu ms", "peak MiB");
    for (const Program& p : programs)
        std::printf("%-28s %10.2f %12.2f\n", p.name, median(p.cpu), median(p.peak) / 1024);
    const double press = median(programs[0].cpu), failed = median(programs[1].cpu);
    const double bare = median(programs[3].cpu);
    std::printf("default press / failed press (cpu): %.3f  (target <= 1.15)\n", press / failed);
    std::printf("default press - failed press (peak): %.2f MiB  (target <= 1.5)\n",
                (median(programs[0].peak) - median(programs[1].peak)) / 1024);
    std::printf("failed press / bare Qt program (cpu): %.3f  (target <= 1.5)\n", failed / bare);
    return true;
}
