// The shared build of the stand-in, loaded in place of PortMidi, plays the
// scenario file named by KESTRAPOD_STANDIN_SCENARIO from its first
// initialisation on. Problems with the file are reported on stderr once.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "StandinState.h"
#include "standin.h"

void standin::OnFirstInitialize()
{
    const char* path = std::getenv("KESTRAPOD_STANDIN_SCENARIO");
    if (!path || !*path)
        return;
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "stand-in PortMidi: cannot read scenario %s\n", path);
        return;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (const std::string error = PlayScenario(text.str()); !error.empty())
        std::fprintf(stderr, "stand-in PortMidi: %s: %s\n", path, error.c_str());
}
