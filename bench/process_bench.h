// Whole-process costs of brenvik-cli, measured in one run as ratios.
#pragma once

#include <string>
#include <vector>

// A finished process's cost: its own rusage.
struct ProcessCost {
    double cpuMs;    // user + system time
    double peakKiB;  // maximum resident set
};

// Runs argv with its output thrown away; false when it could not be run
// (or, with `exitCode`, its exit status there).
bool runProcess(const std::vector<std::string>& args, ProcessCost& cost, double* wallSeconds = nullptr,
                int* exitCode = nullptr);

// Runs the comparison and prints it; false if a program could not be run.
bool compareProcesses(int pairs);

// Rows per second of a realistic batch, and peak memory against the row count.
bool measureBatch();

// Peak memory of the inputs that once took unbounded memory: an endless
// batch file, a huge sparse one, a huge cell, a --vary of 10^8 rows.
bool measureHostileInputs();

// Exact-only runs (--exact-only): a 1000-cell batch to a table against the
// legacy batch of the same file (CPU), and rows per second and peak memory
// of a --vary study of 1 000 000 cells over four fields against 100 000.
bool measureExactOnly();

// Studies at the speed of the figures: rows per second and CPU per row of
// exact-only studies (the table alone, JSON lines alone, both), a
// conditions study and a legacy batch, each against the in-process cost of
// the same cells' figures (or presses) measured in the same run; peak
// memory of 10^5 against 10^6 rows.
bool measureStudies();
