// Whole-process costs of brenvik-cli, measured in one run as ratios.
#pragma once

// Runs the comparison and prints it; false if a program could not be run.
bool compareProcesses(int pairs);

// Rows per second of a realistic batch, and peak memory against the row count.
bool measureBatch();

// Peak memory of the inputs that once took unbounded memory: an endless
// batch file, a huge sparse one, a huge cell, a --vary of 10^8 rows.
bool measureHostileInputs();
