// Linux: the ALSA sequencer. A handle of our own finds this process's
// clients; the sequencer names a client's owner by the thread that opened it,
// and PortMidi's client is opened on the MIDI thread, which is also where
// this object is called.
//
// Growing: the sequencer holds 200 events for a client unless the client asks
// for more, up to 2,000. At 2,000 a burst of 2,000 messages written to a
// device at once arrives whole, where 200 lost all of it; a program's port
// sending as fast as it can has ten times as long before anything is lost.
//
// Waiting: PortMidi's handle polls readable while the sequencer holds input
// for its client, and every read PortMidi makes moves all of it into the
// streams' own queues.
//
// Counting: the sequencer counts, for each client, the events that did not fit
// in its input pool ("Alloc failures" in /proc/asound/seq/clients).

#include "midi/KernelInputQueue.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "midi/SequencerClientsFile.h"
#include "midi/SequencerHandles.h"

namespace {

// The most events the sequencer lets a client queue for input (the kernel's
// SNDRV_SEQ_MAX_CLIENT_EVENTS; it refuses more).
constexpr int kMostInputEvents = 2000;

class AlsaInputQueue : public KernelInputQueue {
public:
    ~AlsaInputQueue() override
    {
        if (seq_)
            snd_seq_close(seq_);
    }

    // PortMidi's client: opened on this thread for input and output. (The
    // set-up client is opened for input alone, and growing its queue would
    // drop the announcements it holds.)
    void Enlarge() override
    {
        inputDescriptor_ = -1;
        const std::map<int, int> duplex = DuplexSequencerHandles();
        for (int client : ClientsOfThisProcess(Owner::ThisThread)) {
            const auto handle = duplex.find(client);
            if (handle == duplex.end())
                continue;
            SetInputQueueSize(handle->second, client, kMostInputEvents);
            inputDescriptor_ = handle->second;
        }
    }

    int InputDescriptor() override
    {
        // The stand-in PortMidi that the test suite and the demo load has no
        // sequencer client; it says itself which descriptor signals its
        // input, through a function Debian's PortMidi does not have.
        using DescriptorOf = int (*)();
        static const auto libraryDescriptor
            = reinterpret_cast<DescriptorOf>(dlsym(RTLD_DEFAULT, "standin_input_descriptor"));
        if (libraryDescriptor)
            return libraryDescriptor();
        return inputDescriptor_;
    }

    // PortMidi's client is one of this process's; the others (the set-up
    // client) drop nothing that matters, so the sum is what PortMidi lost.
    int64_t DroppedEvents() override
    {
        const std::vector<int> clients = ClientsOfThisProcess(Owner::AnyThread);
        if (clients.empty())
            return -1;
        const std::string file = ReadSequencerClientsFile();
        int64_t dropped = 0;
        for (int client : clients)
            dropped += std::max<int64_t>(0, InputPoolFailures(file, client));
        return dropped;
    }

private:
    enum class Owner { AnyThread, ThisThread };

    std::vector<int> ClientsOfThisProcess(Owner owner)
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
            const int opener = snd_seq_client_info_get_pid(info);
            const bool ours = opener == thisThread || (owner == Owner::AnyThread && opener == process);
            if (ours && client != own)
                clients.push_back(client);
        }
        return clients;
    }

    snd_seq_t* seq_ = nullptr;
    bool triedToOpen_ = false;
    int inputDescriptor_ = -1; // PortMidi's handle, found by Enlarge
};

} // namespace

std::unique_ptr<KernelInputQueue> MakePlatformKernelInputQueue()
{
    return std::make_unique<AlsaInputQueue>();
}
