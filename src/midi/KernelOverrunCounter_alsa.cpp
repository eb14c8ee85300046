// Linux: the ALSA sequencer counts, for each client, the events that did not
// fit in its input pool ("Alloc failures" in /proc/asound/seq/clients).
// PortMidi's client is the one of this process that appears during
// Pm_Initialize; a sequencer handle of our own tells the clients apart by
// their process id.

#include "midi/KernelOverrunCounter.h"

#include <alsa/asoundlib.h>
#include <set>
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

    void BeforeInitialize() override { before_ = ClientsOfThisProcess(); }

    void AfterInitialize() override
    {
        portMidiClient_ = -1;
        for (int client : ClientsOfThisProcess())
            if (!before_.count(client))
                portMidiClient_ = client;
    }

    int64_t DroppedEvents() override
    {
        if (portMidiClient_ < 0)
            return -1;
        return InputPoolFailures(ReadSequencerClientsFile(), portMidiClient_);
    }

private:
    std::set<int> ClientsOfThisProcess()
    {
        std::set<int> clients;
        if (!seq_ && snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) {
            seq_ = nullptr;
            return clients;
        }
        snd_seq_client_info_t* info = nullptr;
        snd_seq_client_info_alloca(&info);
        snd_seq_client_info_set_client(info, -1);
        const int self = getpid();
        while (snd_seq_query_next_client(seq_, info) >= 0)
            if (snd_seq_client_info_get_pid(info) == self)
                clients.insert(snd_seq_client_info_get_client(info));
        return clients;
    }

    snd_seq_t* seq_ = nullptr;
    std::set<int> before_;
    int portMidiClient_ = -1;
};

} // namespace

std::unique_ptr<KernelOverrunCounter> MakePlatformOverrunCounter()
{
    return std::make_unique<AlsaOverrunCounter>();
}
