// The run report (BATKIT_REPORT): a JSON object written at exit that
// describes the final screen, the snaps taken by the key script, what went
// to the console and standard output, and the emulated time.
#pragma once

#include <string>

// Remembers the screen as it stands now as the next snap.
void report_record_snap();

// Writes the report to path (see output_file.h); false, with *problem
// saying why, when it cannot be written.
bool report_write(const std::string& path, std::string* problem = nullptr);

// Remembers a child program the run started (its DOS command text).
void report_record_child(const std::string& command);

// Whether this run writes a report (BATKIT_REPORT names a file): sections
// that take work to build are built only then.
bool report_wanted();

// Extra sections that other platform modules add (the environment hand-off
// adds "env"); each is a JSON text.
void report_set_section(const std::string& name, const std::string& json);
