// Placeholder terminal backend: behaves like the virtual PC until the real
// terminal backend lands.
#include "../backend.h"
#include "../key_script.h"

std::unique_ptr<Backend> make_terminal_backend(std::unique_ptr<KeyScript> script) {
    return make_virtual_backend(std::move(script));
}
