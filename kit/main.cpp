// batkit: the kit's own command, home of its tools (batkit png).
#include "kit/run.h"

int main(int argc, char** argv) { kit::run(argc, argv); }
