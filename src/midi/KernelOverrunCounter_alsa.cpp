// Linux: the ALSA sequencer counts, for each client, the events that did not
// fit in its input pool ("Alloc failures" in /proc/asound/seq/clients). A
// sequencer handle of our own finds this process's clients. The sequencer
// names a client's owner by the thread that opened it: PortMidi's client is
// opened on the input thread, which is also where this counter is asked.

#include "midi/KernelOverrunCounter.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <vector>
#include <string>
#include <unistd.h>

#include "midi/SequencerClientsFile.h"

namespace {

class AlsaOverrunCounter : public KernelOverrunCounter {
public:
    ~AlsaOverrunCounter() override
    {
        if (seq_)
            snd_seq_close(seq_);
    }

    // Called on the input thread. PortMidi's client is one of this process's;
    // the others (the set-up client) drop nothing that matters, so the sum is
    // what PortMidi lost.
    int64_t DroppedEvents() override
    {
        const std::vector<int> clients = ClientsOfThisProcess();
        if (clients.empty())
            return -1;
        const std::string file = ReadSequencerClientsFile();
        int64_t dropped = 0;
        for (int client : clients)
            dropped += std::max<int64_t>(0, InputPoolFailures(file, client));
        return dropped;
    }

private:
    std::vector<int> ClientsOfThisProcess()
    {
        std::vector<int> clients;
        if (!seq_ && !triedToOpen_) {
            // Once: without a sequencer there is nothing to count, and every
            // try would read ALSA's configuration again.
            triedToOpen_ = true;
            if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0)
                seq_ = nullptr;
            else
                snd_seq_set_client_name(seq_, "kestrapod overrun counter");
        }
        if (!seq_)
            return clients;
        snd_seq_client_info_t* info = nullptr;
        snd_seq_client_info_alloca(&info);
        snd_seq_client_info_set_client(info, -1);
        const int process = getpid();
        const int thisThread = gettid();
        const int own = snd_seq_client_id(seq_);
        while (snd_seq_query_next_client(seq_, info) >= 0) {
            const int client = snd_seq_client_info_get_client(info);
            const int owner = snd_seq_client_info_get_pid(info);
            if ((owner == process || owner == thisThread) && client != own)
                clients.push_back(client);
        }
        return clients;
    }

    snd_seq_t* seq_ = nullptr;
    bool triedToOpen_ = false;
};

} // namespace

std::unique_ptr<KernelOverrunCounter> MakePlatformOverrunCounter()
{
    return std::make_unique<AlsaOverrunCounter>();
}
