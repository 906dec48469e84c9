// Start and end of the host-side DOS services: the drive map and DOS
// profile, and the parent environment with its hand-off to the shell.
#pragma once

// Reads the profile (BATKIT_DRIVES, BATKIT_DOSVER, ...) at start.
void dos_services_start(bool virtual_machine);

// Builds the parent environment block at start; at exit writes what the
// run set or removed to the hand-off file and adds "env" to the report.
void environment_start();
void environment_finish();
