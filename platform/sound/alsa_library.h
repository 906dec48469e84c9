// alsa-lib, loaded when a run first opens the sound device rather than at
// every program's start: most runs play no note, and the library with what
// it pulls in is the costliest the programs would load.
#pragma once

#ifdef BATKIT_HAVE_ALSA

#include <alsa/asoundlib.h>

// The alsa-lib functions the audio device uses.
struct AlsaLibrary {
    decltype(&snd_lib_error_set_handler) lib_error_set_handler;
    decltype(&snd_pcm_open) pcm_open;
    decltype(&snd_pcm_set_params) pcm_set_params;
    decltype(&snd_pcm_writei) pcm_writei;
    decltype(&snd_pcm_wait) pcm_wait;
    decltype(&snd_pcm_recover) pcm_recover;
    decltype(&snd_pcm_drop) pcm_drop;
    decltype(&snd_pcm_close) pcm_close;
};

// The library, loaded at the first call (later calls answer the same table);
// nullptr when it is not installed or lacks a function (then there is no
// device, as without ALSA).
const AlsaLibrary* alsa_library();

#endif
