// File search helpers shared by the find service and its tests.
#pragma once

#include <string>

// DOS wildcard match without regard to (ASCII) letter case: "*" any run,
// "?" one character or none at the end of a name part, "*.*" every name,
// "NAME.*" also NAME without an extension, "*." only names without one.
bool dos_name_matches(const std::string& pattern, const std::string& name);

// Volume label of a drive ("" when it has none): on the host the label of
// the file system its root lies on (/dev/disk/by-label), on the virtual
// machine the one BATKIT_LABELS gives.
std::string volume_label(int drive);
