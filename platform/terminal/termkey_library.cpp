// libtermkey, loaded when the first key decoder is made rather than at
// every program's start: the decoder is made when a run first waits for a
// key or reads a byte (terminal_backend.cpp), and many runs read no key. These
// are the libtermkey functions key_decoder.cpp calls, each passing the call
// on to the library's own. Without the library (a broken installation)
// termkey_new_abstract answers nullptr and the decoder decodes nothing.
#include <dlfcn.h>
#include <termkey.h>

namespace {

struct TermkeyLibrary {
    decltype(&termkey_new_abstract) new_abstract;
    decltype(&termkey_destroy) destroy;
    decltype(&termkey_get_canonflags) get_canonflags;
    decltype(&termkey_set_canonflags) set_canonflags;
    decltype(&termkey_get_buffer_size) get_buffer_size;
    decltype(&termkey_get_buffer_remaining) get_buffer_remaining;
    decltype(&termkey_getkey) getkey;
    decltype(&termkey_getkey_force) getkey_force;
    decltype(&termkey_push_bytes) push_bytes;
};

template <typename Function>
bool resolve(void* handle, const char* name, Function* out) {
    *out = reinterpret_cast<Function>(dlsym(handle, name));
    return *out != nullptr;
}

const TermkeyLibrary* load() {
    void* handle = dlopen("libtermkey.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static TermkeyLibrary library;
    bool complete = resolve(handle, "termkey_new_abstract", &library.new_abstract) &&
                    resolve(handle, "termkey_destroy", &library.destroy) &&
                    resolve(handle, "termkey_get_canonflags", &library.get_canonflags) &&
                    resolve(handle, "termkey_set_canonflags", &library.set_canonflags) &&
                    resolve(handle, "termkey_get_buffer_size", &library.get_buffer_size) &&
                    resolve(handle, "termkey_get_buffer_remaining", &library.get_buffer_remaining) &&
                    resolve(handle, "termkey_getkey", &library.getkey) &&
                    resolve(handle, "termkey_getkey_force", &library.getkey_force) &&
                    resolve(handle, "termkey_push_bytes", &library.push_bytes);
    if (!complete) {
        dlclose(handle);
        return nullptr;
    }
    return &library;
}

const TermkeyLibrary* library() {
    static const TermkeyLibrary* loaded = load();
    return loaded;
}

}  // namespace

// Every call but the first needs a TermKey, which only a loaded library made.
TermKey* termkey_new_abstract(const char* term, int flags) {
    return library() ? library()->new_abstract(term, flags) : nullptr;
}
void termkey_destroy(TermKey* tk) { library()->destroy(tk); }
int termkey_get_canonflags(TermKey* tk) { return library()->get_canonflags(tk); }
void termkey_set_canonflags(TermKey* tk, int flags) { library()->set_canonflags(tk, flags); }
size_t termkey_get_buffer_size(TermKey* tk) { return library()->get_buffer_size(tk); }
size_t termkey_get_buffer_remaining(TermKey* tk) { return library()->get_buffer_remaining(tk); }
TermKeyResult termkey_getkey(TermKey* tk, TermKeyKey* key) { return library()->getkey(tk, key); }
TermKeyResult termkey_getkey_force(TermKey* tk, TermKeyKey* key) { return library()->getkey_force(tk, key); }
size_t termkey_push_bytes(TermKey* tk, const char* bytes, size_t len) { return library()->push_bytes(tk, bytes, len); }
