// Whether ALSA's default device could play anything here, found without
// loading alsa-lib: loading it costs a run about half a megabyte, and most
// machines that run scripts (servers, containers, CI) have no sound at all.
#pragma once

#include <string>

// False only when nothing could stand behind "default": no playback node
// in ROOT/dev/snd and no ALSA configuration beyond the library's own (a
// system or user file, or a plugin in a conf.d folder, such as the one that
// routes "default" to PipeWire or PulseAudio). True in every doubtful case.
// root is "" for the real system; home and xdg_config are $HOME and
// $XDG_CONFIG_HOME (nullptr when unset).
bool alsa_default_may_play(const std::string& root, const char* home, const char* xdg_config);
