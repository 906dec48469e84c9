/*
 * Loads alsa-lib at run time and fills one table with the addresses of its functions. The first
 * request runs the load, which opens the library and looks up each entry by name. Callers get the
 * complete table or nullptr, never a partly filled one.
 */
#include "platform/sound/alsa_library.h"

#ifdef BATKIT_HAVE_ALSA

#include <dlfcn.h>

namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function* out) {
    *out = reinterpret_cast<Function>(dlsym(handle, name));
    return *out != nullptr;
}

const AlsaLibrary* load() {
    // The runtime name (the .so without a version is only in the -dev package).
    void* handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static AlsaLibrary library;
    bool complete = resolve(handle, "snd_lib_error_set_handler", &library.lib_error_set_handler) &&
                    resolve(handle, "snd_pcm_open", &library.pcm_open) &&
                    resolve(handle, "snd_pcm_set_params", &library.pcm_set_params) &&
                    resolve(handle, "snd_pcm_writei", &library.pcm_writei) &&
                    resolve(handle, "snd_pcm_wait", &library.pcm_wait) &&
                    resolve(handle, "snd_pcm_recover", &library.pcm_recover) &&
                    resolve(handle, "snd_pcm_drop", &library.pcm_drop) &&
                    resolve(handle, "snd_pcm_close", &library.pcm_close);
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    // The handle stays open on success, because the table's pointers lead into the loaded library.
    return &library;
}

}  // namespace

const AlsaLibrary* alsa_library() {
    // A failed load is remembered too: later calls answer nullptr without trying again.
    static const AlsaLibrary* library = load();
    return library;
}

#endif
