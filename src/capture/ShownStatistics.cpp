#include "capture/ShownStatistics.h"

#include <algorithm>

#include "capture/RowView.h"

void ShownStatistics::Restart()
{
    statistics_.Clear();
    next_ = 0;
}

bool ShownStatistics::Advance(const RowView& view, int most)
{
    const MessageLog& messages = view.Rows().Messages();
    const int to = std::min(messages.Count(), next_ + most);
    messages.ForEach(next_, to, [&](int id, const Message& message) {
        if (view.ShowsMessage(message, id))
            statistics_.Take(id, message);
    });
    next_ = to;
    return next_ >= messages.Count();
}
