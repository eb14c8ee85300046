// The kernel's own interface, not alsa-lib's: alsa-lib reaches a client only
// through the handle that opened it.

#include "midi/SequencerHandles.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sound/asequencer.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

// Finds the handles by reading where each of the process's descriptors links to. The descriptors
// stay with whoever opened them, so a caller must not close them.
std::map<int, int> DuplexSequencerHandles()
{
    std::map<int, int> handles;
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors)
        return handles;
    const int listing = dirfd(descriptors);
    while (const dirent* entry = readdir(descriptors)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Passes over "." and "..", which are not numbers, and the descriptor this listing itself
        // reads through.
        if (end == entry->d_name || *end != '\0' || fd == listing)
            continue;
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink writes no terminator, so the array starts zeroed and its last byte is held
        // back.
        char target[32] = {};
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0 || std::strcmp(target, "/dev/snd/seq") != 0)
            continue;
        const int flags = fcntl(static_cast<int>(fd), F_GETFL);
        // The access mode is a value under a mask, not separate bits, so it is compared whole.
        if (flags < 0 || (flags & O_ACCMODE) != O_RDWR)
            continue;
        int client = -1;
        if (ioctl(static_cast<int>(fd), SNDRV_SEQ_IOCTL_CLIENT_ID, &client) >= 0 && client >= 0)
            handles[client] = static_cast<int>(fd);
    }
    closedir(descriptors);
    return handles;
}

bool SetInputQueueSize(int handle, int client, int events)
{
    snd_seq_client_pool pool {};
    pool.client = client;
    // Fetched first so that the set call below hands back the other fields as they were.
    if (ioctl(handle, SNDRV_SEQ_IOCTL_GET_CLIENT_POOL, &pool) < 0)
        return false;
    // Leaving early here spares the queued events that a resize would lose.
    if (pool.input_pool == events)
        return true;
    pool.input_pool = events; // the output pool's size stays, so it is not rebuilt
    if (ioctl(handle, SNDRV_SEQ_IOCTL_SET_CLIENT_POOL, &pool) < 0)
        return false;
    return ioctl(handle, SNDRV_SEQ_IOCTL_GET_CLIENT_POOL, &pool) >= 0 && pool.input_pool == events;
}
