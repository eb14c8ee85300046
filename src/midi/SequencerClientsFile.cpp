/*
 * Reads the kernel's listing of sequencer clients whole, then finds one client's failure count in
 * it by narrowing from the client's block to its input pool to the number after the colon.
 */
#include "midi/SequencerClientsFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string ReadSequencerClientsFile()
{
    std::string text;
    FILE* file = std::fopen("/proc/asound/seq/clients", "re");
    if (!file)
        return text;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, read);
    std::fclose(file);
    return text;
}

int64_t InputPoolFailures(const std::string& clientsFile, int client)
{
    // Blocks start with "Client %3d : ...", at the start of a line.
    char heading[32];
    // The number is padded to three places, so client 5 and client 128 both match only their own
    // heading.
    std::snprintf(heading, sizeof heading, "Client %3d :", client);
    size_t at = 0;
    for (;;) {
        at = clientsFile.find(heading, at);
        if (at == std::string::npos)
            return -1;
        if (at == 0 || clientsFile[at - 1] == '\n')
            break;
        at += 1;
    }
    const size_t end = clientsFile.find("\nClient ", at);
    // Ending the block before the next heading keeps a client without an input pool from being
    // given a later client's count.
    const std::string block = clientsFile.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const size_t pool = block.find("Input pool");
    if (pool == std::string::npos)
        return -1;
    const size_t failures = block.find("Alloc failures", pool);
    if (failures == std::string::npos)
        return -1;
    const size_t colon = block.find(':', failures);
    if (colon == std::string::npos)
        return -1;
    return std::strtoll(block.c_str() + colon + 1, nullptr, 10);
}
