#pragma once

// Linux only: the ALSA sequencer's ports as its clients list them, for the
// parts of the MIDI layer that look at them (the set-up watcher, the SysEx
// writer). Included only by files built for ALSA.

#include <alsa/asoundlib.h>

// Calls `visit(port)` for each port of each client, in the sequencer's
// order; a visit that returns false ends the walk.
template <class Visit>
void ForEachSequencerPort(snd_seq_t* seq, Visit&& visit)
{
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        snd_seq_port_info_set_client(port, snd_seq_client_info_get_client(client));
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0)
            if (!visit(static_cast<const snd_seq_port_info_t*>(port)))
                return;
    }
}
