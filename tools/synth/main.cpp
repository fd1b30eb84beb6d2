// kerbside_synth: writes the game's sound clips. Usage: kerbside_synth <folder>
// (the repository's content/audio). The output depends only on this code, so running it
// again rewrites the same files.

#include <cstdio>
#include <exception>

#include "ClipSet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    try {
        for (const synth::WrittenClip& clip : synth::writeClips(argv[1])) {
            std::printf("%-12s %6.3f s %9ju bytes  peak %6.2f dBFS\n",
                        clip.path.filename().string().c_str(), clip.seconds, clip.bytes,
                        clip.peakDb);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kerbside_synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
