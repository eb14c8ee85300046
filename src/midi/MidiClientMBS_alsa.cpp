// Linux: an ALSA sequencer client subscribed to the system announce port
// (client 0, port 1). The sequencer announces every client and port that
// starts, exits or changes; a burst of such announcements, drained at once
// on the UI thread, is one set-up change.

#include "midi/MidiClientMBS.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)

#include <QSocketNotifier>
#include <alsa/asoundlib.h>
#include <memory>
#include <vector>

struct MidiClientMBS::Platform {
    snd_seq_t* seq = nullptr;
    int ownClient = -1;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;

    ~Platform()
    {
        notifiers.clear();
        if (seq)
            snd_seq_close(seq);
    }

    // Reads every waiting announcement; true when one was about another client.
    bool DrainAnnouncements()
    {
        bool changed = false;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq, &event) >= 0 && event) {
            switch (event->type) {
            case SND_SEQ_EVENT_CLIENT_START:
            case SND_SEQ_EVENT_CLIENT_EXIT:
            case SND_SEQ_EVENT_CLIENT_CHANGE:
            case SND_SEQ_EVENT_PORT_START:
            case SND_SEQ_EVENT_PORT_EXIT:
            case SND_SEQ_EVENT_PORT_CHANGE:
                if (event->data.addr.client != ownClient)
                    changed = true;
                break;
            default:
                break;
            }
            event = nullptr;
        }
        return changed;
    }
};

MidiClientMBS::~MidiClientMBS()
{
    delete platform_;
}

bool MidiClientMBS::Init(const QString& name)
{
    if (platform_)
        return true;
    auto platform = std::make_unique<Platform>();
    if (snd_seq_open(&platform->seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        platform->seq = nullptr;
        return false; // no sequencer on this machine
    }
    snd_seq_set_client_name(platform->seq, name.toUtf8().constData());
    platform->ownClient = snd_seq_client_id(platform->seq);
    const int port = snd_seq_create_simple_port(platform->seq, name.toUtf8().constData(),
        SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT, SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0 || snd_seq_connect_from(platform->seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0)
        return false;

    const int count = snd_seq_poll_descriptors_count(platform->seq, POLLIN);
    std::vector<pollfd> descriptors(static_cast<size_t>(qMax(count, 0)));
    snd_seq_poll_descriptors(platform->seq, descriptors.data(), static_cast<unsigned>(descriptors.size()), POLLIN);
    Platform* raw = platform.get();
    for (const pollfd& descriptor : descriptors) {
        auto notifier = std::make_unique<QSocketNotifier>(descriptor.fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, raw] {
            if (raw->DrainAnnouncements())
                Event_SetupChanged();
        });
        platform->notifiers.push_back(std::move(notifier));
    }
    platform_ = platform.release();
    return true;
}

#endif
