// Whole-process costs of brenvik-cli, measured in one run as ratios.
#pragma once

// Runs the comparison and prints it; false if a program could not be run.
bool compareProcesses(int pairs);

// Rows per second of a realistic batch, and peak memory against the row count.
bool measureBatch();
