// The seven programs' starts (host options, the machine, the run), each
// defined in its folder's main.cpp. The programs are one executable,
// batkit-programs (programs/main.cpp), that every program name links to.
#pragma once

namespace velk { [[noreturn]] void start(int argc, char** argv); }
namespace torquine { [[noreturn]] void start(int argc, char** argv); }
namespace skeldon { [[noreturn]] void start(int argc, char** argv); }
namespace murlo { [[noreturn]] void start(int argc, char** argv); }
namespace fenk { [[noreturn]] void start(int argc, char** argv); }
namespace garnovel { [[noreturn]] void start(int argc, char** argv); }
namespace pellivan { [[noreturn]] void start(int argc, char** argv); }
